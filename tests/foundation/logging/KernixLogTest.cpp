/*
 * Checks which lines the static logger prints, and in what form, as the switches of a tag asset
 * change. The fixture hands the logger a new asset and records the engine log through LogCapture;
 * a test then sets switches, makes a log call and compares the captured text and kind. Later tests
 * take the injected asset away, so the logger has to get one through Resources. The logger reaches
 * its asset through static state, so the fixture sets it before a test and clears it afterwards.
 * Static assertions at the end pin the argument types that the switch functions accept.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "foundation/logging/ConsoleTagEnablerObject.h"
#include "foundation/logging/KernixLog.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using Pelnor::Services::UI::ZenthicConsole::ConsoleTagEnablerObject;
using KLog = Pelnor::Services::UI::ZenthicConsole::KernixLog;
using LogSource = KLog::LogSource;
using Engine::EngineLogType;
using Lines = std::vector<LogCapture::Line>;

namespace {

// A fresh tag asset (every source off, custom tags on) in place of the shipped one.
struct KernixLog : ::testing::Test {
    TestHost host;
    // Member order matters: host is built before the asset is created, and log is destroyed first,
    // so its listener is removed while the host still stands.
    ConsoleTagEnablerObject& tags = *Engine::Resources::CreateInstance<ConsoleTagEnablerObject>();
    LogCapture log;
    void SetUp() override { KLog::SetConsoleTagEnablerObject(&tags); }
    // Runs before the fixture's members are destroyed, so the logger's static pointer is cleared
    // while the asset and its host still exist.
    void TearDown() override { KLog::SetConsoleTagEnablerObject(nullptr); }
    void Reset() {
        // An empty optional is the state of an asset whose list was never built, which differs
        // from a list with every entry off.
        tags.TagsEnabled.reset();
        tags.CustomTagsEnabled = true;
    }
    // The path includes the extension, while Resources::Load takes it without one. The temporary
    // stream closes at the end of its statement, so the text is on disk before a load follows.
    void WriteResource(const std::string& path, const std::string& text) {
        auto file = host.TempDir() / "resources" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

TEST_F(KernixLog, WhatEachFormPrintsUnderTheSwitches) {
    struct Case {
        const char* name;
        std::function<void(ConsoleTagEnablerObject&)> switches;
        std::function<void()> call;
        Lines expected;
    };
    auto none = [](ConsoleTagEnablerObject&) {};
    auto kernixOn = [](ConsoleTagEnablerObject& t) { t.EnableTag(LogSource::Kernix, true); };
    auto customOff = [](ConsoleTagEnablerObject& t) {
        t.CreateDictionary();
        t.CustomTagsEnabled = false;
    };
    // Each expected list is the complete output, so {} means that nothing was printed. Errors and
    // warnings with a source or custom tag keep their kind whatever the switches say, while
    // untagged ones follow the Kernix switch and come out as Log. Extras are joined with spaces:
    // Log(7, 1, 2) gives "[kernix]: 7 1 2". A source is lower case as a prefix but keeps its name
    // as an extra, so GDPR stays GDPR.
    const std::vector<Case> cases = {
        {"untagged error is an info line, off by default", none, [] { KLog::LogError("boom"); }, {}},
        {"untagged warning too", none, [] { KLog::LogWarning("careful"); }, {}},
        {"untagged exception too", none, [] { KLog::LogError(std::runtime_error("bad")); }, {}},
        {"source error always prints",
         none,
         [] { KLog::LogError(LogSource::Shop, "boom"); },
         {{"[shop]: boom", EngineLogType::Error}}},
        {"source warning always prints",
         none,
         [] { KLog::LogWarning(LogSource::Web, "slow"); },
         {{"[web]: slow", EngineLogType::Warning}}},
        {"custom-tag error always prints",
         customOff,
         [] { KLog::LogError("net", "down"); },
         {{"[net]: down", EngineLogType::Error}}},
        {"source info is off by default", none, [] { KLog::Log(LogSource::Ads, "a"); }, {}},
        {"message with extras under Kernix",
         kernixOn,
         [] { KLog::Log(LogSource::Kernix, "x", 1, 2); },
         {{"[kernix]: x 1 2", EngineLogType::Log}}},
        {"untagged non-text message with extras",
         kernixOn,
         [] { KLog::Log(7, 1, 2); },
         {{"[kernix]: 7 1 2", EngineLogType::Log}}},
        {"untagged warning under Kernix is info",
         kernixOn,
         [] { KLog::LogWarning("careful"); },
         {{"[kernix]: careful", EngineLogType::Log}}},
        {"untagged exception prints its message alone",
         kernixOn,
         [] { KLog::LogError(std::runtime_error("bad")); },
         {{"[kernix]: bad", EngineLogType::Log}}},
        {"custom tag on", none, [] { KLog::Log("net", "up"); }, {{"[net]: up", EngineLogType::Log}}},
        {"custom tag off", customOff, [] { KLog::Log("net", "up"); }, {}},
        {"empty custom tag is untagged (off)", none, [] { KLog::Log("", "up"); }, {}},
        {"empty custom tag is untagged (on)",
         kernixOn,
         [] { KLog::Log(std::string(), "up"); },
         {{"[kernix]: up", EngineLogType::Log}}},
        {"all tags on",
         [](ConsoleTagEnablerObject& t) { t.SetAllTags(true); },
         [] { KLog::Log(LogSource::Ads, "a"); },
         {{"[ads]: a", EngineLogType::Log}}},
        {"text forms of extras",
         kernixOn,
         [] { KLog::Log(LogSource::Kernix, "v", true, 0.1f, 0.25, LogSource::GDPR); },
         {{"[kernix]: v True 0.1 0.25 GDPR", EngineLogType::Log}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one asset, so the switches of the row before must be undone first.
        Reset();
        c.switches(tags);
        // Drops whatever was logged while the switches were set, so the comparison sees the lines
        // of the call alone.
        log.Take();
        c.call();
        EXPECT_EQ(log.Take(), c.expected);
    }
}

TEST_F(KernixLog, AFreshAssetBuildsItsSwitchListOnFirstUse) {
    EXPECT_FALSE(tags.TagsEnabled.has_value());
    // The second argument overrides the switch: the answer is true although the list built by this
    // same call holds Web as off. The call with false at the end of the test gets the switch's own
    // value.
    EXPECT_TRUE(KLog::CheckIfTagIsEnabled(LogSource::Web, true));
    ASSERT_TRUE(tags.TagsEnabled.has_value());
    // Stops the test on a wrong size, so the loop below cannot index past the end of a short list.
    ASSERT_EQ(tags.TagsEnabled->size(), static_cast<size_t>(KLog::LogSourceCount));
    for (int32_t i = 0; i < KLog::LogSourceCount; ++i) {
        EXPECT_EQ((*tags.TagsEnabled)[i].source, static_cast<LogSource>(i)) << "in value order";
        EXPECT_FALSE((*tags.TagsEnabled)[i].enabled);
    }
    EXPECT_FALSE(KLog::CheckIfTagIsEnabled(LogSource::Web, false));
}

TEST_F(KernixLog, MissingEntriesCountAsOffAndGetTagsKeepsTheLastEntryPerSource) {
    // A list that exists, even an incomplete one, is taken as it is. Shop therefore stays missing
    // after the lookups below instead of being filled in.
    tags.TagsEnabled.emplace();
    tags.TagsEnabled->push_back({LogSource::Web, true});
    tags.TagsEnabled->push_back({LogSource::Ads, true});
    tags.TagsEnabled->push_back({LogSource::Web, false});
    EXPECT_TRUE(tags.IsTagEnabled(LogSource::Web)) << "the first entry is the one read";
    EXPECT_FALSE(tags.IsTagEnabled(LogSource::Shop));
    EXPECT_EQ(tags.GetTag(LogSource::Shop), nullptr);

    auto map = tags.GetTags();
    // Three entries become two keys. Web keeps the position of its first entry but the value of
    // its last, so the map says false where IsTagEnabled says true.
    ASSERT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.Keys()[0], LogSource::Web);
    EXPECT_FALSE(map.At(LogSource::Web));
    EXPECT_TRUE(map.At(LogSource::Ads));

    tags.SetTag(LogSource::Shop, true);
    EXPECT_EQ(tags.TagsEnabled->back().source, LogSource::Shop) << "a new source is appended";
    // Set to the opposite of what SetAllTags is given, so that a change to the custom switch would
    // show.
    tags.CustomTagsEnabled = false;
    tags.SetAllTags(true);
    EXPECT_FALSE(tags.CustomTagsEnabled) << "SetAllTags leaves the custom switch";
}

TEST_F(KernixLog, TheSwitchesComeFromTheShippedAssetOrAFreshOne) {
    // With the injected asset gone and no file written, the logger falls back to a fresh asset:
    // Kernix is off, so the untagged error is dropped, while the custom tag prints.
    KLog::SetConsoleTagEnablerObject(nullptr);
    KLog::LogError("no asset shipped");
    KLog::Log("net", "custom tags are on");
    EXPECT_EQ(log.Take(), (Lines{{"[net]: custom tags are on", EngineLogType::Log}}));
    ConsoleTagEnablerObject* fresh = KLog::consoleTagEnablerObject();
    EXPECT_EQ(KLog::consoleTagEnablerObject(), fresh) << "made once";

    WriteResource(
        "Console/ConsoleTagEnablerObject.json",
        R"({"TagsEnabled": [{"source": "Kernix", "enabled": true}, {"source": "Web", "enabled": false}],
                      "CustomTagsEnabled": false})");
    // The fresh asset made above is reused from call to call, so it has to be dropped before the
    // file can take its place.
    Engine::Resources::UnloadAll();  // a new run: the asset is read at the first line
    KLog::LogError("untagged");
    KLog::Log("net", "custom");
    KLog::Log(LogSource::Web, "web");
    // One of three calls prints: Kernix is on in the file, while custom tags and Web are off.
    EXPECT_EQ(log.Take(), (Lines{{"[kernix]: untagged", EngineLogType::Log}}));
    EXPECT_EQ(KLog::consoleTagEnablerObject()->resourcePath(), "Console/ConsoleTagEnablerObject");
}

TEST_F(KernixLog, TheShippedAssetReadsCleanly) {
    // Reads the settings from the source tree instead of the host's temporary folder.
    Engine::Resources::SetRoot(std::filesystem::path(DUEL_SOURCE_DIR) / "resources");
    auto* shipped = Engine::Resources::Load<ConsoleTagEnablerObject>("Console/ConsoleTagEnablerObject");
    ASSERT_NE(shipped, nullptr);
    EXPECT_FALSE(log.Contains("Resources:", EngineLogType::Error));
    ASSERT_TRUE(shipped->TagsEnabled.has_value());
    // GetTags merges repeated sources, so a duplicate entry cannot make up for a missing one in
    // this count.
    EXPECT_EQ(shipped->GetTags().Count(), static_cast<size_t>(KLog::LogSourceCount))
        << "one switch per source";
    Engine::Resources::SetRoot(host.TempDir() / "resources");
}

// Bool switches take a bool only, and a source is never text.
template <class T>
concept SetTagAccepts = requires(ConsoleTagEnablerObject& o, T v) {
    o.SetTag(LogSource::Ads, v);
};
template <class T>
concept CheckAccepts = requires(T v) {
    KLog::CheckIfTagIsEnabled(LogSource::Ads, v);
};
// Both const char* and int convert to bool implicitly, so the negative checks hold only while the
// functions refuse such conversions. Otherwise SetTag(LogSource::Ads, "off") would compile and
// turn the tag on, because a non-null pointer converts to true.
static_assert(SetTagAccepts<bool>);
static_assert(!SetTagAccepts<const char*>);
static_assert(!SetTagAccepts<int>);
static_assert(CheckAccepts<bool>);
static_assert(!CheckAccepts<const char*>);

}  // namespace
