/*
 * Runs the device location service against a local HTTP server that plays both the public-IP echo
 * and the geolocation service. Init asks the echo first, checks that the text is an IPv4 address
 * and only then sends it on to geolocation. The outcome arrives through OnInitialized while frames
 * run, so the tests run frames until a report or a finished task shows up. Failures are checked
 * through their log lines, which need the Kernix tag switched on. The server's request counts tell
 * an answer given from memory from a new fetch.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "backend/device/DeviceLocationManager.h"
#include "engine/assets/Resources.h"
#include "foundation/logging/ConsoleTagEnablerObject.h"
#include "foundation/logging/KernixLog.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/platform/LocalServer.h"

using namespace Pelnor::Services::ExternalServices::Location;
using Pelnor::Services::UI::ZenthicConsole::ConsoleTagEnablerObject;
using Pelnor::ServicesManager::IServiceAsync;
using Pelnor::ServicesManager::ServiceStatus;
using KLog = Pelnor::Services::UI::ZenthicConsole::KernixLog;

namespace {

// The scan leaves the opening brace on the first key and the closing one on the last value, so the
// city and country that the tests check stand between two other fields.
constexpr const char* kExample =
    R"({"geoplugin_request":"203.0.113.7","geoplugin_city":"Lyon","geoplugin_countryCode":"FR","geoplugin_credit":"none"})";

// A server's answer that a test changes between requests.
class Current {
public:
    // The test's thread writes while the server's thread may be reading, so both sides take the
    // lock.
    Current& operator=(ScriptedAnswer next) {
        std::lock_guard l(lock);
        answer = std::move(next);
        return *this;
    }
    // Returns a copy made under the lock, so the server goes on with its own answer when the test
    // sets the next one.
    ScriptedAnswer Get() {
        std::lock_guard l(lock);
        return answer;
    }

private:
    std::mutex lock;
    ScriptedAnswer answer = ScriptedAnswer::Status(404);
};

// A device location service against local echo ("/ip") and geolocation ("/json.gp") servers,
// with the Kernix lines (where the service logs) switched on.
struct Location : ::testing::Test {
    // Members are built from the top and destroyed in reverse, so the host exists before the
    // service and the server and outlives them.
    TestHost host;
    LocalServer server;
    ConsoleTagEnablerObject& tags = *Engine::Resources::CreateInstance<ConsoleTagEnablerObject>();
    DeviceLocationSettings& settings = *Engine::Resources::CreateInstance<DeviceLocationSettings>();
    DeviceLocationManager location;
    std::vector<ServiceStatus> raised;
    LogCapture log;
    // What the two servers answer now (read on the server's thread).
    Current echo, geo;

    void SetUp() override {
        tags.EnableTag(KLog::LogSource::Kernix, true);
        KLog::SetConsoleTagEnablerObject(&tags);
        settings.IpAddressUrl = server.Url("/ip");
        // Only the base goes in here, and the service adds "/json.gp" and the query itself. The
        // echo address above is used whole.
        settings.LocationServiceUrl = server.Url("");
        // The service keeps using this object: tests that change a field of settings later see the
        // change at the next request.
        location.SetSettings(&settings);
        location.OnInitialized.Subscribe([this](IServiceAsync*, ServiceStatus s) { raised.push_back(s); });
        server.Answer("/ip", [this](const RecordedRequest&) { return echo.Get(); });
        server.Answer("/json.gp", [this](const RecordedRequest&) { return geo.Get(); });
    }
    // The log class holds a plain pointer to this fixture's object, so it is cleared before the
    // next test runs.
    void TearDown() override { KLog::SetConsoleTagEnablerObject(nullptr); }

    template <class T>
    T Await(const Platform::Task<T>& task) {
        EXPECT_TRUE(RunFramesUntil(host, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    void InitAndWait() {
        // Counts from the reports already there, so a test can call this more than once.
        const size_t before = raised.size();
        EXPECT_EQ(location.Init(), ServiceStatus::IN_PROGRESS);
        EXPECT_TRUE(RunFramesUntil(host, [&] { return raised.size() > before; }));
        // The extra frames give an unwanted second report time to arrive, where the comparisons of
        // raised would catch it.
        host.RunFrames(3);
    }
    // Counts by path alone, because a recorded request keeps its query in a separate field.
    size_t Asked(const std::string& path) {
        size_t n = 0;
        for (const auto& r : server.Requests()) n += r.path == path;
        return n;
    }
    // The service writes its failures at the plain Log level, so a search among errors would not
    // find them.
    bool Logged(const std::string& text) { return log.Contains(text, Engine::EngineLogType::Log); }
};

}  // namespace

TEST_F(Location, TheExampleAnswerGivesItsFieldsAndOneSuccess) {
    // The line feed after the address is trimmed, as the Ip check below shows.
    echo = ScriptedAnswer::Ok("203.0.113.7\n");
    geo = ScriptedAnswer::Ok(kExample);
    InitAndWait();
    EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::SUCCESS});
    EXPECT_EQ(location.Ip(), "203.0.113.7");
    EXPECT_EQ(location.ApproxCity(), "Lyon");
    EXPECT_EQ(location.CountryCode(), "FR");
    // Fields that the answer does not contain are left empty and do not turn the result into a
    // failure.
    for (const std::string* other :
         {&location.Region(), &location.CountryName(), &location.ContinentCode(), &location.ContinentName(),
          &location.Timezone(), &location.CurrencyCode()})
        EXPECT_EQ(*other, "");
    EXPECT_TRUE(location.IsDataAlreadyAvailable());
    // An ASSERT, because the lines below call back() on the request list, which must not be empty.
    ASSERT_EQ(Asked("/json.gp"), 1u);
    EXPECT_EQ(server.Requests().back().query, "ip=203.0.113.7");
    EXPECT_EQ(server.Requests().back().method, "GET");

    // Known fields answer from memory; the address is reused for a later fetch.
    EXPECT_EQ(Await(location.GetCountryCode()), "FR");
    EXPECT_EQ(Await(location.GetIp()), "203.0.113.7");
    EXPECT_EQ(Asked("/json.gp"), 1u);
    EXPECT_EQ(Await(location.GetTimezone()), "");  // unknown: fetched again, still unknown
    EXPECT_EQ(Asked("/json.gp"), 2u);
    EXPECT_EQ(Asked("/ip"), 1u);
}

// The answer is read as plain text and not as JSON: a pair with a second colon is dropped, quotes
// and blanks are trimmed at the ends, and escapes and braces are left in place.
TEST_F(Location, TheTextScanTrimsSkipsAndKeeps) {
    struct Case {
        const char* name;
        std::string answer;
        // True when at least one of the eight known fields received a value that is not empty. An
        // answer with only foreign keys or blank values gives false.
        bool found;
        std::string city, timezone, currency;
    };
    // In the brace cases trimming stops at the first character that is neither quote nor blank.
    // {"geoplugin_city" starts with a brace, so the key matches nothing, while "PEN"} loses its
    // leading quote only and becomes PEN"}.
    const std::vector<Case> cases = {
        {"a value with a colon is skipped whole", R"("geoplugin_timezone":"12:30","geoplugin_city":"Oslo")",
         true, "Oslo", "", ""},
        {"a URL value too", R"("geoplugin_city":"http://x","geoplugin_currencyCode":"NOK")", true, "", "",
         "NOK"},
        {"quotes, blanks and line feeds trimmed", "\n \"geoplugin_city\" : \" Rome \n\"\n", true, "Rome", "",
         ""},
        {"a backslash escape is kept", R"("geoplugin_city":"Qu\u00e9bec")", true, R"(Qu\u00e9bec)", "", ""},
        {"a first key keeps its brace", R"({"geoplugin_city":"Lima"})", false, "", "", ""},
        {"a last value keeps its brace", R"({"x":1,"geoplugin_currencyCode":"PEN"})", true, "", "", "PEN\"}"},
        {"a key twice keeps its last value", R"(,"geoplugin_city":"A","geoplugin_city":"B",)", true, "B", "",
         ""},
        {"empty values set nothing", R"(,"geoplugin_city":"","geoplugin_timezone":" ",)", false, "", "", ""},
        {"none of the eight", R"({"status":"fail","message":"reserved range"})", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because a fetch overwrites only the fields it finds. Without it, Oslo from the
        // first case would still be the city in the second.
        location.Reset();
        geo = ScriptedAnswer::Ok(c.answer);
        // Passing an address leaves the echo out, so only the geolocation answer decides the
        // result.
        EXPECT_EQ(Await(location.FetchLocationDataWithPublicIp("198.51.100.4")), c.found);
        EXPECT_EQ(location.ApproxCity(), c.city);
        EXPECT_EQ(location.Timezone(), c.timezone);
        EXPECT_EQ(location.CurrencyCode(), c.currency);
    }
}

TEST_F(Location, AnEmptyOrForeignEchoAnswerFailsWithoutAGeolocationRequest) {
    // Besides blank text and a web page, these are near misses: a part above 255, a leading zero,
    // three parts, an IPv6 form, and an address with a tail that would add a second ip parameter
    // to the geolocation query.
    for (const std::string answer : {"", "  \n", "<html>captive portal</html>", "1.2.3.256", "01.2.3.4",
                                     "1.2.3.4&ip=5.6.7.8", "1.2.3", "::1"}) {
        SCOPED_TRACE(answer);
        raised.clear();
        // Empties the capture, so the log check in each round sees that round's lines only.
        log.Take();
        echo = ScriptedAnswer::Ok(answer);
        InitAndWait();
        EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::FAILURE});
        EXPECT_TRUE(Logged("LocationManager - Failed to fetch device public ip : "));
        EXPECT_EQ(location.Ip(), "");
    }
    // Counted over all eight rounds: no refused answer led to a geolocation request.
    EXPECT_EQ(Asked("/json.gp"), 0u);
}

TEST_F(Location, AnAddressThatIsNoIPv4IsRefusedBeforeAnyRequest) {
    for (const std::string address : {"", "example.org", "1.2.3.4 ", "1.2.3.4/../x"}) {
        log.Take();
        // The result is false for the trimmed address too, because geo was never set and still
        // answers 404. The log line is what separates a refused address from a failed request.
        bool found = Await(location.FetchLocationDataWithPublicIp(address));
        // A blank around an address is only trimmed.
        EXPECT_EQ(found, false) << address;
        if (address != "1.2.3.4 ") {
            EXPECT_TRUE(Logged("Please provide a valid IPV4 address")) << address;
        }
    }
    EXPECT_EQ(Asked("/json.gp"), 1u);  // only the trimmed address went out
}

TEST_F(Location, HttpErrorsLogTheFailureLineAndKeepTheFlag) {
    echo = ScriptedAnswer::Status(503, "busy");
    InitAndWait();
    EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::FAILURE});
    EXPECT_TRUE(Logged(
        "LocationManager - Failed to fetch device public ip : System.Net.Http.HttpRequestException: Response status code does not indicate success: 503"));

    geo = ScriptedAnswer::Ok(kExample);
    // A fetch with a given address works although Init failed, and it sets the flag and the fields
    // that the failed fetch below must leave alone.
    EXPECT_TRUE(Await(location.FetchLocationDataWithPublicIp("203.0.113.7")));
    // The error body names a city. Lyon staying in place shows that the body of a failed status is
    // not scanned.
    geo = ScriptedAnswer::Status(500, "geoplugin_city:Paris");
    EXPECT_FALSE(Await(location.FetchLocationDataWithPublicIp("203.0.113.7")));
    EXPECT_TRUE(Logged(
        "LocationManager - Failed to fetch location data : System.Net.Http.HttpRequestException: Response status code does not indicate success: 500"));
    EXPECT_TRUE(location.IsDataAlreadyAvailable());
    EXPECT_EQ(location.ApproxCity(), "Lyon");
}

TEST_F(Location, ResetForgetsTheAddressAndFieldsButNotTheFlag) {
    echo = ScriptedAnswer::Ok("203.0.113.7");
    geo = ScriptedAnswer::Ok(kExample);
    InitAndWait();
    location.Reset();
    EXPECT_EQ(location.Ip(), "");
    EXPECT_EQ(location.ApproxCity(), "");
    EXPECT_EQ(location.CountryCode(), "");
    // The flag tells that data arrived at some time, not that the fields hold any now. After Reset
    // it is true while they are empty.
    EXPECT_TRUE(location.IsDataAlreadyAvailable());
    EXPECT_EQ(Await(location.GetCountryCode()), "FR");
    // One request from Init and one from GetCountryCode, which had to ask for the address again
    // after Reset.
    EXPECT_EQ(Asked("/ip"), 2u);
}

TEST_F(Location, EachInitEndsInExactlyOneReport) {
    echo = ScriptedAnswer::Ok("203.0.113.7");
    geo = ScriptedAnswer::Ok(kExample);
    InitAndWait();
    InitAndWait();
    // One report for each call of Init. A doubled report would show here as a third entry.
    EXPECT_EQ(raised, (std::vector<ServiceStatus>{ServiceStatus::SUCCESS, ServiceStatus::SUCCESS}));
}

TEST_F(Location, UnconfiguredAddressesSendNothingAndFailAtOnce) {
    settings.IpAddressUrl.clear();
    InitAndWait();
    EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::FAILURE});
    EXPECT_TRUE(Logged(
        "LocationManager - Failed to fetch device public ip : the public-IP echo address is not configured"));
    settings.LocationServiceUrl.clear();
    EXPECT_FALSE(Await(location.FetchLocationDataWithPublicIp("203.0.113.7")));
    EXPECT_TRUE(Logged(
        "LocationManager - Failed to fetch location data : the geolocation address is not configured"));
    // Zero requests in all shows that an empty address is noticed before anything is sent, in Init
    // as well as in the direct fetch.
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(Location, ASilentEchoEndsWithinTheTimeOut) {
    settings.RequestTimeoutSeconds = 1;
    // The delay has to outlast the one-second time-out. Otherwise this valid address would arrive
    // and Init would go on to geolocation.
    echo = ScriptedAnswer::Ok("203.0.113.7").WithDelay(8000);
    InitAndWait();
    EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::FAILURE});
    EXPECT_TRUE(Logged("LocationManager - Failed to fetch device public ip : "));
    EXPECT_EQ(Asked("/json.gp"), 0u);
}

TEST_F(Location, ShippedSettingsLeaveBothAddressesEmpty) {
    // The root must point at the source tree before the next manager is made, as that one gets no
    // SetSettings call and loads the shipped asset.
    Engine::Resources::SetRoot(std::filesystem::path(DUEL_SOURCE_DIR) / "resources");
    DeviceLocationManager shipped;
    EXPECT_EQ(shipped.Settings().IpAddressUrl, "");
    EXPECT_EQ(shipped.Settings().LocationServiceUrl, "");
    EXPECT_EQ(shipped.Settings().RequestTimeoutSeconds, 10);
    // The root is shared by the whole process, so it goes back to the host's own folder.
    Engine::Resources::SetRoot(host.TempDir() / "resources");
}

TEST(DeviceLocationManager, IsIPv4) {
    for (const char* good : {"0.0.0.0", "203.0.113.7", "255.255.255.255", "10.0.0.1"})
        EXPECT_TRUE(DeviceLocationManager::IsIPv4(good)) << good;
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "a.b.c.d", "01.2.3.4",
                            "1.2.3.4 ", "+1.2.3.4", "1.2.3.-4", "1234.1.1.1"})
        EXPECT_FALSE(DeviceLocationManager::IsIPv4(bad)) << bad;
}
