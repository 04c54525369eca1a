/*
 * Drives the remote settings service through whole update runs against a local settings server and
 * checks what it requests, stores, reports and serves. A copy within its validity is served at
 * once; otherwise the file is requested with the stored tag, and without a usable answer the
 * asset's data is the fallback. NewService puts a fresh service with an empty status list over the
 * same store, which plays the part of a later launch. Copy, tag, version and expiry describe one
 * file, so tests compare several of them after a run.
 */
#include <gtest/gtest.h>

#include "analytics/hub/AnalyticsLinks.h"
#include "backend/device/PelnorerChecker.h"
#include "backend/remotesettings/PelnorRemoteSettings.h"
#include "platform/core/Clock.h"
#include "services/registry/ServicesManagerEvents.h"
#include "tests/backend/remotesettings/RemoteSettingsFixture.h"

using namespace RemoteSettingsTest;
using Engine::EngineLogType;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONNodePtr;
using TIME_UNIT = PelnorRemoteSettings::TIME_UNIT;

namespace {

// One hour in milliseconds, the unit AdvanceMs takes: 60 * 60 * 1000.
constexpr int64_t kHour = 3600000;

}  // namespace

TEST(PelnorRemoteSettings, FirstLaunchFetchesWithAnEmptyTagAndStoresTheFile) {
    Fixture f;
    // Created before the update, so the expiry stored by the run is measured on this clock and can
    // be approached to the millisecond.
    Platform::ManualClock clock;
    EXPECT_TRUE(f.Update());

    const auto requests = f.files.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kPath);
    // The count shows that the header was really sent; judged by its value alone, an absent header
    // could look the same.
    EXPECT_EQ(requests[0].HeaderCount("If-None-Match"), 1u) << "sent even when empty";
    EXPECT_EQ(requests[0].Header("If-None-Match"), "");

    // Only the configuration is stored as the copy; version, revision and tag have entries of
    // their own.
    EXPECT_EQ(Fixture::StoredCopy(), R"({"game":{"delay":2,"n":1},"shop":{"price":1}})");
    EXPECT_EQ(Fixture::StoredTag(), "W/\"v1\"") << "kept as the header carries it";
    EXPECT_EQ(DataCache::GetString(PelnorRemoteSettings::REMOTE_SETTINGS_V, ""), "1");
    EXPECT_EQ(DataCache::GetString(std::string(PelnorRemoteSettings::REMOTE_SETTINGS_REV), ""), "r1");
    EXPECT_TRUE(Fixture::DataExist());
    EXPECT_TRUE(Fixture::Valid());
    // Validity ends exactly at the full span: one millisecond before 24 hours the copy still
    // counts, at 24 hours it does not.
    clock.AdvanceMs(24 * kHour - 1);
    EXPECT_TRUE(Fixture::Valid());
    clock.AdvanceMs(1);
    EXPECT_FALSE(Fixture::Valid()) << "an asset at its defaults gives 24 hours";

    EXPECT_EQ(f.statuses, std::vector<ServiceStatus>{ServiceStatus::SUCCESS});
    ASSERT_EQ(f.EventCount(), 1u);
    const auto& event = f.run.Last("remotesettings");
    EXPECT_EQ(event.value, 1.0f);
    // Param gives "<absent>" for a key the event lacks, so presence is checked for all ten keys,
    // including those that may be empty.
    for (const char* key : {"remote_time", "remote_same_file_to_dl", "remote_load_data_cache",
                            "remote_load_asset", "remote_load_success", "remote_data_cache_reason",
                            "remote_build_nb", "remote_env", "remote_json_v", "remote_json_rev"})
        EXPECT_NE(f.Param(key), "<absent>") << key;
    EXPECT_EQ(f.Param("remote_time"), "no_time");
    EXPECT_EQ(f.Param("remote_same_file_to_dl"), "False");
    // The three flags read as data cache, asset, success. Here the configuration came from the
    // stored copy and the asset was not needed.
    EXPECT_EQ(f.Flags(), "True False True");
    EXPECT_EQ(f.Param("remote_data_cache_reason"), "");
    EXPECT_EQ(f.Param("remote_build_nb"), "42");
    EXPECT_EQ(f.Param("remote_env"), "prod");
    EXPECT_EQ(f.Param("remote_json_v"), "1");
    EXPECT_EQ(f.Param("remote_json_rev"), "r1");

    EXPECT_EQ(f.Data(), R"({"game":{"delay":2,"n":1},"shop":{"price":1}})");
    // GetDataDl keeps the whole downloaded file with its version and diffs, while GetData holds
    // just the configuration to serve.
    EXPECT_EQ(JSONNode::ToText(f.service->GetDataDl()), JSONNode::Parse(File(1))->ToString());
    EXPECT_EQ(f.service->GetUrl(), f.files.Root() + "duel_android_prod.json");
}

TEST(PelnorRemoteSettings, StaffFetchTheDevelopmentFile) {
    Fixture f;
    // Has to come before the update, since the answer picks the environment part of the file name
    // as well as the reported remote_env.
    Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker::SetAnswerForTests(true);
    f.Update();
    ASSERT_EQ(f.files.RequestCount(), 1u);
    EXPECT_EQ(f.files.Requests()[0].path, "/duel_android_dev.json");
    EXPECT_EQ(f.Param("remote_env"), "dev");
}

TEST(PelnorRemoteSettings, WithinTheValiditySendsNothingAndReportsBeforeInitReturns) {
    Fixture f;
    ASSERT_TRUE(f.Update());
    f.NewService();
    // Init answers IN_PROGRESS even when the run has already finished inside it. A listener must
    // be subscribed before Init, or it misses the status in this case.
    EXPECT_EQ(f.service->Init(), ServiceStatus::IN_PROGRESS);
    EXPECT_EQ(f.statuses, std::vector<ServiceStatus>{ServiceStatus::SUCCESS}) << "raised inside Init";
    // Still the single request of the first run: a valid copy is served without asking the server.
    EXPECT_EQ(f.files.RequestCount(), 1u);
    EXPECT_EQ(f.Param("remote_time"), "valid_time");
    EXPECT_EQ(f.Flags(), "True False True");
    EXPECT_EQ(f.Param("remote_json_v"), "1");
    EXPECT_EQ(f.Data(), Fixture::StoredCopy());
}

TEST(PelnorRemoteSettings, AfterExpiryANotModifiedAnswerRenewsTheTimerAndServesTheStoredCopy) {
    Fixture f;
    Platform::ManualClock clock;
    ASSERT_TRUE(f.Update());
    // One hour past the 24 hour validity: the copy has expired, but its tag is still stored and
    // can be sent.
    clock.AdvanceMs(25 * kHour);
    ASSERT_FALSE(Fixture::Valid());
    f.NewService();
    EXPECT_TRUE(f.Update());

    const auto requests = f.files.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The tag goes back exactly as it was received, weak prefix included, so that the server can
    // recognise it and answer 304.
    EXPECT_EQ(requests[1].Header("If-None-Match"), "W/\"v1\"");
    EXPECT_EQ(f.Param("remote_time"), "invalid_time");
    EXPECT_EQ(f.Param("remote_same_file_to_dl"), "True");
    EXPECT_EQ(f.Flags(), "True False True");
    EXPECT_EQ(f.Data(), R"({"game":{"delay":2,"n":1},"shop":{"price":1}})");
    // The new span counts from the renewal at hour 25, not from the first download, so it ends at
    // hour 49.
    clock.AdvanceMs(24 * kHour - 1);
    EXPECT_TRUE(Fixture::Valid()) << "the timer runs again for the full validity";

    // A changed file replaces the copy, the tag and the version.
    clock.AdvanceMs(kHour);
    // The renewed copy has expired again by now, so the next run asks with the old tag and
    // receives the changed file.
    f.files.Serve(File(2), "\"v2\"");
    f.NewService();
    EXPECT_TRUE(f.Update());
    EXPECT_EQ(f.Param("remote_same_file_to_dl"), "False");
    EXPECT_EQ(Fixture::StoredTag(), "\"v2\"");
    EXPECT_EQ(f.Param("remote_json_v"), "2");
    EXPECT_EQ(Fixture::StoredCopy(), R"({"game":{"delay":2,"n":2},"shop":{"price":2}})");
}

TEST(PelnorRemoteSettings, AnAnswerWithoutATagIsAcceptedAndStoresAnEmptyTag) {
    Fixture f;
    f.files.Serve(File(3), "");
    EXPECT_TRUE(f.Update());
    // A file without a tag is still usable: the copy is flagged as existing and the tag entry
    // stays empty.
    EXPECT_EQ(Fixture::StoredTag(), "");
    EXPECT_TRUE(Fixture::DataExist());
}

TEST(PelnorRemoteSettings, WithoutAnAnswerTheAssetIsUsedOrTheRunFails) {
    struct Case {
        const char* name;
        ScriptedAnswer answer;
    };
    // An HTTP client error, an HTTP server error and a lost connection must all look the same to
    // the caller: no response.
    const Case failures[] = {
        {"not found", ScriptedAnswer::Status(404)},
        {"server error", ScriptedAnswer::Status(500)},
        {"dropped connection", ScriptedAnswer::Dropped()},
    };
    for (const auto& c : failures) {
        for (bool withAsset : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withAsset ? ", asset with data" : ", empty asset"));
            Fixture f;
            f.files.Fail(c.answer);
            if (withAsset) {
                // The fallback needs both fields: data is the configuration served, dataDl the
                // whole file that supplies version 9 and revision a9.
                Fixture::Asset().data = R"({"game":{"delay":7}})";
                Fixture::Asset().dataDl = R"({"v":"9","rev":"a9","configs":{"game":{"delay":7}},"diffs":{}})";
            }
            // The result equals withAsset because serving the asset counts as success.
            EXPECT_EQ(f.Update(), withAsset);
            // A failed download is not tried again within the same run.
            EXPECT_EQ(f.files.RequestCount(), 1u);
            EXPECT_TRUE(
                f.Logged("Remote Settings: exception when sending HTTP request: ", EngineLogType::Warning));
            EXPECT_TRUE(f.Logged("Remote Settings: invalid HTTP response from request: no data saving",
                                 EngineLogType::Warning));
            EXPECT_FALSE(Fixture::DataExist());
            EXPECT_EQ(Fixture::StoredTag(), "");
            if (withAsset) {
                EXPECT_EQ(f.statuses, std::vector<ServiceStatus>{ServiceStatus::SUCCESS});
                EXPECT_EQ(f.Flags(), "False True True");
                EXPECT_EQ(f.Param("remote_data_cache_reason"), "no response from request");
                EXPECT_EQ(f.Param("remote_json_v"), "9");
                EXPECT_EQ(f.Param("remote_json_rev"), "a9");
                EXPECT_EQ(f.Data(), R"({"game":{"delay":7}})");
                EXPECT_TRUE(f.Logged("Remote Settings: failed to load data from data cache. Backup on asset",
                                     EngineLogType::Log));
            } else {
                EXPECT_EQ(f.statuses, std::vector<ServiceStatus>{ServiceStatus::FAILURE});
                EXPECT_EQ(f.Flags(), "False False False");
                // Reasons add up: the download's reason comes first, and " no asset data" follows
                // when the fallback has nothing either.
                EXPECT_EQ(f.Param("remote_data_cache_reason"), "no response from request no asset data");
                EXPECT_TRUE(f.Logged("Remote Settings: failed to load data from data cache & asset.",
                                     EngineLogType::Error));
            }
        }
    }
}

TEST(PelnorRemoteSettings, AStaleCopyIsNotServedWhenTheRenewalFails) {
    Fixture f;
    Platform::ManualClock clock;
    ASSERT_TRUE(f.Update());
    clock.AdvanceMs(25 * kHour);
    f.files.Fail(ScriptedAnswer::Status(503));
    f.NewService();
    EXPECT_FALSE(f.Update()) << "the asset is empty: failure although a stale copy exists";
    EXPECT_EQ(f.Param("remote_time"), "invalid_time");
    EXPECT_EQ(Fixture::StoredTag(), "W/\"v1\"") << "a failed download changes nothing stored";
    EXPECT_EQ(Fixture::StoredCopy(), R"({"game":{"delay":2,"n":1},"shop":{"price":1}})");
    // A failure does not restart the timer, so the next run will ask the server again instead of
    // trusting the old copy.
    EXPECT_FALSE(Fixture::Valid());
}

TEST(PelnorRemoteSettings, BadFilesAreRejectedWithTheirReason) {
    // The reason tells how far a body got: nothing received, no configs object, or diffs that are
    // missing or not objects down to the section level. Plain text, an array and a file without
    // configs share one reason.
    const struct Case {
        const char* name;
        std::string body;
        std::string reason;
    } cases[] = {
        {"empty body", "", "empty received json"},
        {"not JSON", "hello there", "invalid json parsing"},
        {"an array", "[1,2]", "invalid json parsing"},
        {"no configs", R"({"v":1,"diffs":{}})", "invalid json parsing"},
        {"configs not an object", R"({"configs":[1],"diffs":{}})", "invalid json parsing"},
        {"no diffs", R"({"v":1,"configs":{"game":{}}})", "invalid json parsing (diffs)"},
        {"diffs not an object", R"({"configs":{"game":{}},"diffs":[1]})", "invalid json parsing (diffs)"},
        {"version diff not an object", R"({"configs":{"game":{}},"diffs":{"1.2.0":5}})",
         "invalid json parsing (diffs)"},
        {"section diff not an object", R"({"configs":{"game":{}},"diffs":{"1.2.0":{"game":3}}})",
         "invalid json parsing (diffs)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The bad body comes with a tag. Were that tag stored, a later request could be answered
        // 304 for a file that was never kept.
        f.files.Serve(c.body, "\"bad\"");
        EXPECT_FALSE(f.Update());
        EXPECT_EQ(f.Param("remote_data_cache_reason"), c.reason + " no asset data");
        EXPECT_EQ(f.statuses, std::vector<ServiceStatus>{ServiceStatus::FAILURE});
        EXPECT_EQ(Fixture::StoredTag(), "");
        EXPECT_EQ(Fixture::StoredCopy(), "");
        EXPECT_FALSE(Fixture::DataExist());
        EXPECT_FALSE(Fixture::Valid());
        EXPECT_EQ(JSONNode::ToText(f.service->GetDataDl()), "{}") << "nothing of a rejected file is kept";
        EXPECT_EQ(f.Data(), "{}");
    }
}

TEST(PelnorRemoteSettings, WithoutASlugOrAServerAddressNoRequestIsSent) {
    {
        Fixture f;
        // Without a slug there is no file name, so the address stays the bare server root that the
        // warning prints, and the run goes straight to the asset.
        SelectApplication("");
        Fixture::Asset().data = R"({"a":{"b":1}})";
        Fixture::Asset().dataDl = R"({"configs":{"a":{"b":1}},"diffs":{}})";
        EXPECT_TRUE(f.Update());
        EXPECT_EQ(f.files.RequestCount(), 0u);
        EXPECT_EQ(f.Param("remote_data_cache_reason"), "incorrect appSlug (url):");
        EXPECT_TRUE(f.Logged("Remote Settings: incorrect url: " + f.files.Root() + ": no data saving",
                             EngineLogType::Warning));
        EXPECT_EQ(f.Flags(), "False True True");
    }
    {
        Fixture f;
        // Selecting no application ends like an empty slug. The asset is empty this time, so the
        // reason gains its second half and the run fails.
        Pelnor::Services::Cirrane::ApplicationSettings::Instance()->selectedApplication.clear();
        EXPECT_FALSE(f.Update());
        EXPECT_EQ(f.files.RequestCount(), 0u);
        EXPECT_EQ(f.Param("remote_data_cache_reason"), "incorrect appSlug (url): no asset data");
    }
    {
        Fixture f;
        Fixture::Asset().serverRoot.clear();  // as shipped
        EXPECT_FALSE(f.Update());
        EXPECT_EQ(f.files.RequestCount(), 0u);
        // The slug is valid here, so the event reports a missing response; the actual cause, an
        // address that is not set, appears in the log.
        EXPECT_EQ(f.Param("remote_data_cache_reason"), "no response from request no asset data");
        EXPECT_TRUE(f.Logged("settings server address is not configured", EngineLogType::Warning));
        EXPECT_EQ(f.statuses, std::vector<ServiceStatus>{ServiceStatus::FAILURE});
    }
}

TEST(PelnorRemoteSettings, ASlugStaysInsideTheFileName) {
    Fixture f;
    // Contains the characters that would change the address. Unescaped, the slashes would add
    // directories, the question mark would start a query and the hash would cut off the rest of
    // the name; encoded, "a/../b" becomes "a%2F..%2Fb" and stays one path segment.
    SelectApplication("a/../b?c=1#d");
    f.Update();
    EXPECT_EQ(f.service->GetUrl(), f.files.Root() + "a%2F..%2Fb%3Fc%3D1%23d_android_prod.json");
    ASSERT_EQ(f.files.RequestCount(), 1u);
    EXPECT_EQ(f.files.Requests()[0].query, "") << "no query reached the server";
}

TEST(PelnorRemoteSettings, TheVersionDiffReplacesTheSectionsItNames) {
    // A diff replaces whole sections and does not merge their keys. In the first case s goes from
    // k 0 and j 2 to k 1 alone, t keeps x 1 because the 1.2.0 diff does not name it, and u is
    // added. The 1.1.0 diff belongs to another version and has no effect.
    const std::string configs = R"("configs":{"s":{"k":0,"j":2},"t":{"x":1}})";
    const struct Case {
        const char* name;
        // Pasted into the body as raw JSON, so it can be an object or, as in the last case, a
        // string holding the text of one, which the service parses again.
        std::string diffs;
        std::string merged;
    } cases[] = {
        {"diff of this version", R"({"1.2.0":{"s":{"k":1},"u":{"y":true}},"1.1.0":{"t":{"x":9}}})",
         R"({"s":{"k":1},"t":{"x":1},"u":{"y":true}})"},
        {"no diff for this version", R"({"1.1.0":{"s":{"k":5}}})", R"({"s":{"k":0,"j":2},"t":{"x":1}})"},
        {"empty diffs", "{}", R"({"s":{"k":0,"j":2},"t":{"x":1}})"},
        {"diffs as the JSON text of an object", R"("{\"1.2.0\":{\"t\":{\"x\":3}}}")",
         R"({"s":{"k":0,"j":2},"t":{"x":3}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.files.Serve("{" + configs + R"(,"diffs":)" + c.diffs + "}", "\"d\"");
        EXPECT_TRUE(f.Update());
        EXPECT_EQ(f.Data(), c.merged);
        // The copy is stored after the merge, so the diff's sections are already in it.
        EXPECT_EQ(Fixture::StoredCopy(), c.merged);
    }
}

TEST(PelnorRemoteSettings, TheValidityComesFromTheAssetsDelayAndUnit) {
    // A delay of 0 with no type gives 24 hours. Type names match by exact case and an unknown one
    // means Days, so 2 "Weeks" become 2 days and 3 "seconds" become 3 days. A negative count is
    // passed through unchanged.
    const struct Case {
        int32_t delay;
        std::string type;
        int32_t count;
        TIME_UNIT unit;
    } cases[] = {
        {0, "", 24, TIME_UNIT::Hours},         {5, "Seconds", 5, TIME_UNIT::Seconds},
        {5, "Minutes", 5, TIME_UNIT::Minutes}, {5, "Hours", 5, TIME_UNIT::Hours},
        {5, "Days", 5, TIME_UNIT::Days},       {2, "Weeks", 2, TIME_UNIT::Days},
        {3, "seconds", 3, TIME_UNIT::Days},    {-3, "Minutes", -3, TIME_UNIT::Minutes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.delay) + " " + c.type);
        Fixture f;
        Platform::ManualClock clock;
        Fixture::Asset().delay = c.delay;
        Fixture::Asset().delayType = c.type;
        EXPECT_EQ(f.service->LoadDelay(), c.count);
        EXPECT_EQ(f.service->LoadDelayType(), c.unit);
        ASSERT_TRUE(f.Update());
        // The enumerators hold milliseconds per unit, so 5 Minutes gives 5 * 60000 = 300000. Both
        // factors are 64-bit because in 32 bits the product would overflow from 25 days on.
        const int64_t span = int64_t{c.count} * static_cast<int64_t>(c.unit);
        EXPECT_EQ(Fixture::Valid(), span > 0);
        // With -3 minutes the copy is expired as soon as it is stored, so there is no end of
        // validity to step up to.
        if (span <= 0) continue;
        clock.AdvanceMs(span - 1);
        EXPECT_TRUE(Fixture::Valid());
        clock.AdvanceMs(1);
        EXPECT_FALSE(Fixture::Valid());
    }
}

TEST(PelnorRemoteSettings, GetValueAndGetValuesWalkTheConfiguration) {
    Fixture f;
    // The shapes matter more than the values: n is a bare number that cannot be walked into, and
    // s/arr/k ends on an array, which GetValues refuses.
    Fixture::Asset().data =
        R"({"s":{"k":3,"arr":{"k":[1,2]},"o":{"deep":{"x":"y"}},"t":"txt"},"n":5,"txt":"{\"k\":4}"})";
    // The sections may be empty, but the file must have them: LoadAsset takes data only together
    // with a well-formed dataDl.
    Fixture::Asset().dataDl = R"({"configs":{},"diffs":{}})";
    // Fills the configuration directly from the asset, so no run and no request are involved.
    ASSERT_NE(f.service->LoadAsset(), nullptr);

    EXPECT_EQ(JSONNode::ToText(f.service->GetValue("n")), "5");
    // Compares pointers, not texts. The caller receives the node inside the configuration, so
    // changing it would change what later readers see.
    EXPECT_EQ(f.service->GetValue("s").get(), f.service->GetData()["s"].Resolve().get())
        << "the member itself";
    EXPECT_EQ(f.service->GetValue("missing"), nullptr);
    EXPECT_TRUE(
        f.Logged("Invalid param in RemoteSettings.GetValue(param): \"missing\"", EngineLogType::Warning));
    EXPECT_EQ(f.service->GetValue(""), nullptr);
    EXPECT_TRUE(f.Logged("Invalid param in RemoteSettings.GetValue(param): \"\"", EngineLogType::Warning));

    // The warning quotes the key at which the walk stopped: s, k, more gets through s and k, finds
    // the number 3 and reports "more". An empty key is treated like a missing one. The array at
    // s/arr/k is found but refused, and that is logged as an Error.
    const struct Case {
        std::vector<std::string> keys;
        std::string value;  // "<none>" for none
        std::string logged;
        EngineLogType type = EngineLogType::Warning;
    } cases[] = {
        {{"s", "k"}, "3", ""},
        {{"s", "o", "deep", "x"}, "y", ""},
        {{"s", "o"}, R"({"deep":{"x":"y"}})", ""},
        {{"s"}, R"({"k":3,"arr":{"k":[1,2]},"o":{"deep":{"x":"y"}},"t":"txt"})", ""},
        {{}, "<none>", "Remote Settings: empty params in RemoteSettings.GetValues(params)"},
        {{"nope", "k"},
         "<none>",
         "Remote Settings: invalid params in RemoteSettings.GetValues(params): \"nope\""},
        {{"s", "zz"},
         "<none>",
         "Remote Settings: invalid params in RemoteSettings.GetValues(params): \"zz\""},
        {{"s", "k", "more"},
         "<none>",
         "Remote Settings: invalid params in RemoteSettings.GetValues(params): \"more\""},
        {{"s", ""}, "<none>", "Remote Settings: invalid params in RemoteSettings.GetValues(params): \"\""},
        {{"s", "arr", "k"}, "<none>", "Remote Settings: invalid json parsing: ", EngineLogType::Error},
        {{"n", "k"}, "<none>", "Remote Settings: invalid params in RemoteSettings.GetValues(params): \"k\""},
    };
    for (const auto& c : cases) {
        std::string path;
        for (const auto& k : c.keys) path += "/" + k;
        SCOPED_TRACE(path);
        // All cases share one fixture, so the log is emptied first; a line left by the previous
        // case could otherwise satisfy this one.
        f.run.log.Take();
        JSONNodePtr value = f.service->GetValues(c.keys);
        EXPECT_EQ(value == nullptr ? "<none>" : JSONNode::ToText(value), c.value);
        EXPECT_TRUE(c.logged.empty() || f.Logged(c.logged, c.type)) << c.logged;
    }
}

TEST(PelnorRemoteSettings, GetDelayReadsTheGameSection) {
    // The delay falls back to 1 when the section, or the key in it, is missing or the section is
    // plain text. A fraction is cut, 2.7 to 2, and a section given as JSON text is parsed, which
    // yields 5. An array as the section also gives 1, but it is the one case that warns.
    const struct Case {
        const char* data;
        int32_t delay;
        bool warns;
    } cases[] = {
        {R"({"shop":{}})", 1, false},
        {R"({"game":{"delay":2.7}})", 2, false},
        {R"({"game":"{\"delay\":5}"})", 5, false},
        {R"({"game":{"speed":3}})", 1, false},
        {R"({"game":"plain text"})", 1, false},
        {R"({"game":[4]})", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Fixture f;
        Fixture::Asset().data = c.data;
        Fixture::Asset().dataDl = R"({"configs":{},"diffs":{}})";
        ASSERT_NE(f.service->LoadAsset(), nullptr);
        // Drops what LoadAsset logged, so that the check below sees the lines of GetDelay alone.
        f.run.log.Take();
        EXPECT_EQ(f.service->GetDelay(), c.delay);
        // Compared with warns in both directions: an unexpected warning fails the case just as a
        // missing one does.
        EXPECT_EQ(
            f.Logged("Remote Settings: invalid param in RemoteSettings.GetValues(\"game\", \"delay\") :",
                     EngineLogType::Warning),
            c.warns);
    }
}

TEST(PelnorRemoteSettings, ReadersWarnWhenThereIsNoConfiguration) {
    Fixture f;
    // SaveDataCache takes any text; its shape is judged only when LoadDataCache reads it back.
    f.service->SaveDataCache("not json at all");
    EXPECT_EQ(f.service->LoadDataCache(), nullptr);
    EXPECT_TRUE(f.Logged("Remote Settings: invalid parsing for complete json when loading from data cache",
                         EngineLogType::Warning));
    f.service->SaveDataCache("[1]");
    EXPECT_EQ(f.service->LoadDataCache(), nullptr);
    EXPECT_EQ(f.service->GetData(), nullptr) << "a stored text that is no object leaves no configuration";
    // Readers have to cope with a null configuration: the two lookups return null and GetDelay
    // returns its default.
    EXPECT_EQ(f.service->GetValue("game"), nullptr);
    EXPECT_EQ(f.service->GetValues({"game"}), nullptr);
    EXPECT_EQ(f.service->GetDelay(), 1);
    EXPECT_TRUE(f.Logged("Remote settings: data is empty", EngineLogType::Warning));
    // A null result from LoadDataCache does not always mean that no configuration is left: an
    // empty object counts as a failed load, yet GetData returns it.
    f.service->SaveDataCache("{}");
    EXPECT_EQ(f.service->LoadDataCache(), nullptr);
    EXPECT_TRUE(
        f.Logged("Remote settings: empty json data from data cache when parsing", EngineLogType::Warning));
    EXPECT_EQ(f.Data(), "{}") << "an empty object is a configuration";
    f.service->SaveDataCache("");
    EXPECT_EQ(f.service->LoadDataCache(), nullptr);
    EXPECT_TRUE(f.Logged("Remote settings: empty json data from data cache", EngineLogType::Warning));
    // Reset leaves an empty object in place, not null.
    f.service->Reset();
    EXPECT_EQ(f.Data(), "{}");
}

// ---- Mends ----------------------------------------------------------------------------------------

TEST(PelnorRemoteSettings, ANotModifiedAnswerWithoutAStoredCopyFetchesTheFileAgain) {
    Fixture f;
    ASSERT_TRUE(f.Update());
    // These texts leave a tag without a usable copy: nothing, an array, and no JSON at all. A 304
    // would then confirm a file the service cannot serve.
    for (const char* lost : {"", "[1]", "not json"}) {
        SCOPED_TRACE(std::string("stored copy: '") + lost + "'");
        f.service->SaveDataCache(lost);
        // Ends the validity but leaves the tag stored, so the run goes to the server and sends it.
        f.service->UpdateDelayToFalse();
        // The server counts across the passes of the loop, so this pass's requests are found from
        // here: the conditional one at before, the repeat at before + 1.
        const size_t before = f.files.RequestCount();
        f.NewService();
        EXPECT_TRUE(f.Update());
        const auto requests = f.files.Requests();
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_EQ(requests[before].Header("If-None-Match"), "W/\"v1\"");
        // The repeat leaves the header out altogether, unlike a first launch, which sends it
        // empty.
        EXPECT_EQ(requests[before + 1].HeaderCount("If-None-Match"), 0u) << "asked without a tag";
        EXPECT_EQ(f.Flags(), "True False True");
        EXPECT_EQ(f.Param("remote_same_file_to_dl"), "False");
        EXPECT_EQ(Fixture::StoredCopy(), R"({"game":{"delay":2,"n":1},"shop":{"price":1}})");
        EXPECT_EQ(Fixture::StoredTag(), "W/\"v1\"");
    }
    // A server that answers 304 to everything gives no usable answer.
    f.service->SaveDataCache("");
    f.service->UpdateDelayToFalse();
    // Now even the request without a tag is answered 304, and the run has to end as a failure
    // instead of asking on and on.
    f.files.AlwaysNotModified();
    f.NewService();
    EXPECT_FALSE(f.Update());
    EXPECT_EQ(f.Param("remote_data_cache_reason"), "no response from request no asset data");
    EXPECT_EQ(Fixture::StoredTag(), "") << "the tag of the lost copy is forgotten";
}

TEST(PelnorRemoteSettings, TheStoredTagGoesOutWithoutLineBreaks) {
    Fixture f;
    ASSERT_TRUE(f.Update());
    // Written straight into the store, so the breaks are there when the service reads the tag
    // back. Sent unchanged, they would end the header and begin another.
    DataCache::SetString(PelnorRemoteSettings::REMOTE_SETTINGS_ETAG, "\"v1\"\r\nX-Injected: 1\n");
    f.service->UpdateDelayToFalse();
    f.NewService();
    f.Update();
    const auto requests = f.files.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Just the line breaks are dropped; the remaining text travels as one header value.
    EXPECT_EQ(requests[1].Header("If-None-Match"), "\"v1\"X-Injected: 1");
    EXPECT_EQ(requests[1].HeaderCount("X-Injected"), 0u);
}

TEST(PelnorRemoteSettings, AStalledServerIsGivenUpAfterTheTimeOut) {
    Fixture f;
    // Takes the request and then keeps the connection open without an answer, so the service's own
    // limit has to end the run.
    RawServer stalled([](RawServer::Peer& peer) {
        peer.ReadRequest();
        peer.Hold(20000);
    });
    Fixture::Asset().serverRoot = stalled.Url("/");
    // The times must keep their order: 1 second for the request, 8 for the test's wait, 20 for the
    // held connection. With a shorter hold, a connection closed by the peer could pass for a
    // time-out.
    Fixture::Asset().requestTimeoutSeconds = 1;
    Platform::Task<bool> run = f.service->UpdateCache();
    ASSERT_TRUE(f.Settle(run, 8000)) << "the run waited on the stalled server";
    EXPECT_FALSE(run.Result());
    EXPECT_EQ(f.statuses, std::vector<ServiceStatus>{ServiceStatus::FAILURE});
    EXPECT_EQ(f.Param("remote_data_cache_reason"), "no response from request no asset data");
}

TEST(PelnorRemoteSettings, RunsStartedTogetherRunOneAfterTheOther) {
    Fixture f;
    ASSERT_TRUE(f.Update());
    // Keeps the first request in flight while the second run is started; with instant answers an
    // overlap might not show.
    f.files.SetDelay(300);
    f.service->UpdateDelayToFalse();
    f.files.Serve(File(2), "\"v2\"");
    Platform::Task<bool> first = f.service->UpdateCache();
    Platform::Task<bool> second = f.service->UpdateCache();
    // Waiting for the second run is enough, because the first must have completed before it could
    // start.
    ASSERT_TRUE(f.Settle(second));
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.Result());
    EXPECT_TRUE(second.Result());
    EXPECT_EQ(f.files.RequestCount(), 2u) << "the second run found the first one's fresh copy valid";
    EXPECT_EQ(f.Param("remote_time"), "valid_time");
    // One status from the initial update and one from each of the two runs: a run that had to wait
    // and then sent nothing still reports.
    EXPECT_EQ(f.statuses, (std::vector<ServiceStatus>{ServiceStatus::SUCCESS, ServiceStatus::SUCCESS,
                                                      ServiceStatus::SUCCESS}));

    // A forced download started during a run resets the entries only once that run has stored
    // its file, and never has its request in flight beside it.
    f.service->UpdateDelayToFalse();
    f.files.Serve(File(3), "\"v3\"");
    Platform::Task<bool> run = f.service->UpdateCache();
    Platform::Task<void> forced = f.service->ForceNewDl();
    ASSERT_TRUE(f.Settle(forced));
    const auto requests = f.files.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // Proves the order: the ordinary run still had the tag of version 2 to send, and the forced
    // download cleared it only afterwards, so its own request carries an empty one. Clearing at
    // the call would have emptied both.
    EXPECT_EQ(requests[2].Header("If-None-Match"), "\"v2\"");
    EXPECT_EQ(requests[3].Header("If-None-Match"), "");
    EXPECT_EQ(f.files.MaxInFlight(), 1);
    EXPECT_EQ(Fixture::StoredTag(), "\"v3\"");
    EXPECT_EQ(Fixture::StoredCopy(), R"({"game":{"delay":2,"n":3},"shop":{"price":3}})");
}

TEST(PelnorRemoteSettings, ARunQueuedForAServiceThatIsGoneNeverHoldsTheNextServiceBack) {
    Fixture f;
    f.files.SetDelay(300);
    Platform::Task<bool> first = f.service->UpdateCache();
    // A second service beside the fixture's. Runs queue across instances, so this one's has to
    // wait although its own service is idle.
    auto gone = std::make_unique<PelnorRemoteSettings>();
    Platform::Task<bool> queued = gone->UpdateCache();  // waits for the first run
    // Destroyed while its run is still waiting. The task must nevertheless complete, with false,
    // or those queued behind it would never get their turn.
    gone.reset();
    ASSERT_TRUE(f.Settle(queued));
    EXPECT_FALSE(queued.Result());

    f.files.SetDelay(0);
    f.NewService();
    EXPECT_EQ(f.service->Init(), ServiceStatus::IN_PROGRESS);
    // Waits for the status because Init hands out no task to wait on.
    ASSERT_TRUE(RunFramesUntil(
        f.host(), [&] { return !f.statuses.empty(); }, 5000))
        << "the next service waited for a run that never ends";
    EXPECT_EQ(f.statuses, std::vector<ServiceStatus>{ServiceStatus::SUCCESS});
    EXPECT_TRUE(first.IsCompleted());
}

TEST(PelnorRemoteSettings, AnEarlierFailureReasonNeverTravelsInALaterSuccess) {
    Fixture f;
    Fixture::Asset().data = R"({"a":{"b":1}})";
    Fixture::Asset().dataDl = R"({"configs":{"a":{"b":1}},"diffs":{}})";
    f.files.Fail(ScriptedAnswer::Status(500));
    ASSERT_TRUE(f.Update());
    EXPECT_EQ(f.Param("remote_data_cache_reason"), "no response from request");
    f.files.Serve(File(1), "\"v1\"");
    // The same service runs again, so a reason kept from the failed download would still be there
    // to report. The asset fallback stored no copy, so this run does ask the server.
    ASSERT_TRUE(f.Update());
    EXPECT_EQ(f.Flags(), "True False True");
    EXPECT_EQ(f.Param("remote_data_cache_reason"), "");
}

TEST(PelnorRemoteSettings, ABadAssetFileLeavesNoHalfOfTheAssetBehind) {
    Fixture f;
    Fixture::Asset().data = R"({"fallback":{"x":1}})";
    // Valid JSON but not an object, which makes the whole asset unusable even though data could be
    // read on its own.
    Fixture::Asset().dataDl = "[1,2]";
    f.files.Fail(ScriptedAnswer::Dropped());
    EXPECT_FALSE(f.Update());
    EXPECT_EQ(f.Flags(), "False False False");
    EXPECT_TRUE(f.Logged("Remote Settings: Failed to load asset. Invalid parsing for complete json. ",
                         EngineLogType::Warning));
    EXPECT_EQ(f.Data(), "{}") << "the asset's configuration was not taken without its file";
    EXPECT_EQ(f.service->GetValue("fallback"), nullptr);
}

// ---- In the registry ------------------------------------------------------------------------------

TEST(PelnorRemoteSettings, StartedByTheServicesManagerAndReadThroughItsSeams) {
    using namespace Pelnor::ServicesManager;
    TestHost host;
    LogCapture log;
    // The events outlive a single test, so they are cleared before the start and again at the end
    // to keep subscribers from carrying over.
    ServicesManagerEvents::ResetForTests();
    SettingsServer files;
    files.Serve(File(4), "\"v4\"");
    SelectApplication(kSlug);
    // Set before the services start, because starting them already triggers the first fetch.
    RemoteSettingsAsset::Instance()->serverRoot = files.Root();
    auto& manager = StartServices(host, {kServiceName, kHubName});
    EXPECT_EQ(manager.GetServiceStatus<PelnorRemoteSettings>(), ServiceStatus::SUCCESS);
    auto* remote = manager.GetService<PelnorRemoteSettings>();
    ASSERT_NE(remote, nullptr);
    using Pelnor::Services::ExternalServices::Analytics::AnalyticsLinks;
    // Read through the analytics link and not through the service pointer, which shows that the
    // two are connected; an unknown key gives null there as well.
    EXPECT_EQ(JSONNode::ToText(AnalyticsLinks::Current().RemoteSettingsValue("shop")), R"({"price":4})");
    EXPECT_EQ(AnalyticsLinks::Current().RemoteSettingsValue("conversion_value"), nullptr);
    ServicesManagerEvents::ResetForTests();
}

TEST(PelnorRemoteSettings, TheShippedAssetConfiguresNoServer) {
    TestHost host;
    // Points at the source tree so that the shipped asset is read, not one prepared by a test.
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    RemoteSettingsAsset* asset = RemoteSettingsAsset::Instance();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->resourcePath(), "RemoteSettingsAsset");
    // With an empty address an update sends no request, and a delay of 0 selects the 24 hour
    // default.
    EXPECT_EQ(asset->serverRoot, "");
    EXPECT_EQ(asset->delay, 0);
    EXPECT_GT(asset->RequestTimeoutMs(), 0);
}
