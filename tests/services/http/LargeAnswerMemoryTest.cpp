// A 50 MB JSON answer through each road that reads one, measured by the rise of the process's
// resident memory (every allocator counts): the answer is kept once and parsed once, so the
// peak stays near the answer plus its parsed tree. The server makes the answer as it sends it,
// so the test itself holds no copy.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "analytics/pubsub/PubSubWrapper.h"
#include "foundation/json/JSON.h"
#include "services/http/WebRequest.h"
#include "services/http/ZorWebRequests.h"
#include "services/media/Media.h"
#include "tests/analytics/pubsub/PubSubTestSupport.h"
#include "tests/devtools/console/ChatServiceFake.h"
#include "tests/devtools/console/ConsoleFixture.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/platform/LocalServer.h"
#include "tests/support/platform/PeakMemory.h"

using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONNodePtr;
using Pelnor::Libs::JSON::JSONObjectPtr;
namespace Request = Pelnor::Services::DevTools::Request;

namespace {

// {"ok":true,"status":1,...,"members":[{"id":"U0000000","name":"member-0000000",...}, ...]}: an
// object every road reads (the envelope, a chat member list, a token answer), about 50 MB long.
class LargeJson {
public:
    static constexpr size_t kTargetBytes = 50'000'000;

    LargeJson() {
        const size_t each = Record(0).size() + 1;  // with its comma
        count = (kTargetBytes - kHead.size() - kTail.size() + 1) / each;
        size = kHead.size() + count * each - 1 + kTail.size();
    }

    size_t Size() const { return size; }
    size_t Count() const { return count; }
    static std::string Name(size_t i) { return "member-" + Digits(i); }

    // The bytes from `offset`, at most `most` of them (fewer only at the end).
    std::string Piece(size_t offset, size_t most) const {
        std::string out;
        out.reserve(most + 256);
        const size_t each = Record(0).size() + 1;
        const size_t end = std::min(size, offset + most);
        while (offset < end) {
            std::string part;
            size_t start;
            if (offset < kHead.size()) {
                part = kHead;
                start = 0;
            } else if (offset >= size - kTail.size()) {
                part = kTail;
                start = size - kTail.size();
            } else {
                const size_t i = (offset - kHead.size()) / each;
                part = Record(i) + (i + 1 < count ? "," : "");
                start = kHead.size() + i * each;
            }
            const size_t from = offset - start;
            const size_t take = std::min(part.size() - from, end - offset);
            out.append(part, from, take);
            offset += take;
        }
        return out;
    }

    // With its length declared, or (chunked) without.
    ScriptedAnswer Answer(bool declared = true) const {
        return ScriptedAnswer::Generated(declared ? size : 0,
                                         [this](size_t offset, size_t most) { return Piece(offset, most); })
            .WithContentType("application/json");
    }

private:
    static std::string Digits(size_t i) {
        char text[16];
        std::snprintf(text, sizeof(text), "%07zu", i % 10'000'000);
        return text;
    }
    static std::string Record(size_t i) {
        const std::string d = Digits(i);
        return R"({"id":"U)" + d + R"(","name":"member-)" + d + R"(","real_name":"Member Number )" + d +
               R"(","score":)" + d + R"(,"admin":false})";
    }

    const std::string kHead =
        R"({"ok":true,"status":1,"error":"","errors":[],"ts":"1700000000.000100",)"
        R"("access_token":"large-answer-token","expires_in":3599,"data":{"kind":"large"},"members":[)";
    const std::string kTail = "]}";
    size_t count = 0, size = 0;
};

// What parsing the answer alone costs (the tree; the text is held before the measure starts).
int64_t TreeBytes(const LargeJson& json) {
    int64_t tree = 0;
    {
        const std::string text = json.Piece(0, json.Size());
        PeakMemory peak;
        JSONNodePtr root = JSONNode::Parse(text);
        tree = peak.RiseBytes();
    }
    PeakMemory::GiveBackFreeMemory();
    return tree;
}

// A road may hold one copy of the body and one parsed tree at once, plus room for what it reads
// from the tree (a member read as a node is made then) and the allocator's slack: less than a
// second copy of the body, so a copy or a second parse goes past it.
constexpr double kSlack = 0.75;

// Reports the rise and checks the bound. A sanitizer keeps freed memory (and its own records of
// every block) resident, so there the figure is reported but not held against the bound.
void ExpectOneBodyAndOneTree(const PeakMemory& peak, const LargeJson& json, int64_t tree, const char* road) {
    ASSERT_TRUE(peak.Usable()) << "the kernel's high-water mark could not be reset";
    const double rise = static_cast<double>(peak.RiseBytes());
    const double answer = static_cast<double>(json.Size());
    const double bound = answer + static_cast<double>(tree) + kSlack * answer;
    const double mib = 1024.0 * 1024.0;
    std::printf(
        "[ memory ] %s: peak rise %.0f MiB for a %.0f MiB answer (%.2fx; its tree alone %.0f MiB, "
        "bound %.0f MiB)\n",
        road, rise / mib, answer / mib, rise / answer, static_cast<double>(tree) / mib, bound / mib);
    ::testing::Test::RecordProperty("peak_rise_bytes", std::to_string(static_cast<int64_t>(rise)));
#if defined(__SANITIZE_ADDRESS__)
    std::printf("[ memory ] (sanitizer build: the bound is not checked)\n");
#else
    EXPECT_LT(rise, bound) << road;
#endif
}

template <class Done>
bool RunUntil(Engine::Host& host, Done done, int timeoutMs = 120000) {
    return RunFramesUntil(host, done, timeoutMs);
}

// What a promise resolves with, once it settles (frames run meanwhile); empty when rejected.
template <class T>
T Resolved(Engine::Host& host, const Platform::Promise<T>& promise) {
    EXPECT_TRUE(RunUntil(host, [&] { return !promise.IsPending(); }));
    EXPECT_TRUE(promise.IsResolved()) << MessageOf(RejectionOf(promise));
    T value{};
    promise.Then([&](const T& v) { value = v; });
    return value;
}

}  // namespace

class LargeAnswerMemory : public ::testing::Test {
protected:
    TestHost host;
    LargeJson json;
    const int64_t tree = TreeBytes(json);
    LocalServer server;  // answers `json` at /big
};

TEST_F(LargeAnswerMemory, AwaitableGetKeepsOneBodyAndOneTree) {
    server.Answer("/big", json.Answer());
    PeakMemory peak;
    auto task = Request::ZorWebRequests::GetZorJSON(server.Url("/big"));
    ASSERT_TRUE(RunUntil(host, [&] { return task.IsCompleted(); }));
    const auto& result = task.Result();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.response.size(), json.Size());
    ASSERT_NE(result.data, nullptr);
    EXPECT_EQ(result.json["members"].Count(), static_cast<int32_t>(json.Count()));
    ExpectOneBodyAndOneTree(peak, json, tree, "awaitable GET");
}

// Sent in chunks: the body grows as it comes.
TEST_F(LargeAnswerMemory, FormPostKeepsOneBodyAndOneTree) {
    server.Answer("/big", json.Answer(false));
    PeakMemory peak;
    JSONNodePtr answer = Resolved(host, Request::WebRequest::PostRequest(server.Url("/big")));
    ASSERT_FALSE(JSONNode::IsNullLike(answer.get()));
    EXPECT_EQ(answer["members"].Count(), static_cast<int32_t>(json.Count()));
    answer = nullptr;
    ExpectOneBodyAndOneTree(peak, json, tree, "form post");
}

// The file is kept as text in the static data too, for the rest of the run.
TEST_F(LargeAnswerMemory, MediaJsonKeepsOneBodyAndOneTree) {
    server.Answer("/big", json.Answer());
    PeakMemory peak;
    JSONObjectPtr file = Resolved(host, Pelnor::Services::DevTools::Media::GetJSONFile(server.Url("/big")));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file["members"].Count(), static_cast<int32_t>(json.Count()));
    ExpectOneBodyAndOneTree(peak, json, tree, "media JSON");
}

TEST_F(LargeAnswerMemory, TokenAnswerKeepsOneBodyAndOneTree) {
    using Pelnor::Cloud::Sdk::Google::PubSubWrapper;
    struct SecretsReset {
        ~SecretsReset() { Platform::Secrets::ClearOverrides(); }
    } secrets;
    PubSubTest::TestKey key(host.TempDir());
    LocalServer publish;
    server.Answer("/big", json.Answer());
    PubSubTest::Configure(host, key, publish.Url(""), server.Url("/big"), 120000);
    PeakMemory peak;
    PubSubWrapper::Init();
    ASSERT_TRUE(PubSubTest::RunUntil(
        host, [] { return PubSubWrapper::IsReady(); }, 120000));
    ExpectOneBodyAndOneTree(peak, json, tree, "token endpoint");
}

class LargeAnswerMemoryChat : public ConsoleFixture {
protected:
    LargeAnswerMemoryChat() : chat(host.TempDir() / "resources") {}
    ChatServiceFake chat;
};

// The member list the share to a user reads, and the look-up of the user in it.
TEST_F(LargeAnswerMemoryChat, ChatShareKeepsOneBodyAndOneTree) {
    LargeJson json;
    const int64_t tree = TreeBytes(json);
    chat.Script("users.list", json.Answer(false));
    PeakMemory peak;
    auto members = console->GetSlackMember(ChatServiceFake::Token);
    ASSERT_TRUE(RunUntil(host, [&] { return members.IsCompleted(); }));
    ASSERT_TRUE(members.Result().has_value());
    std::string error;
    EXPECT_EQ(console->FindUserID(LargeJson::Name(json.Count() - 1),
                                  members.Result()->Content().ReadAsString(), error),
              "U" + LargeJson::Name(json.Count() - 1).substr(7))
        << error;
    ExpectOneBodyAndOneTree(peak, json, tree, "chat share");
}
