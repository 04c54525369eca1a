// Sharing the log to the team chat service: the summary message, then the log in its thread as
// an uploaded file or as message text, with the fallbacks and the result panel.
#include <exception>
#include <optional>
#include <string_view>

#include "devtools/console/ConsoleLinks.h"
#include "devtools/console/ConsoleSettings.h"
#include "devtools/console/DropdownHandler.h"
#include "devtools/console/LogSystem.h"
#include "foundation/json/JSON.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpStatus.h"

namespace Pelnor::InGame::Editor {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;

namespace {

// Carries its own newline, so it can follow a finished line directly; two in a row make the double
// rule above the log text.
const std::string kDash = "-------------------------------------\n";
// Used in two cases: when the picker gives no target, and when the service answers
// "channel_not_found" for another channel. The leading '#' belongs to the name, because
// TakeChannelList drops the first character before its lookup.
const std::string kBackupChannel = "#share-logs";
// Characters as the platform counts them (UTF-16 units), not bytes.
constexpr size_t kSingleMessageLimit = 40000;
// Kept 500 units under the single-message limit. A body of 40,000 units goes out whole, while a
// plain ASCII body of 40,001 becomes two pieces of 39,500 and 501.
constexpr size_t kPieceLength = 39500;

// The reply records; members absent from the reply (or unreadable) keep their defaults.
struct JsonSlackConverter {
    // False by default, so a reply that is empty, not JSON or not an object counts as a refusal,
    // with an empty error code.
    bool ok = false;
};
struct JsonSlackConverterSuccess {
    bool ok = false;
    std::string channel;
    std::string ts;  // the posted message: the thread to reply in
    std::string message;
};
struct JsonSlackConverterFailure {
    bool ok = false;
    std::string error;  // the service's error code, such as "channel_not_found"
};

// One reply, read first for `ok`, then as the record that `ok` calls for.
struct SlackReply {
    JsonSlackConverter converter;
    JsonSlackConverterSuccess success;
    JsonSlackConverterFailure failure;
    bool ok() const { return converter.ok; }
};

// An absent or null member reads as an empty string, so callers need no null test of their own.
std::string TextMember(const JSONNodePtr& root, const char* key) {
    JSONNodePtr node = root[key];
    return JSONNode::IsNullLike(node.get()) ? std::string() : node->Value();
}

// Turns parse errors into the default record instead of throwing, so the Take steps only have to
// test ok(). This reads the body alone; the callers check the HTTP status first, since a refusal
// by the service can also arrive with a successful status.
SlackReply ReadReply(const Platform::HttpResponseMessage& response) {
    SlackReply reply;
    try {
        JSONNodePtr root = Libs::JSON::JSON::Parse(response.Content().ReadAsString());
        if (JSONNode::IsNullLike(root.get()) || !root->IsObject()) return reply;
        // Decides which of the two records is filled; the other keeps its defaults. A successful
        // reply therefore has an empty failure.error, which MustJoin relies on.
        reply.converter.ok = root["ok"].AsBool();
        if (reply.converter.ok) {
            reply.success.ok = true;
            reply.success.channel = TextMember(root, "channel");
            reply.success.ts = TextMember(root, "ts");
            reply.success.message = TextMember(root, "message");
        } else {
            reply.failure.error = TextMember(root, "error");
        }
    } catch (const std::exception&) {
    }
    return reply;
}

// Also appended to refusals that came with a successful HTTP status, so the panel shows the
// service's code followed by the status.
std::string StatusText(const Platform::HttpResponseMessage& response) {
    return "status code: " + Platform::HttpStatus::Name(response.StatusCode()) +
           ", reason phrase: " + response.ReasonPhrase();
}

// Looks a name up in a list reply's array and gives the id, or "-1" with the error texts set.
std::string FindId(const std::string& arrayName, const std::string& wanted, const std::string& content,
                   std::string& error, const std::string& logPrefix, const std::string& notFoundLog,
                   const std::string& notFoundError, const std::string& parseLog,
                   const std::string& parseError) {
    // Cleared first so that text from an earlier lookup cannot remain beside a valid id.
    error.clear();
    try {
        JSONNodePtr root = Libs::JSON::JSON::Parse(content);
        if (JSONNode::IsNullLike(root.get())) throw Platform::FormatException("The reply is empty.");
        JSONNodePtr list = root[arrayName];
        // A reply without the array is not a parse error: it falls through to the "not found"
        // texts below. A refusal by the service that carries no list ends there too.
        if (!JSONNode::IsNullLike(list.get()))
            for (JSONNodePtr item : list.Children())
                if (!JSONNode::IsNullLike(JSONNodePtr(item["name"]).get()) && item["name"].Value() == wanted)
                    return item["id"].Value();
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the caller gets the fixed parseError, which
        // is what reaches the panel.
        Engine::Debug::LogError(logPrefix + parseLog + e.what());
        error = parseError;
        return "-1";
    }
    Engine::Debug::LogError(logPrefix + notFoundLog + wanted);
    error = notFoundError + wanted;
    // Callers compare with "-1" to detect failure, so both failing exits must return exactly this
    // string.
    return "-1";
}

}  // namespace

// All the texts of one share, built together so that the messages and the file agree on date and
// counts. The summary, singleReply and body members are escaped for the chat markup, while
// fileContent stays raw. Without a selected application appChannel is empty, and without an open
// log entry singleReply is empty.
struct LogSystem::ShareTexts {
    std::string appChannel, fileName, summary, singleReply, fileContent, body;
};

// Works in a single pass over the input, so the '&' of an escape it has just written is never
// escaped again: "a<b&c" gives "a&lt;b&amp;c". Bytes of multi-byte UTF-8 characters never equal
// these three ASCII characters and pass through unchanged.
std::string LogSystem::EscapeChatText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Cuts greedily from the front; joining the pieces gives the input back unchanged. It expects text
// that is already escaped, because escaping afterwards would lengthen the pieces beyond the limit.
std::vector<std::string> LogSystem::ListSeparation(const std::string& logs) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < logs.size()) {
        // 39,500 characters as the platform counts them (UTF-16 units), never cutting a UTF-8
        // sequence or an escape such as "&amp;".
        size_t at = start, units = 0;
        while (at < logs.size()) {
            const auto lead = static_cast<unsigned char>(logs[at]);
            // The lead byte gives the length of the whole sequence, so the position moves from
            // character to character. A stray continuation byte counts as one character of one
            // byte, which keeps the loop advancing on malformed text.
            const size_t length = lead < 0x80    ? 1
                                  : lead >= 0xF0 ? 4
                                  : lead >= 0xE0 ? 3
                                  : lead >= 0xC0 ? 2
                                                 : 1;
            // Four-byte sequences lie outside the basic plane and take a surrogate pair in UTF-16.
            // With 39,499 units used, such a character no longer fits and starts the next piece.
            const size_t width = length == 4 ? 2 : 1;
            if (units + width > kPieceLength) break;
            units += width;
            at += length;
        }
        // Only a real cut needs the escape check. At least one character has been taken by now, so
        // at - 1 is not before start.
        if (at < logs.size()) {
            const size_t amp = logs.rfind('&', at - 1);
            // Detects a cut inside an escape: the last '&' lies within the four bytes before the
            // cut and no ';' closes it before the cut. If the piece would end in "&am", the cut
            // moves back to the '&' and the next piece opens with the whole "&amp;". A complete
            // "&lt;" at the end has its ';' before the cut and stays. The test amp > start
            // prevents an empty piece, which would make the outer loop spin forever.
            if (amp != std::string::npos && amp >= start && at - amp < 5 && logs.find(';', amp) >= at &&
                amp > start)
                at = amp;
        }
        // A multi-byte sequence truncated at the end of the text can push the position past the
        // size, so it is brought back.
        at = std::min(at, logs.size());
        pieces.push_back(logs.substr(start, at - start));
        start = at;
    }
    // Empty input still yields one empty piece, so the result always has at least one element.
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

// Matches the "name" member of the user list, not an id or a display name. Returns "-1" with
// `error` set on failure.
std::string LogSystem::FindUserID(const std::string& userName, const std::string& content,
                                  std::string& error) {
    return FindId("members", userName, content, error, debugLogID,
                  "No corresponding user ID found with this user name: ", "no corresponding user ID for ",
                  "Invalid parsing from slack response when finding user id. ",
                  "invalid parsing from slack response");
}

// Expects the name without its '#'; the caller strips it. Returns "-1" with `error` set on
// failure.
std::string LogSystem::FindChannelID(const std::string& channelName, const std::string& content,
                                     std::string& error) {
    return FindId(
        "channels", channelName, content, error, debugLogID,
        "No corresponding channel ID found with this channel name: ", "no corresponding channel ID for ",
        "Invalid parsing from slack response when finding channel ID. ",
        "invalid parsing from slack response for channel ID");
}

// The single road for requests to the chat service. The result is empty when the base URL or token
// is unusable or when sending throws; otherwise the response is returned whatever its status, and
// the caller judges it. The parameters are taken by value because they must live in the coroutine
// across the await.
Platform::Task<LogSystem::Reply> LogSystem::Post(std::string method,
                                                 std::vector<std::pair<std::string, std::string>> fields,
                                                 std::string failurePrefix) {
    // Read before the await: the console may be gone when the answer comes.
    const std::string prefix = debugLogID + failurePrefix;
    const LogConsoleSettings& settings = LogConsoleSettings::Get();
    std::string why;
    const auto base = settings.UsableBaseUrl(why);
    // Looks in the fields rather than the settings, so every caller must pass a "token" field. An
    // absent or empty one stops the call before anything is sent.
    const bool hasToken = std::any_of(fields.begin(), fields.end(),
                                      [](const auto& f) { return f.first == "token" && !f.second.empty(); });
    // Replaces any reason UsableBaseUrl gave: with both the URL and the token unusable, the
    // warning names only the token.
    if (!hasToken) why = "the chat service token is not set";
    if (!base || !hasToken) {
        Engine::Debug::LogWarning(prefix + why);
        co_return std::nullopt;
    }
    std::vector<Platform::FormEncoding::Part> parts;
    parts.reserve(fields.size());
    for (auto& [name, value] : fields) parts.push_back({name, value, std::nullopt, std::nullopt});
    // The same boundary must go into the body and the header below, or the receiver cannot split
    // the form. It is made from the parts, so they have to be complete by this point.
    const std::string boundary = Platform::FormEncoding::NewBoundary(parts);
    Platform::HttpContent content(Platform::FormEncoding::Multipart(parts, boundary));
    content.Headers().Add("Content-Type", "multipart/form-data; boundary=" + boundary);
    Platform::HttpRequestMessage request("POST", *base + "/api/" + method);
    request.SetContent(std::move(content));
    Platform::HttpClient client;
    // A zero or negative setting means the default of 30,000 ms, not an immediate or unlimited
    // timeout.
    client.SetTimeout(settings.requestTimeoutMs > 0 ? settings.requestTimeoutMs : 30000);
    std::string failure;
    try {
        // The await has to stay inside the try: a failure of the request is thrown when the
        // coroutine resumes here, not when SendAsync is called.
        co_return co_await client.SendAsync(std::move(request));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Uses the prefix copied before the await and no member, since the console may no longer
    // exist.
    Engine::Debug::LogWarning(prefix + failure);
    co_return std::nullopt;
}

// Posts one message: an empty threadTs starts a new one in the channel, a filled one replies in
// that thread. This is not a coroutine, so threadTs may be a reference; it is copied into the
// fields before the call returns.
Platform::Task<LogSystem::Reply> LogSystem::SendCurlSlackRequest(std::string asUser, std::string logsListStr,
                                                                 std::string channel, std::string token,
                                                                 const std::string& threadTs) {
    std::vector<std::pair<std::string, std::string>> fields{
        {"as_user", asUser}, {"text", logsListStr}, {"token", token}, {"channel", channel}};
    if (!threadTs.empty()) fields.emplace_back("thread_ts", threadTs);
    return Post("chat.postMessage", std::move(fields), "Exception when sending HTTP request: ");
}

// The log travels as a form field, not as a file part. The channelID must be an id rather than a
// channel name, which is why the file share looks it up first. The ".txt" is added to the file
// name only, not to the title.
Platform::Task<LogSystem::Reply> LogSystem::SendFileToSlack(std::string content, std::string channelID,
                                                            std::string token, std::string filename,
                                                            std::string threadTs) {
    return Post("files.upload",
                {{"title", filename},
                 {"token", token},
                 {"channels", channelID},
                 {"content", content},
                 {"filename", filename + ".txt"},
                 {"thread_ts", threadTs}},
                "Exception when sending HTTP request: ");
}

Platform::Task<LogSystem::Reply> LogSystem::GetSlackMember(std::string token) {
    return Post("users.list", {{"token", token}}, "Exception when sending HTTP request: ");
}

// Needed only after an upload was refused with "not_in_channel"; the upload must then be sent
// again.
Platform::Task<LogSystem::Reply> LogSystem::JoinSlackChannel(std::string token, std::string channelID) {
    return Post("conversations.join", {{"token", token}, {"channel", channelID}},
                "Exception when sending HTTP request for joining channelID: " + channelID + ". Exception: ");
}

// Asks for up to 1000 channels that are not archived, in one request. The id lookup reads just
// this one reply.
Platform::Task<LogSystem::Reply> LogSystem::GetSlackChannels(std::string token) {
    return Post("conversations.list", {{"token", token}, {"exclude_archived", "true"}, {"limit", "1000"}},
                "Exception when sending HTTP request get channels information. Exception: ");
}

// Reads the live log lists and device data, so the result is a snapshot: logs that arrive while
// the share is under way are not in it. Both share flows call it once and use the same texts for
// the retry on the backup channel.
LogSystem::ShareTexts LogSystem::BuildShareTexts(int64_t nowMs) const {
    ShareTexts t;
    const auto app = ConsoleLinks::SelectedApplication();
    const std::string now = ConsoleLinks::GeneralDateTime(nowMs);
    const std::string model = ConsoleLinks::DeviceModel(), kind = ConsoleLinks::DeviceTypeName(),
                      name = ConsoleLinks::DeviceName();
    const std::string count = std::to_string(logsList.Count());
    const std::string perType = "(Info: " + std::to_string(_logsInfo.size()) +
                                " | Warning: " + std::to_string(_logsWarning.size()) +
                                " | Error/Assert/Exception: " + std::to_string(_logsError.size()) + ")";
    std::string header, plainHeader;
    t.fileName = "logs";
    if (app) {
        const std::string build = std::to_string(app->BuildNumber);
        header =
            "*App:* " + app->Name + " | *Version:* " + app->VersionNumber + " | *Build:* " + build + "\n";
        plainHeader = "App: " + app->Name + " | Version: " + app->VersionNumber + " | Build: " + build + "\n";
        // With version 1.2.0, build 45 and slug "demo" the name starts "logs_1.2.0(45)_demo" and
        // then gets the date. Without an application it is "logs_" and the date.
        t.fileName += "_" + app->VersionNumber + "(" + build + ")_" + app->Slug;
        t.appChannel = "app_" + app->Slug;
    }
    t.fileName += "_" + ConsoleLinks::FileNameDateTime(nowMs);
    // The id is checked against the list because GetLogList is called with it below; out of range,
    // the texts describe all logs instead.
    const bool detail = _isLogDetail && _logDetailId >= 0 && _logDetailId < logsList.Count();
    const std::string device =
        "*Device:* " + model + " | *DeviceType:* " + kind + " | *DeviceName:* " + name + "\n";
    std::string type, entryText;
    if (detail) {
        type = logsList.GetLogList(_logDetailId).GetLogTemplateContainer()->logType;
        entryText = logsList.ToStringOneLog(_logDetailId);
        t.summary = header + "*Log Type:* " + type + " | *From:* " + name;
        t.singleReply = "*Date:* " + now + "\n" + device + kDash + "```" + entryText + "```";
        // The text share sends only this body in the thread, so it holds the whole entry with its
        // details. The file share uses singleReply for the same purpose.
        t.body = "*Sharing a single log:*\n\n*Log Type:* " + type + "\n*Date:* " + now + "\n" + device +
                 kDash + kDash + entryText;
    } else {
        t.summary = header + "*Logs Count:* " + count + " | *From:* " + name;
        t.body = "*Sharing all logs:*\n\n*Logs Count:* " + count + "\n" + perType + "\n*Date:* " + now +
                 "\n" + device + kDash + kDash + logsList.ToString();
    }
    // Holds the complete log even when a single entry is open, and uses the header without
    // asterisks because the file is not read as markup.
    t.fileContent = plainHeader + "Logs Count: " + count + " | From: " + name + "\n" + perType +
                    "\nDate: " + now + "\nDevice: " + model + "\nDeviceType: " + kind +
                    "\nDeviceName: " + name + "\n" + kDash + kDash + logsList.ToString();
    // Message texts are read as markup by the chat service: a log line must not ping or link.
    t.summary = EscapeChatText(t.summary);
    // Escaping the assembled text is possible because the fixed parts contain none of the three
    // escaped characters; the asterisks and backticks keep their formatting role. It must happen
    // before the body is measured and cut, as "&" grows from one character to five.
    t.singleReply = EscapeChatText(t.singleReply);
    t.body = EscapeChatText(t.body);
    return t;
}

// Does nothing while there are no logs, so an empty log never reaches the confirmation.
void LogSystem::ShareLogsPopupRequest() {
    if (!_logs.empty() && templateRefs.validationPopupRequest)
        templateRefs.validationPopupRequest->SetActive(true);
}

void LogSystem::CancelShareLogs() {
    if (templateRefs.validationPopupRequest) templateRefs.validationPopupRequest->SetActive(false);
}

// The task is started and its handle dropped; nobody waits for it. The outcome reaches the user
// through the result panel.
void LogSystem::ShareLogsWithFile() {
    (void)ShareLogsWithFileAsync();
}
void LogSystem::ShareLogsWithText() {
    (void)ShareLogsWithTextAsync();
}

// Guards against a second share from the same popup: BeginShare turns the buttons off and
// WaitPopupRoutine turns them on again. Any new exit from a share must therefore pass through the
// panel or restore them itself.
void LogSystem::SetShareButtonsInteractable(bool value) {
    if (templateRefs.yesButton) templateRefs.yesButton->SetInteractable(value);
    if (templateRefs.noButton) templateRefs.noButton->SetInteractable(value);
}

// Resolves the target and sets the share's mode in `custom`. An empty result means the user name
// was left blank: the buttons are already back and the caller just stops. `previous` is written
// only for a user share and keeps the typed name, since the target is later replaced by a member
// id.
std::string LogSystem::BeginShare(std::string& previous) {
    SetShareButtonsInteractable(false);
    std::string target = ReadShareTarget();
    if (target.empty()) target = kBackupChannel;
    // Reset before the mode is known, so that a channel share after a user share is not worded and
    // handled as one for a user.
    custom = false;
    // This is the picker's entry text, compared exactly; renaming the entry there without changing
    // it here would make it a channel name.
    if (target != "custom user") return target;
    target = templateRefs.customShare ? templateRefs.customShare->text() : "";
    if (target.empty()) {
        SetShareButtonsInteractable(true);
        return target;
    }
    previous = target;
    custom = true;
    return target;
}

// A missing picker gives an empty string, which BeginShare turns into the backup channel, so the
// share still goes on.
std::string LogSystem::ReadShareTarget() {
    DropdownHandler* picker = DropdownHandler::GetInstance();
    if (!picker) {
        Engine::Debug::Log(debugLogID +
                           "Exception when getting channel from dropdown. There is no share target picker.");
        return "";
    }
    return picker->GetDropdownResult();
}

// One share on its way: where its messages go, the thread the summary opened, and the one way it
// ends in failure. Each Take step reads one answer, right after the flow saw that the console is
// still there: on failure it logs, shows the failure panel and answers false, and the share ends.
struct LogSystem::ShareRun {
    // Keeps a reference to the console, not ownership. After each await the flow must test its own
    // Ref before calling a method here.
    explicit ShareRun(LogSystem& console) : console(console), prefix(console.debugLogID) {}

    LogSystem& console;
    std::string prefix;      // the console's prefix of share lines, read at the start
    std::string target;      // the channel name, or the member id a user share resolved to
    std::string previous;    // a user share's typed name; the channel given up for the backup one
    std::string token;       // the chat service token
    std::string appChannel;  // the application's channel, once the texts are built
    std::string thread;      // the summary's ts: where the rest of the share goes
    // The file share logs why its summary failed; the text share leaves that to the panel's line.
    bool logsFailures = false;

    // What the panel and the lines name: a user share's typed name, else the channel.
    const std::string& Shown() const { return console.custom ? previous : target; }

    // The exit of every failed step: `line` logged after the prefix (at `log`, nothing when
    // empty), then the failure panel naming `channel` with `error`. Always false.
    bool Fail(const std::string& channel, const std::string& error, const std::string& line = {},
              void (*log)(std::string_view) = Engine::Debug::Log) {
        if (!line.empty()) log(prefix + line);
        // Besides showing the error, this routine gives the buttons back, so a failing step that
        // skipped it would leave them disabled. The strings are copied into the routine, which
        // outlives this share.
        console.StartRoutine(console.WaitPopupRoutine(false, appChannel, channel, error));
        return false;
    }
    // The most common failure: a call the service did not take.
    bool FailRequest(const std::string& channel, const std::string& error) {
        return Fail(channel, error, "Error when sending request to slack channel: " + channel + ": " + error);
    }
    // An empty shownApp makes the panel print "Empty app-name" in place of the target, unless that
    // target is the backup channel.
    void Succeed(const std::string& shownApp) {
        console.StartRoutine(console.WaitPopupRoutine(true, shownApp, Shown(), ""));
    }

    // A file share to a user: the member list gives the typed name's id.
    bool TakeMemberForFile(const Reply& members) {
        if (!members) {
            const std::string error = "No response from users list";
            return Fail(previous, error, "No response from users list", Engine::Debug::LogError);
        }
        if (!members->IsSuccessStatusCode()) {
            const std::string error = StatusText(*members);
            return Fail(previous, error,
                        "Error when sending request to slack user: " + previous + ": " + error);
        }
        std::string error;
        const std::string id = console.FindUserID(target, members->Content().ReadAsString(), error);
        if (id == "-1") return Fail(previous, error, "No user found in slack: " + previous + ": " + error);
        target = id;
        return true;
    }

    // A text share to a user: the typed name's id when the member list has it (the name as it is
    // otherwise); the error that ends the share, or empty.
    std::string TakeMemberForText(const Reply& members) {
        if (!members) {
            Engine::Debug::LogError(prefix + "No response from users list");
            return "no response from users list";
        }
        try {
            JSONNodePtr root = Libs::JSON::JSON::Parse(members->Content().ReadAsString());
            if (JSONNode::IsNullLike(root.get())) throw Platform::FormatException("The reply is empty.");
            JSONNodePtr list = root["members"];
            if (!JSONNode::IsNullLike(list.get()))
                for (JSONNodePtr item : list.Children())
                    if (!JSONNode::IsNullLike(JSONNodePtr(item["name"]).get()) &&
                        item["name"].Value() == target) {
                        // Overwrites the very name the loop compares with, so the loop has to stop
                        // at once.
                        target = item["id"].Value();
                        break;
                    }
        } catch (const std::exception& failure) {
            Engine::Debug::LogError(prefix + "Invalid parsing from slack response. " + failure.what());
            return "invalid parsing from slack response";
        }
        return {};
    }

    // Whether the summary found no app channel: the share then goes to the backup channel, once.
    bool MovesToBackupChannel(const Reply& summary) {
        if (!summary || !summary->IsSuccessStatusCode() || console.custom || target == kBackupChannel)
            return false;
        const SlackReply answer = ReadReply(*summary);
        // Other refusals are left to TakeSummary, which reads the same response again and reports
        // them.
        if (answer.ok() || answer.failure.error != "channel_not_found") return false;
        previous = target;
        target = kBackupChannel;
        return true;
    }

    // Must succeed before anything else is posted, because the thread it stores is where the later
    // messages and the file go.
    bool TakeSummary(const Reply& summary) {
        if (!summary) {
            const std::string error = "No response from request";
            // Without a line of its own the failure is still logged once, by the panel routine.
            if (!logsFailures) return Fail(target, error);
            return Fail(
                target, error,
                "No response from request when sending message to slack channel: " + target + ": " + error);
        }
        if (!summary->IsSuccessStatusCode()) {
            const std::string error = StatusText(*summary);
            return logsFailures ? FailRequest(target, error) : Fail(target, error);
        }
        const SlackReply answer = ReadReply(*summary);
        if (!answer.ok()) {
            const std::string error = answer.failure.error + " " + StatusText(*summary);
            return logsFailures ? FailRequest(target, error) : Fail(target, error);
        }
        thread = answer.success.ts;
        return true;
    }

    // The file share's summary, sent again to the backup channel.
    bool TakeFileBackupSummary(const Reply& summary) {
        const std::string lost =
            "Error when sending message to slack channel: " + previous + ": channel_not_found.\n";
        if (!summary) {
            const std::string error = "No response from request";
            return Fail(
                target, error,
                "No response from request when sending message to slack channel: #share-logs: " + error);
        }
        if (!summary->IsSuccessStatusCode()) {
            const std::string error = StatusText(*summary);
            return Fail(target, error + " channel_not_found",
                        lost + "Failed to backup on #share-logs channel: " + error);
        }
        const SlackReply answer = ReadReply(*summary);
        if (!answer.ok()) {
            const std::string error = answer.failure.error + " " + StatusText(*summary);
            return Fail(target, error, lost + "Failed to backup on #share-logs channel: " + error,
                        Engine::Debug::LogWarning);
        }
        thread = answer.success.ts;
        // A warning even though the message arrived, since the logs are not in the channel that
        // was chosen.
        Engine::Debug::LogWarning(prefix + lost +
                                  "Successfully sent on the Slack backup channel! Check on #share-logs");
        return true;
    }

    // The text share's summary, sent again to the backup channel.
    bool TakeTextBackupSummary(const Reply& summary) {
        if (!summary) return Fail(target, "No response from request");
        if (!summary->IsSuccessStatusCode()) return Fail(target, "channel_not_found " + StatusText(*summary));
        const SlackReply answer = ReadReply(*summary);
        if (!answer.ok()) return Fail(target, answer.failure.error + " " + StatusText(*summary));
        thread = answer.success.ts;
        Engine::Debug::LogWarning(prefix + "Channel not found: " + previous +
                                  "\nSuccessfully sent on the Slack backup channel! Check on #share-logs");
        return true;
    }

    // The open log, posted in the summary's thread.
    bool TakeDetailReply(const Reply& reply) {
        const std::string& where = Shown();
        if (!reply) {
            const std::string error = "No response from request when sending log detail";
            return Fail(where, error,
                        "No response from request when sending message to slack channel: " + where +
                            " to share a log detail. Error: " + error);
        }
        if (!reply->IsSuccessStatusCode()) return FailRequest(where, StatusText(*reply));
        const SlackReply answer = ReadReply(*reply);
        if (!answer.ok()) return FailRequest(where, answer.failure.error + " " + StatusText(*reply));
        return true;
    }

    // The id of the target channel in the channel list; nothing once the share failed.
    std::optional<std::string> TakeChannelList(const Reply& channels) {
        const std::string lookup = "Error when when getting channel id: " + target + ": ";
        if (!channels) {
            Fail(target, "No response from request",
                 "No response from request when getting channel id: " + target);
            return std::nullopt;
        }
        if (!channels->IsSuccessStatusCode()) {
            const std::string error = StatusText(*channels);
            Fail(target, error, lookup + error);
            return std::nullopt;
        }
        const SlackReply answer = ReadReply(*channels);
        if (!answer.ok()) {
            const std::string error = answer.failure.error + StatusText(*channels);
            Fail(target, error, lookup + error);
            return std::nullopt;
        }
        std::string error;
        // The first character is dropped because the list gives names without '#': "#share-logs"
        // is looked up as "share-logs". The target is not empty here, as BeginShare's empty result
        // ends the share early.
        const std::string id =
            console.FindChannelID(target.substr(1), channels->Content().ReadAsString(), error);
        if (id == "-1") {
            // No log line is passed, because FindId has already logged the reason.
            Fail(target, error);
            return std::nullopt;
        }
        return id;
    }

    // Whether the upload found the service outside the app channel: it joins, then uploads again.
    bool MustJoin(const Reply& upload) const {
        return upload && upload->IsSuccessStatusCode() && !console.custom &&
               ReadReply(*upload).failure.error == "not_in_channel";
    }

    // Judges an upload that needed no join; the repeated upload goes through TakeAfterJoin
    // instead.
    bool TakeUpload(const Reply& upload) {
        if (!upload) return Fail(target, "No response from request", "No response from request");
        if (!upload->IsSuccessStatusCode()) {
            const std::string error = StatusText(*upload);
            return Fail(Shown(), error,
                        "Error when sending file to slack channel: " + Shown() + ": " + error);
        }
        const SlackReply answer = ReadReply(*upload);
        if (!answer.ok()) return FailRequest(Shown(), answer.failure.error + " " + StatusText(*upload));
        return true;
    }

    // The join, then the upload after it: both say a missing answer or a refused status the same
    // way; a refusal by the service is logged after `refused`.
    bool TakeAfterJoin(const Reply& reply, const std::string& refused) {
        if (!reply)
            return Fail(target, "No response from request",
                        "No response from request when joining channel: " + target);
        if (!reply->IsSuccessStatusCode()) {
            const std::string error = " " + StatusText(*reply);
            return Fail(target, error,
                        "Error when sending request when joining channel: " + target + ": " + error);
        }
        const SlackReply answer = ReadReply(*reply);
        if (answer.ok()) return true;
        const std::string error = answer.failure.error + " " + StatusText(*reply);
        return Fail(target, error, refused + target + ": " + error);
    }

    // One piece of the text share's body, in the summary's thread.
    bool TakePiece(const Reply& posted) {
        if (!posted) return FailRequest(Shown(), "No response from request");
        if (!posted->IsSuccessStatusCode()) return FailRequest(Shown(), StatusText(*posted));
        const SlackReply answer = ReadReply(*posted);
        if (!answer.ok()) return FailRequest(Shown(), answer.failure.error + " " + StatusText(*posted));
        return true;
    }
};

Platform::Task<> LogSystem::ShareLogsWithFileAsync() {
    // Tells after each await whether the console still exists. In the conditions below `!self`
    // must come first, so that no Take step touches a console that is gone.
    Engine::Ref<LogSystem> self(this);
    ShareRun run(*this);
    run.logsFailures = true;
    run.target = BeginShare(run.previous);
    // BeginShare has already re-enabled the buttons, so leaving without a panel is correct here.
    if (run.target.empty()) co_return;
    // An empty token is not tested here: Post refuses the call and returns no reply, which ends in
    // the failure panel like a lost answer.
    run.token = LogConsoleSettings::Get().ChatServiceToken();
    try {
        if (custom) {
            Reply members = co_await GetSlackMember(run.token);
            if (!self || !run.TakeMemberForFile(members)) co_return;
        }
        // Comes after the member lookup, so the confirmation popup stays open while a user name is
        // being resolved.
        CancelShareLogs();
        StartRoutine(WaitSharingRoutine());
        const ShareTexts texts = BuildShareTexts(Platform::Clock::UtcNowMs());
        run.appChannel = texts.appChannel;

        Reply summary = co_await SendCurlSlackRequest("true", texts.summary, run.target, run.token, "");
        if (!self) co_return;
        // Tested before TakeSummary, because that step would end the share on "channel_not_found".
        // Exactly one of the two branches stores the thread used from here on.
        if (run.MovesToBackupChannel(summary)) {
            summary = co_await SendCurlSlackRequest("true", texts.summary, run.target, run.token, "");
            if (!self || !run.TakeFileBackupSummary(summary)) co_return;
        } else if (!run.TakeSummary(summary)) {
            co_return;
        }

        if (_isLogDetail) {
            Reply reply =
                co_await SendCurlSlackRequest("true", texts.singleReply, run.target, run.token, run.thread);
            if (!self || !run.TakeDetailReply(reply)) co_return;
        }

        // For a user share the target is already the member id, so no channel lookup is needed.
        std::string id = run.target;
        if (!custom) {
            Reply channels = co_await GetSlackChannels(run.token);
            if (!self) co_return;
            std::optional<std::string> found = run.TakeChannelList(channels);
            if (!found) co_return;
            id = *found;
        }

        Reply upload = co_await SendFileToSlack(texts.fileContent, id, run.token, texts.fileName, run.thread);
        if (!self) co_return;
        // The join changes what the service allows, not the refused upload, so the file is sent a
        // second time with the same id, name and thread.
        if (run.MustJoin(upload)) {
            Reply joined = co_await JoinSlackChannel(run.token, id);
            if (!self || !run.TakeAfterJoin(joined, "Error when joining slack channel: ")) co_return;
            upload = co_await SendFileToSlack(texts.fileContent, id, run.token, texts.fileName, run.thread);
            if (!self || !run.TakeAfterJoin(upload, "Error when sending request to slack channel: "))
                co_return;
        } else if (!run.TakeUpload(upload)) {
            co_return;
        }
        run.Succeed(run.appChannel);
    } catch (const std::exception& failure) {
        // A road the steps above do not foresee still ends in the failure panel, buttons back.
        if (self) run.Fail(run.target, failure.what());
    }
}

// Follows the same course as the file share up to the summary, then posts the body as messages,
// with no channel lookup, join or upload. Since logsFailures stays false, summary failures are
// logged by the panel routine alone.
Platform::Task<> LogSystem::ShareLogsWithTextAsync() {
    Engine::Ref<LogSystem> self(this);
    ShareRun run(*this);
    run.target = BeginShare(run.previous);
    if (run.target.empty()) co_return;
    run.token = LogConsoleSettings::Get().ChatServiceToken();
    try {
        std::string lookupError;
        if (custom) {
            Reply members = co_await GetSlackMember(run.token);
            if (!self) co_return;
            lookupError = run.TakeMemberForText(members);
        }
        CancelShareLogs();
        StartRoutine(WaitSharingRoutine());
        // Reported only now, after the popup is closed. The panel names the typed user, which
        // `previous` still holds.
        if (!lookupError.empty()) {
            run.Fail(run.previous, lookupError);
            co_return;
        }
        const ShareTexts texts = BuildShareTexts(Platform::Clock::UtcNowMs());
        run.appChannel = texts.appChannel;

        Reply summary = co_await SendCurlSlackRequest("true", texts.summary, run.target, run.token, "");
        if (!self) co_return;
        if (run.MovesToBackupChannel(summary)) {
            summary = co_await SendCurlSlackRequest("true", texts.summary, run.target, run.token, "");
            if (!self || !run.TakeTextBackupSummary(summary)) co_return;
        } else if (!run.TakeSummary(summary)) {
            co_return;
        }

        // The body follows in the thread; the panel says "Successfully" only once every piece
        // was taken.
        const std::vector<std::string> pieces =
            Platform::Format::Utf16Length(texts.body) <= kSingleMessageLimit
                ? std::vector<std::string>{texts.body}
                : ListSeparation(texts.body);
        // Each piece is awaited before the next is sent, which keeps them in reading order in the
        // thread.
        for (const std::string& piece : pieces) {
            Reply posted = co_await SendCurlSlackRequest("true", piece, run.target, run.token, run.thread);
            if (!self || !run.TakePiece(posted)) co_return;
        }
        // For a user share the typed name is passed in place of the app channel: it is never
        // empty, so the panel shows the user even when no application is selected.
        run.Succeed(custom ? run.previous : run.appChannel);
    } catch (const std::exception& failure) {
        if (self) run.Fail(run.target, failure.what());
    }
}

// Shows the result panel for five seconds. The strings are parameters by value because the routine
// goes on after the share that started it has ended.
Engine::Routine LogSystem::WaitPopupRoutine(bool active, std::string appChannel, std::string channel,
                                            std::string error) {
    auto& refs = templateRefs;
    if (active) {
        if (refs.statusImage) refs.statusImage->SetSprite(refs.successImage);
        if (refs.textPopupStatus) {
            refs.textPopupStatus->SetText("Successfully");
            refs.textPopupStatus->SetColor(ConsoleColors::SuccessTitle);
        }
        // The condition covers both tests joined by ||: the channel is shown if an app channel is
        // known or the target is the backup channel, and "Empty app-name" otherwise.
        const std::string where =
            !appChannel.empty() || channel == kBackupChannel ? channel : "Empty app-name";
        if (refs.textPopup)
            refs.textPopup->SetText("sent on Slack !\n\n" + std::string(custom ? "user: " : "Check on ") +
                                    where);
    } else {
        if (refs.statusImage) {
            refs.statusImage->SetSprite(refs.failureImage);
            refs.statusImage->sceneObject()->rectTransform()->SetSizeDelta({282, 282});
        }
        if (refs.textPopupStatus) {
            refs.textPopupStatus->SetText("Failure");
            refs.textPopupStatus->SetColor(ConsoleColors::FailureTitle);
        }
        if (refs.textPopup)
            refs.textPopup->SetText("Error sending data to slack " +
                                    std::string(custom ? "user\n" : "channel\n") + channel + "\n\n" + error);
        // Runs for every failure, so steps that pass their own line to Fail leave two entries in
        // the log.
        Engine::Debug::LogError(
            debugLogID +
            (custom ? "Error sending data to slack user: " : "Error sending data to slack channel: ") +
            channel + "\n" + error);
    }
    if (refs.validationPopup) refs.validationPopup->SetActive(true);
    // Done before the wait, so a new share can be confirmed while the panel is still visible.
    SetShareButtonsInteractable(true);
    co_yield Engine::WaitForSeconds{5};
    if (refs.validationPopup) refs.validationPopup->SetActive(false);
}

// The wait is a fixed five seconds and does not follow the share: the button comes back even if
// the service has not yet answered, and stays off for the rest of the time if the share ends
// sooner.
Engine::Routine LogSystem::WaitSharingRoutine() {
    if (templateRefs.shareButton) templateRefs.shareButton->SetInteractable(false);
    co_yield Engine::WaitForSeconds{5};
    if (templateRefs.shareButton) templateRefs.shareButton->SetInteractable(true);
}

}  // namespace Pelnor::InGame::Editor
