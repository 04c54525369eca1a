// Sharing the log to the team chat service: the summary message, then the log in its thread as
// an uploaded file or as message text, with the fallbacks and the result panel.
#include <exception>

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

const std::string kDash = "-------------------------------------\n";
const std::string kBackupChannel = "#share-logs";
// Characters as the platform counts them (UTF-16 units), not bytes.
constexpr size_t kSingleMessageLimit = 40000;
constexpr size_t kPieceLength = 39500;

// The reply records; members absent from the reply (or unreadable) keep their defaults.
struct JsonSlackConverter {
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

std::string TextMember(const JSONNodePtr& root, const char* key) {
    JSONNodePtr node = root[key];
    return JSONNode::IsNullLike(node.get()) ? std::string() : node->Value();
}

SlackReply ReadReply(const Platform::HttpResponseMessage& response) {
    SlackReply reply;
    try {
        JSONNodePtr root = Libs::JSON::JSON::Parse(response.Content().ReadAsString());
        if (JSONNode::IsNullLike(root.get()) || !root->IsObject()) return reply;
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

std::string StatusText(const Platform::HttpResponseMessage& response) {
    return "status code: " + Platform::HttpStatus::Name(response.StatusCode()) +
           ", reason phrase: " + response.ReasonPhrase();
}

// Looks a name up in a list reply's array and gives the id, or "-1" with the error texts set.
std::string FindId(const std::string& arrayName, const std::string& wanted, const std::string& content,
                   std::string& error, const std::string& logPrefix, const std::string& notFoundLog,
                   const std::string& notFoundError, const std::string& parseLog,
                   const std::string& parseError) {
    error.clear();
    try {
        JSONNodePtr root = Libs::JSON::JSON::Parse(content);
        if (JSONNode::IsNullLike(root.get())) throw Platform::FormatException("The reply is empty.");
        JSONNodePtr list = root[arrayName];
        if (!JSONNode::IsNullLike(list.get()))
            for (JSONNodePtr item : list.Children())
                if (!JSONNode::IsNullLike(JSONNodePtr(item["name"]).get()) && item["name"].Value() == wanted)
                    return item["id"].Value();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(logPrefix + parseLog + e.what());
        error = parseError;
        return "-1";
    }
    Engine::Debug::LogError(logPrefix + notFoundLog + wanted);
    error = notFoundError + wanted;
    return "-1";
}

}  // namespace

struct LogSystem::ShareTexts {
    std::string appChannel, fileName, summary, singleReply, fileContent, body;
};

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

std::vector<std::string> LogSystem::ListSeparation(const std::string& logs) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < logs.size()) {
        // 39,500 characters as the platform counts them (UTF-16 units), never cutting a UTF-8
        // sequence or an escape such as "&amp;".
        size_t at = start, units = 0;
        while (at < logs.size()) {
            const auto lead = static_cast<unsigned char>(logs[at]);
            const size_t length = lead < 0x80    ? 1
                                  : lead >= 0xF0 ? 4
                                  : lead >= 0xE0 ? 3
                                  : lead >= 0xC0 ? 2
                                                 : 1;
            const size_t width = length == 4 ? 2 : 1;
            if (units + width > kPieceLength) break;
            units += width;
            at += length;
        }
        if (at < logs.size()) {
            const size_t amp = logs.rfind('&', at - 1);
            if (amp != std::string::npos && amp >= start && at - amp < 5 && logs.find(';', amp) >= at &&
                amp > start)
                at = amp;
        }
        at = std::min(at, logs.size());
        pieces.push_back(logs.substr(start, at - start));
        start = at;
    }
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

std::string LogSystem::FindUserID(const std::string& userName, const std::string& content,
                                  std::string& error) {
    return FindId("members", userName, content, error, debugLogID,
                  "No corresponding user ID found with this user name: ", "no corresponding user ID for ",
                  "Invalid parsing from slack response when finding user id. ",
                  "invalid parsing from slack response");
}

std::string LogSystem::FindChannelID(const std::string& channelName, const std::string& content,
                                     std::string& error) {
    return FindId(
        "channels", channelName, content, error, debugLogID,
        "No corresponding channel ID found with this channel name: ", "no corresponding channel ID for ",
        "Invalid parsing from slack response when finding channel ID. ",
        "invalid parsing from slack response for channel ID");
}

Platform::Task<LogSystem::Reply> LogSystem::Post(std::string method,
                                                 std::vector<std::pair<std::string, std::string>> fields,
                                                 std::string failurePrefix) {
    // Read before the await: the console may be gone when the answer comes.
    const std::string prefix = debugLogID + failurePrefix;
    const LogConsoleSettings& settings = LogConsoleSettings::Get();
    std::string why;
    const auto base = settings.UsableBaseUrl(why);
    const bool hasToken = std::any_of(fields.begin(), fields.end(),
                                      [](const auto& f) { return f.first == "token" && !f.second.empty(); });
    if (!hasToken) why = "the chat service token is not set";
    if (!base || !hasToken) {
        Engine::Debug::LogWarning(prefix + why);
        co_return std::nullopt;
    }
    std::vector<Platform::FormEncoding::Part> parts;
    for (auto& [name, value] : fields) parts.push_back({name, value, std::nullopt, std::nullopt});
    const std::string boundary = Platform::FormEncoding::NewBoundary(parts);
    Platform::HttpContent content(Platform::FormEncoding::Multipart(parts, boundary));
    content.Headers().Add("Content-Type", "multipart/form-data; boundary=" + boundary);
    Platform::HttpRequestMessage request("POST", *base + "/api/" + method);
    request.SetContent(std::move(content));
    Platform::HttpClient client;
    client.SetTimeout(settings.requestTimeoutMs > 0 ? settings.requestTimeoutMs : 30000);
    std::string failure;
    try {
        co_return co_await client.SendAsync(std::move(request));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    Engine::Debug::LogWarning(prefix + failure);
    co_return std::nullopt;
}

Platform::Task<LogSystem::Reply> LogSystem::SendCurlSlackRequest(std::string asUser, std::string logsListStr,
                                                                 std::string channel, std::string token,
                                                                 std::string threadTs) {
    std::vector<std::pair<std::string, std::string>> fields{
        {"as_user", asUser}, {"text", logsListStr}, {"token", token}, {"channel", channel}};
    if (!threadTs.empty()) fields.emplace_back("thread_ts", threadTs);
    return Post("chat.postMessage", std::move(fields), "Exception when sending HTTP request: ");
}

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

Platform::Task<LogSystem::Reply> LogSystem::JoinSlackChannel(std::string token, std::string channelID) {
    return Post("conversations.join", {{"token", token}, {"channel", channelID}},
                "Exception when sending HTTP request for joining channelID: " + channelID + ". Exception: ");
}

Platform::Task<LogSystem::Reply> LogSystem::GetSlackChannels(std::string token) {
    return Post("conversations.list", {{"token", token}, {"exclude_archived", "true"}, {"limit", "1000"}},
                "Exception when sending HTTP request get channels information. Exception: ");
}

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
        t.fileName += "_" + app->VersionNumber + "(" + build + ")_" + app->Slug;
        t.appChannel = "app_" + app->Slug;
    }
    t.fileName += "_" + ConsoleLinks::FileNameDateTime(nowMs);
    const bool detail = _isLogDetail && _logDetailId >= 0 && _logDetailId < logsList.Count();
    const std::string device =
        "*Device:* " + model + " | *DeviceType:* " + kind + " | *DeviceName:* " + name + "\n";
    std::string type, entryText;
    if (detail) {
        type = logsList.GetLogList(_logDetailId).GetLogTemplateContainer()->logType;
        entryText = logsList.ToStringOneLog(_logDetailId);
        t.summary = header + "*Log Type:* " + type + " | *From:* " + name;
        t.singleReply = "*Date:* " + now + "\n" + device + kDash + "```" + entryText + "```";
        t.body = "*Sharing a single log:*\n\n*Log Type:* " + type + "\n*Date:* " + now + "\n" + device +
                 kDash + kDash + entryText;
    } else {
        t.summary = header + "*Logs Count:* " + count + " | *From:* " + name;
        t.body = "*Sharing all logs:*\n\n*Logs Count:* " + count + "\n" + perType + "\n*Date:* " + now +
                 "\n" + device + kDash + kDash + logsList.ToString();
    }
    t.fileContent = plainHeader + "Logs Count: " + count + " | From: " + name + "\n" + perType +
                    "\nDate: " + now + "\nDevice: " + model + "\nDeviceType: " + kind +
                    "\nDeviceName: " + name + "\n" + kDash + kDash + logsList.ToString();
    // Message texts are read as markup by the chat service: a log line must not ping or link.
    t.summary = EscapeChatText(t.summary);
    t.singleReply = EscapeChatText(t.singleReply);
    t.body = EscapeChatText(t.body);
    return t;
}

void LogSystem::ShareLogsPopupRequest() {
    if (!_logs.empty() && templateRefs.validationPopupRequest)
        templateRefs.validationPopupRequest->SetActive(true);
}

void LogSystem::CancelShareLogs() {
    if (templateRefs.validationPopupRequest) templateRefs.validationPopupRequest->SetActive(false);
}

void LogSystem::ShareLogsWithFile() {
    (void)ShareLogsWithFileAsync();
}
void LogSystem::ShareLogsWithText() {
    (void)ShareLogsWithTextAsync();
}

void LogSystem::SetShareButtonsInteractable(bool value) {
    if (templateRefs.yesButton) templateRefs.yesButton->SetInteractable(value);
    if (templateRefs.noButton) templateRefs.noButton->SetInteractable(value);
}

std::string LogSystem::BeginShare(std::string& previous) {
    SetShareButtonsInteractable(false);
    std::string target = ReadShareTarget();
    if (target.empty()) target = kBackupChannel;
    custom = false;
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

std::string LogSystem::ReadShareTarget() {
    DropdownHandler* picker = DropdownHandler::GetInstance();
    if (!picker) {
        Engine::Debug::Log(debugLogID +
                           "Exception when getting channel from dropdown. There is no share target picker.");
        return "";
    }
    return picker->GetDropdownResult();
}

Platform::Task<> LogSystem::ShareLogsWithFileAsync() {
    Engine::Ref<LogSystem> self(this);
    const std::string D = debugLogID;
    auto popup = [this](std::string x, std::string y, std::string e) {
        StartRoutine(WaitPopupRoutine(false, std::move(x), std::move(y), std::move(e)));
    };
    std::string P, e;
    std::string c = BeginShare(P);
    if (c.empty()) co_return;
    const std::string token = LogConsoleSettings::Get().ChatServiceToken();
    try {
        if (custom) {
            Reply members = co_await GetSlackMember(token);
            if (!self) co_return;
            if (!members) {
                e = "No response from users list";
                Engine::Debug::LogError(D + "No response from users list");
                popup(P, P, e);
                co_return;
            }
            if (!members->IsSuccessStatusCode()) {
                e = StatusText(*members);
                Engine::Debug::Log(D + "Error when sending request to slack user: " + P + ": " + e);
                popup(P, P, e);
                co_return;
            }
            std::string e2;
            const std::string id = FindUserID(c, members->Content().ReadAsString(), e2);
            if (id == "-1") {
                e += e2;
                Engine::Debug::Log(D + "No user found in slack: " + P + ": " + e);
                popup(P, P, e);
                co_return;
            }
            c = id;
        }
        CancelShareLogs();
        StartRoutine(WaitSharingRoutine());
        const ShareTexts texts = BuildShareTexts(Platform::Clock::UtcNowMs());
        const std::string& A = texts.appChannel;

        Reply summary = co_await SendCurlSlackRequest("true", texts.summary, c, token, "");
        if (!self) co_return;
        std::string t;
        if (!summary) {
            e = "No response from request";
            Engine::Debug::Log(D + "No response from request when sending message to slack channel: " + c +
                               ": " + e);
            popup(A, c, e);
            co_return;
        }
        if (!summary->IsSuccessStatusCode()) {
            e = StatusText(*summary);
            Engine::Debug::Log(D + "Error when sending request to slack channel: " + c + ": " + e);
            popup(A, c, e);
            co_return;
        }
        SlackReply answer = ReadReply(*summary);
        if (answer.ok()) {
            t = answer.success.ts;
        } else if (answer.failure.error == "channel_not_found" && !custom && c != kBackupChannel) {
            P = c;
            c = kBackupChannel;
            summary = co_await SendCurlSlackRequest("true", texts.summary, c, token, "");
            if (!self) co_return;
            if (!summary) {
                e = "No response from request";
                Engine::Debug::Log(
                    D + "No response from request when sending message to slack channel: #share-logs: " +
                    "No response from request");
                popup(A, c, e);
                co_return;
            }
            if (!summary->IsSuccessStatusCode()) {
                e = StatusText(*summary);
                Engine::Debug::Log(D + "Error when sending message to slack channel: " + P +
                                   ": channel_not_found.\nFailed to backup on #share-logs channel: " + e);
                e += " channel_not_found";
            } else {
                answer = ReadReply(*summary);
                if (answer.ok()) {
                    e.clear();
                    t = answer.success.ts;
                    Engine::Debug::LogWarning(
                        D + "Error when sending message to slack channel: " + P +
                        ": channel_not_found.\nSuccessfully sent on the Slack backup channel! "
                        "Check on #share-logs");
                } else {
                    e = answer.failure.error + " " + StatusText(*summary);
                    Engine::Debug::LogWarning(
                        D + "Error when sending message to slack channel: " + P +
                        ": channel_not_found.\nFailed to backup on #share-logs channel: " + e);
                }
            }
        } else {
            e = answer.failure.error + " " + StatusText(*summary);
            Engine::Debug::Log(D + "Error when sending request to slack channel: " + c + ": " + e);
        }
        if (!summary->IsSuccessStatusCode() || !answer.ok()) {
            popup(A, c, e);
            co_return;
        }

        if (_isLogDetail) {
            Reply reply = co_await SendCurlSlackRequest("true", texts.singleReply, c, token, t);
            if (!self) co_return;
            const SlackReply replyAnswer =
                reply && reply->IsSuccessStatusCode() ? ReadReply(*reply) : SlackReply{};
            if (!reply || !reply->IsSuccessStatusCode() || !replyAnswer.ok()) {
                if (custom) c = P;
                if (!reply) {
                    e = "No response from request when sending log detail";
                    Engine::Debug::Log(
                        D + "No response from request when sending message to slack channel: " + c +
                        " to share a log detail. Error: " + e);
                } else if (!reply->IsSuccessStatusCode()) {
                    e = StatusText(*reply);
                    Engine::Debug::Log(D + "Error when sending request to slack channel: " + c + ": " + e);
                } else {
                    e = replyAnswer.failure.error + " " + StatusText(*reply);
                    Engine::Debug::Log(D + "Error when sending request to slack channel: " + c + ": " + e);
                }
                popup(A, c, e);
                co_return;
            }
        }

        std::string id;
        if (custom) {
            id = c;
        } else {
            Reply channels = co_await GetSlackChannels(token);
            if (!self) co_return;
            if (!channels) {
                e = "No response from request";
                Engine::Debug::Log(D + "No response from request when getting channel id: " + c);
                popup(A, c, e);
                co_return;
            }
            if (!channels->IsSuccessStatusCode()) {
                e = StatusText(*channels);
                Engine::Debug::Log(D + "Error when when getting channel id: " + c + ": " + e);
                popup(A, c, e);
                co_return;
            }
            const SlackReply listAnswer = ReadReply(*channels);
            if (!listAnswer.ok()) {
                e = listAnswer.failure.error + StatusText(*channels);
                Engine::Debug::Log(D + "Error when when getting channel id: " + c + ": " + e);
                popup(A, c, e);
                co_return;
            }
            std::string e3;
            id = FindChannelID(c.substr(1), channels->Content().ReadAsString(), e3);
            if (id == "-1") {
                e += e3;
                popup(A, c, e);
                co_return;
            }
        }

        Reply upload = co_await SendFileToSlack(texts.fileContent, id, token, texts.fileName, t);
        if (!self) co_return;
        if (!upload) {
            e = "No response from request";
            Engine::Debug::Log(D + "No response from request");
            popup(A, c, e);
            co_return;
        }
        if (!upload->IsSuccessStatusCode()) {
            if (custom) c = P;
            e = StatusText(*upload);
            Engine::Debug::Log(D + "Error when sending file to slack channel: " + c + ": " + e);
            popup(A, c, e);
            co_return;
        }
        SlackReply uploadAnswer = ReadReply(*upload);
        if (!uploadAnswer.ok() && uploadAnswer.failure.error == "not_in_channel" && !custom) {
            Reply joined = co_await JoinSlackChannel(token, id);
            if (!self) co_return;
            if (!joined) {
                e = "No response from request";
                Engine::Debug::Log(D + "No response from request when joining channel: " + c);
                popup(A, c, e);
                co_return;
            }
            if (!joined->IsSuccessStatusCode()) {
                e += " " + StatusText(*joined);
                Engine::Debug::Log(D + "Error when sending request when joining channel: " + c + ": " + e);
                popup(A, c, e);
                co_return;
            }
            const SlackReply joinAnswer = ReadReply(*joined);
            if (!joinAnswer.ok()) {
                e = joinAnswer.failure.error + " " + StatusText(*joined);
                Engine::Debug::Log(D + "Error when joining slack channel: " + c + ": " + e);
                popup(A, c, e);
                co_return;
            }
            upload = co_await SendFileToSlack(texts.fileContent, id, token, texts.fileName, t);
            if (!self) co_return;
            if (!upload) {
                e = "No response from request";
                Engine::Debug::Log(D + "No response from request when joining channel: " + c);
                popup(A, c, e);
                co_return;
            }
            if (!upload->IsSuccessStatusCode()) {
                e += " " + StatusText(*upload);
                Engine::Debug::Log(D + "Error when sending request when joining channel: " + c + ": " + e);
                popup(A, c, e);
                co_return;
            }
            uploadAnswer = ReadReply(*upload);
            if (!uploadAnswer.ok()) {
                e = uploadAnswer.failure.error + " " + StatusText(*upload);
                Engine::Debug::Log(D + "Error when sending request to slack channel: " + c + ": " + e);
                popup(A, c, e);
                co_return;
            }
        } else if (!uploadAnswer.ok()) {
            if (custom) c = P;
            e = uploadAnswer.failure.error + " " + StatusText(*upload);
            Engine::Debug::Log(D + "Error when sending request to slack channel: " + c + ": " + e);
            popup(A, c, e);
            co_return;
        }
        if (custom) c = P;
        StartRoutine(WaitPopupRoutine(true, A, c, ""));
    } catch (const std::exception& failure) {
        // A road the steps above do not foresee still ends in the failure panel, buttons back.
        if (self) popup(P, c, failure.what());
    }
}

Platform::Task<> LogSystem::ShareLogsWithTextAsync() {
    Engine::Ref<LogSystem> self(this);
    const std::string D = debugLogID;
    auto popup = [this](std::string x, std::string y, std::string e) {
        StartRoutine(WaitPopupRoutine(false, std::move(x), std::move(y), std::move(e)));
    };
    bool s = true;
    std::string P, e;
    std::string c = BeginShare(P);
    if (c.empty()) co_return;
    const std::string token = LogConsoleSettings::Get().ChatServiceToken();
    try {
        if (custom) {
            Reply members = co_await GetSlackMember(token);
            if (!self) co_return;
            if (!members) {
                Engine::Debug::LogError(D + "No response from users list");
                s = false;
                e = "no response from users list";
            } else {
                try {
                    JSONNodePtr root = Libs::JSON::JSON::Parse(members->Content().ReadAsString());
                    if (JSONNode::IsNullLike(root.get()))
                        throw Platform::FormatException("The reply is empty.");
                    JSONNodePtr list = root["members"];
                    if (!JSONNode::IsNullLike(list.get()))
                        for (JSONNodePtr item : list.Children())
                            if (!JSONNode::IsNullLike(JSONNodePtr(item["name"]).get()) &&
                                item["name"].Value() == c) {
                                c = item["id"].Value();
                                break;
                            }
                } catch (const std::exception& failure) {
                    Engine::Debug::LogError(D + "Invalid parsing from slack response. " + failure.what());
                    s = false;
                    e = "invalid parsing from slack response";
                }
            }
        }
        CancelShareLogs();
        StartRoutine(WaitSharingRoutine());
        if (!s) {
            popup(P, P, e);
            co_return;
        }
        const ShareTexts texts = BuildShareTexts(Platform::Clock::UtcNowMs());
        const std::string& A = texts.appChannel;
        Reply summary = co_await SendCurlSlackRequest("true", texts.summary, c, token, "");
        if (!self) co_return;
        if (!summary) {
            popup(A, c, "No response from request");
            co_return;
        }
        std::string t;
        SlackReply answer;
        if (!summary->IsSuccessStatusCode()) {
            e = StatusText(*summary);
        } else {
            answer = ReadReply(*summary);
            if (answer.ok()) {
                t = answer.success.ts;
            } else if (answer.failure.error == "channel_not_found" && !custom && c != kBackupChannel) {
                e = answer.failure.error;
                P = c;
                c = kBackupChannel;
                summary = co_await SendCurlSlackRequest("true", texts.summary, c, token, "");
                if (!self) co_return;
                if (!summary) {
                    popup(A, c, "No response from request");
                    co_return;
                }
                if (!summary->IsSuccessStatusCode()) {
                    e += " " + StatusText(*summary);
                } else {
                    answer = ReadReply(*summary);
                    if (answer.ok()) {
                        e.clear();
                        t = answer.success.ts;
                        Engine::Debug::LogWarning(
                            D + "Channel not found: " + P +
                            "\nSuccessfully sent on the Slack backup channel! Check on #share-logs");
                    } else {
                        e = answer.failure.error + " " + StatusText(*summary);
                    }
                }
            } else {
                e = answer.failure.error + " " + StatusText(*summary);
            }
        }
        if (!summary->IsSuccessStatusCode() || !answer.ok()) {
            popup(A, c, e);
            co_return;
        }
        // The body follows in the thread; the panel says "Successfully" only once every piece
        // was taken.
        const std::vector<std::string> pieces =
            Platform::Format::Utf16Length(texts.body) <= kSingleMessageLimit
                ? std::vector<std::string>{texts.body}
                : ListSeparation(texts.body);
        for (const std::string& piece : pieces) {
            Reply posted = co_await SendCurlSlackRequest("true", piece, c, token, t);
            if (!self) co_return;
            std::string failure;
            if (!posted) {
                failure = "No response from request";
            } else if (!posted->IsSuccessStatusCode()) {
                failure = StatusText(*posted);
            } else if (const SlackReply pieceAnswer = ReadReply(*posted); !pieceAnswer.ok()) {
                failure = pieceAnswer.failure.error + " " + StatusText(*posted);
            }
            if (!failure.empty()) {
                Engine::Debug::Log(D + "Error when sending request to slack channel: " + (custom ? P : c) +
                                   ": " + failure);
                if (custom)
                    popup(P, P, failure);
                else
                    popup(A, c, failure);
                co_return;
            }
        }
        if (custom)
            StartRoutine(WaitPopupRoutine(true, P, P, ""));
        else
            StartRoutine(WaitPopupRoutine(true, A, c, ""));
    } catch (const std::exception& failure) {
        if (self) popup(P, c, failure.what());
    }
}

Engine::Routine LogSystem::WaitPopupRoutine(bool active, std::string appChannel, std::string channel,
                                            std::string error) {
    auto& refs = templateRefs;
    if (active) {
        if (refs.statusImage) refs.statusImage->SetSprite(refs.successImage);
        if (refs.textPopupStatus) {
            refs.textPopupStatus->SetText("Successfully");
            refs.textPopupStatus->SetColor(ConsoleColors::SuccessTitle);
        }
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
        Engine::Debug::LogError(
            debugLogID +
            (custom ? "Error sending data to slack user: " : "Error sending data to slack channel: ") +
            channel + "\n" + error);
    }
    if (refs.validationPopup) refs.validationPopup->SetActive(true);
    SetShareButtonsInteractable(true);
    co_yield Engine::WaitForSeconds{5};
    if (refs.validationPopup) refs.validationPopup->SetActive(false);
}

Engine::Routine LogSystem::WaitSharingRoutine() {
    if (templateRefs.shareButton) templateRefs.shareButton->SetInteractable(false);
    co_yield Engine::WaitForSeconds{5};
    if (templateRefs.shareButton) templateRefs.shareButton->SetInteractable(true);
}

}  // namespace Pelnor::InGame::Editor
