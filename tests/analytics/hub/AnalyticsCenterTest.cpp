/*
 * Drives an AnalyticsCenter through HubFixture and checks what reaches the recorders, the log and
 * the preference store. A sent event has its key harmonised and counted and its parameters
 * completed, then goes to each named provider, waiting there while that provider is not ready.
 * Tests steer this with the recorder flags and move waiting work on with host.Advance or
 * RunFrames. Init itself gives a recorder consent and a user property, so tests that compare
 * properties either clear them first or expect "is Pelnorer=False".
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "analytics/hub/AnalyticsCenter.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"
#include "tests/analytics/AnalyticsFixture.h"

using namespace AnalyticsTest;
using Engine::EngineLogType;
using Keys = std::vector<std::string>;
using Platform::Value;

namespace {

// Each case sends one parameter map and compares the received keys in exact order, so it pins both
// the renaming and the sequence in which the hub removes and adds entries.
TEST(AnalyticsCenter, NormalisationMovesReservedNamesAndAddsTheHubsKeys) {
    struct Case {
        const char* name;
        AnalyticsParameters in;
        Keys keys;  // what the provider receives, "id" last
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Case> cases;
    // "Menu" harmonises to "menu", a name the hub needs for the last opened menu. The caller's
    // "shop" therefore moves to "custom menu", and "menu" carries "home".
    cases.push_back({"a caller's Menu",
                     {{"Menu", Value::From("shop")}, {"score", Value::From(3)}},
                     {"custom menu", "score", "occurence", "menu", "id"},
                     {{"custom menu", "shop"}, {"score", "3"}, {"occurence", "1"}, {"menu", "home"}}});
    cases.push_back({"a harmonised key that is not reserved",
                     {{"Level_Up", Value::From(2)}},
                     {"occurence", "level up", "menu", "id"},  // a freed slot is reused first
                     {{"level up", "2"}}});
    // The hub writes its own "id", so the caller's is kept as "custom id". The device id is not
    // moved aside; it only has its underscores turned into spaces.
    cases.push_back({"a caller's id and device id",
                     {{"id", Value::From("mine")}, {"pelnor_device_id", Value::From("dev")}},
                     {"pelnor device id", "occurence", "custom id", "menu", "id"},
                     {{"custom id", "mine"}, {"pelnor device id", "dev"}}});
    // An entry with a null value is left out altogether, and "occurence" takes the slot it frees.
    cases.push_back({"a null value",
                     {{"gone", Value()}, {"kept", Value::From(true)}},
                     {"occurence", "kept", "menu", "id"},
                     {{"kept", "True"}}});
    for (auto& c : cases) {
        // A new fixture for each case starts from an empty preference store, so every "occurence"
        // is 1.
        HubFixture f;
        f.hub.lastOpenedMenuName = "home";
        f.hub.SendEvent("tap " + std::string(c.name), {"RecA"}, 1, c.in);
        ASSERT_EQ(f.a->events.size(), 1u) << c.name;
        EXPECT_EQ(f.a->Keys(0), c.keys) << c.name;
        for (const auto& [key, text] : c.values) EXPECT_EQ(f.a->Text(0, key), text) << c.name << ": " << key;
        // The id differs on each send, so only its shape can be checked: digits, an underscore and
        // 32 hexadecimal digits.
        EXPECT_TRUE(std::regex_match(f.a->Text(0, "id"), std::regex("[0-9]+_[0-9a-f]{32}")))
            << f.a->Text(0, "id");
        // This holds because the map is passed by reference and the loop takes each case by
        // non-const reference; a caller that reuses a map finds the hub's keys in it.
        EXPECT_EQ(c.in.Find("id")->UnboxString(), f.a->Text(0, "id"))
            << "the caller's map is changed in place";
    }
}

TEST(AnalyticsCenter, ModeAndLevelJoinFromLevelZero) {
    HubFixture f;
    f.hub.lastModeNameStarted = "NORMAL";
    // Level 0 counts as a started level and is sent as "0". With -1 and an empty mode name, the
    // second event has neither key.
    f.hub.lastLevelStarted = 0;
    f.hub.SendEvent("start game", {"RecA"}, 1);
    f.hub.lastLevelStarted = -1;
    f.hub.lastModeNameStarted.clear();
    f.hub.SendEvent("start game", {"RecA"}, 1);
    EXPECT_EQ(f.a->Keys(0), (Keys{"occurence", "mode", "level", "id"}));
    EXPECT_EQ(f.a->Text(0, "level"), "0");
    EXPECT_EQ(f.a->Keys(1), (Keys{"occurence", "id"}));
}

// The counter is stored under the harmonised key. "Start_Game" and "start game" both use
// "event_occurence_start game", so they are numbered 1 and 2.
TEST(AnalyticsCenter, TwoSpellingsShareOneCounterKeptInThePreferenceStore) {
    HubFixture f;
    f.hub.SendEvent("Start_Game", {"RecA"}, 1);
    f.hub.SendEvent("start game", {"RecA"}, 1);
    ASSERT_EQ(f.a->events.size(), 2u);
    EXPECT_EQ(f.a->events[0].key, "start game");
    EXPECT_EQ(f.a->Text(0, "occurence"), "1");
    EXPECT_EQ(f.a->Text(1, "occurence"), "2");
    EXPECT_EQ(Engine::Prefs::GetInt("event_occurence_start game"), 2);
}

TEST(AnalyticsCenter, SixtyFiveKeysAreRefusedBeforeAnyChange) {
    HubFixture f;
    AnalyticsParameters many;
    for (int i = 0; i < 65; ++i) many.Add("Key_" + std::to_string(i), Value::From(i));
    // The copy is what proves the refusal came first: the map must equal it, with its keys in the
    // same order, and no counter may have been written.
    const AnalyticsParameters before = many;
    EXPECT_THROW(f.hub.SendEvent("big", {"RecA"}, 1, many), Platform::ArgumentException);
    EXPECT_TRUE(many == before);
    EXPECT_EQ(many.Keys(), before.Keys());
    EXPECT_FALSE(Engine::Prefs::HasKey("event_occurence_big"));
    EXPECT_TRUE(f.a->events.empty());

    // The limit applies to what the caller hands in: 64 entries pass although the hub then adds
    // "occurence" and "id".
    many.Remove("Key_64");
    f.hub.SendEvent("big", {"RecA"}, 1, many);
    EXPECT_EQ(f.a->events.size(), 1u) << "64 is the limit";
}

TEST(AnalyticsCenter, EachProviderGetsItsOwnMapWithTheSameId) {
    HubFixture f;
    // RecA writes into its map after recording it. If the hub shared one map, the mark would turn
    // up in RecB's event or in the caller's parameters.
    f.a->scribbles = true;
    AnalyticsParameters p{{"score", Value::From(1.5f)}};
    f.hub.SendEvent("end", f.both, 2.5f, p);
    ASSERT_EQ(f.a->events.size(), 1u) << "ready providers get the event before SendEvent returns";
    ASSERT_EQ(f.b->events.size(), 1u);
    EXPECT_FALSE(f.b->events[0].parameters.ContainsKey("scribbled by RecA"))
        << "a provider writes its own copy";
    EXPECT_FALSE(p.ContainsKey("scribbled by RecA"));
    // Equal because each recorder stores its copy before any scribbling, so both show the map as
    // it was delivered.
    EXPECT_TRUE(f.a->events[0].parameters == f.b->events[0].parameters);
    EXPECT_EQ(f.a->Text(0, "id"), f.b->Text(0, "id"));
    EXPECT_EQ(f.a->events[0].value, 2.5f);
}

// A provider that sends an event of its own while it is handed one.
class Resender : public Recorder {
public:
    Resender(AnalyticsCenter& center) : Recorder("RecA"), hub(center) {}
    void SendEvent(const std::string& key, float value, AnalyticsParameters& parameters) override {
        // Snapshot taken before the nested send. Comparing it afterwards reveals a hub that builds
        // the inner event in the map it has lent out for the outer one.
        const AnalyticsParameters before = parameters;
        // Only "outer" triggers a nested send; without that test the inner event would send
        // another, without end.
        if (key == "outer") hub.SendEvent("inner", {"RecA"}, 1, {{"depth", Value::From(2)}});
        keptItsMap = keptItsMap && before == parameters;
        // Recorded after the nested send, which is why the inner event comes first in the list.
        Recorder::SendEvent(key, value, parameters);
    }
    AnalyticsCenter& hub;
    bool keptItsMap = true;
};

TEST(AnalyticsCenter, AnEventSentFromInsideAProviderLeavesItsMapAlone) {
    // Init has to wait until the factory is replaced, or the hub would be running with plain
    // recorders.
    HubFixture f(false);
    f.hub.SetProviderFactories({[&f] { return std::make_unique<Resender>(f.hub); }});
    f.Init();
    auto* resender = dynamic_cast<Resender*>(f.hub.GetProvider("RecA"));
    ASSERT_NE(resender, nullptr);
    // The second round also catches a map that the hub keeps from the first and uses again.
    for (int i = 0; i < 2; ++i) {
        f.hub.SendEvent("outer", {"RecA"}, 1, {{"depth", Value::From(1)}, {"side", Value::From("left")}});
        EXPECT_TRUE(resender->keptItsMap) << "event " << i;
    }
    // Two rounds of one outer and one inner event each.
    ASSERT_EQ(resender->events.size(), 4u);
    EXPECT_EQ(resender->events[0].key, "inner");
    EXPECT_EQ(resender->Text(0, "depth"), "2");
    // "side" belongs to the outer event alone; its absence shows that the inner map did not
    // inherit entries.
    EXPECT_EQ(resender->Text(0, "side"), "<absent>");
    EXPECT_EQ(resender->events[1].key, "outer");
    EXPECT_EQ(resender->Text(1, "depth"), "1");
    EXPECT_EQ(resender->Text(1, "side"), "left");
    EXPECT_NE(resender->Text(1, "id"), resender->Text(0, "id"));
}

TEST(AnalyticsCenter, AnEmptyProviderListStillCountsAndWarnsTwice) {
    HubFixture f;
    // Drops the lines written during Init, since the log is compared as a whole below.
    f.log.Take();
    f.hub.SendEvent("lonely", {}, 1);
    auto lines = f.log.Take();
    // The counter rises even though nothing is delivered, so a gap in the received numbers can
    // mean an event sent to nobody.
    EXPECT_EQ(Engine::Prefs::GetInt("event_occurence_lonely"), 1);
    EXPECT_EQ(
        lines,
        (std::vector<LogCapture::Line>{
            {"[analytics]: No providers defined for event with key 'lonely', not sending anything!",
             EngineLogType::Warning},
            {"[kernix]: Event lonely couldn't be sent because no provider was given.", EngineLogType::Log}}));
    f.hub.SendEvent("unknown name", {"Nobody"}, 1);
    EXPECT_TRUE(f.log.Take().empty()) << "names without a provider are skipped silently";
}

TEST(AnalyticsCenter, ALateProviderGetsWhatWaitedInSendingOrder) {
    HubFixture f;
    f.a->ready = false;
    for (const char* key : {"one", "two", "three"}) f.hub.SendEvent(key, f.both, 1);
    EXPECT_TRUE(f.a->events.empty());
    EXPECT_EQ(f.b->events.size(), 3u) << "a waiting provider holds up nobody else";
    // Time passing is not enough: waiting events stay put as long as the provider reports that it
    // is not ready.
    f.host.Advance(0.2);
    EXPECT_TRUE(f.a->events.empty());
    f.a->ready = true;
    // RecA is ready now, yet the event is not handed over ahead of the line, as that would break
    // the sending order.
    f.hub.SendEvent("four", {"RecA"}, 1);  // behind the three that wait
    f.host.Advance(0.2);
    ASSERT_EQ(f.a->events.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.a->events[i].key, (Keys{"one", "two", "three", "four"})[i]);
    // The id was fixed when the event was sent, not when it was delivered, so the late copy
    // matches the one RecB got at once.
    EXPECT_EQ(f.a->Text(0, "id"), f.b->Text(0, "id"));
}

TEST(AnalyticsCenter, EventsBeforeInitWaitForIt) {
    HubFixture f(false);
    // Both calls come before any provider exists. The half second that passes before Init must not
    // lose them.
    f.hub.SendEvent("early", {"RecA"}, 1);
    f.hub.SetUserProperty("early property", 3, {"RecA"});
    f.host.Advance(0.5);
    f.Init();
    ASSERT_EQ(f.a->events.size(), 1u);
    EXPECT_EQ(f.a->events[0].key, "early");
    EXPECT_EQ(f.a->Text(0, "occurence"), "1") << "counted when sent";
    // The waiting property is delivered ahead of the one that Init sets.
    EXPECT_EQ(f.a->properties, (Keys{"early property=3", "is Pelnorer=False"}));
    EXPECT_EQ(f.a->consents, std::vector<bool>{true});
    EXPECT_EQ(f.a->inits, 1);
}

// With MaxWaiting + 5 events sent, e0 to e4 are dropped, the line starts at e5 and its last entry
// is numbered MaxWaiting + 4.
TEST(AnalyticsCenter, AFullQueueDropsTheOldestAndSaysHowMany) {
    HubFixture f;
    f.a->ready = false;
    const size_t over = 5;
    for (size_t i = 0; i < AnalyticsCenter::MaxWaiting + over; ++i)
        f.hub.SendEvent("e" + std::to_string(i), {"RecA"}, 1);
    // Emptied after the overflow, so the warning counted below must come at delivery: one line
    // with the total of 5, not one per dropped event.
    f.log.Take();
    f.a->ready = true;
    f.host.Advance(0.2);
    ASSERT_EQ(f.a->events.size(), AnalyticsCenter::MaxWaiting);
    EXPECT_EQ(f.a->events.front().key, "e5");
    EXPECT_EQ(f.a->events.back().key, "e" + std::to_string(AnalyticsCenter::MaxWaiting + over - 1));
    EXPECT_EQ(
        f.Lines("5 analytics items waiting for the provider 'RecA' were dropped", EngineLogType::Warning),
        1u);
    f.host.Advance(0.5);
    EXPECT_EQ(f.Lines("dropped", EngineLogType::Warning), 0u) << "one warning per burst";
}

// An exception from one provider ends neither the send nor the other deliveries; it becomes an
// error line naming the provider and the event.
TEST(AnalyticsCenter, AThrowingProviderIsLoggedAndTheOthersStillReceive) {
    HubFixture f;
    f.a->throws = true;
    f.hub.SendEvent("boom", f.both, 1);
    f.hub.SendEvent("after", f.both, 1);
    EXPECT_EQ(f.b->events.size(), 2u);
    EXPECT_EQ(f.Lines("The provider 'RecA' failed on 'boom'", EngineLogType::Error), 1u);
    f.a->throws = false;
    f.hub.SendEvent("later", {"RecA"}, 1);
    // One event, not three: the provider is still used after its failures, but "boom" and "after"
    // are not sent to it again.
    EXPECT_EQ(f.a->events.size(), 1u);
}

TEST(AnalyticsCenter, ParameterTextsAreInvariantWhateverTheCulture) {
    // German writes a decimal comma, so any text made by the current culture would read "0,5".
    Platform::ScopedCulture german(Platform::Culture::Named("de-DE"));
    EXPECT_EQ(ParameterText(Value::From(0.5f)), "0.5");
    EXPECT_EQ(ParameterText(Value::From(1234.25)), "1234.25");
    EXPECT_EQ(ParameterText(Value::From(true)), "True");
    EXPECT_EQ(ParameterText(Value::From(false)), "False");
    EXPECT_EQ(ParameterText(Value::From(-7)), "-7");
    EXPECT_EQ(ParameterText(Value()), "");
}

TEST(AnalyticsCenter, UserPropertiesWithoutProvidersGoToTheGamePlayList) {
    HubFixture f;
    // Clears what Init set, so the exact lists below hold just this test's properties.
    f.a->properties.clear();
    f.b->properties.clear();
    f.log.Take();
    auto handed = f.hub.SetUserProperty("score", 12);
    // Both recorders are ready, so the task is already complete when the call returns.
    EXPECT_TRUE(handed.IsCompleted());
    EXPECT_EQ(f.a->properties, (Keys{"score=12"}));
    EXPECT_EQ(f.b->properties, (Keys{"score=12"}));
    EXPECT_EQ(
        f.Lines(
            "UserProperty score:12 was set to an empty list of providers. It has been sent to gameplay providers by default.",
            EngineLogType::Warning),
        1u);
    // In C++ a string literal converts to bool more readily than to std::string. This call makes
    // sure that text passed as a literal arrives as text and not as "True".
    f.hub.SetUserProperty("name", "text, not a bool", {"RecB"});
    f.hub.SetUserProperty("ratio", 0.25f, {"RecB"});
    EXPECT_EQ(f.b->properties, (Keys{"score=12", "name=text, not a bool", "ratio=0.25"}));
}

TEST(AnalyticsCenter, ProviderListsComeFromTheSortedSettings) {
    HubFixture f;
    // The defaults and the two recorders come in one sorted list, not in the order of the settings
    // file.
    EXPECT_EQ(AnalyticsCenter::GetGamePlayProviders(),
              (Keys{"Facebook", "GameAnalytics", "GoogleTelvantix", "RecA", "RecB"}));
    // The argument names a provider to leave out of the list.
    EXPECT_EQ(AnalyticsCenter::GetGamePlayProviders("Facebook"),
              (Keys{"GameAnalytics", "GoogleTelvantix", "RecA", "RecB"}));
    // RecB is here for its useForUA mark; RecA has none.
    EXPECT_EQ(AnalyticsCenter::GetUAProviders(), (Keys{"GoogleTelvantix", "RecB"}));
    // Holds providers that are in neither of the other lists, such as Adjust, Tenjin and WebGL.
    // The count is 8, as without a settings asset, because the recorders' entries take the place
    // of two kinds' default names.
    EXPECT_EQ(
        AnalyticsCenter::GetAllProviders(),
        (Keys{"Adjust", "Facebook", "GameAnalytics", "GoogleTelvantix", "RecA", "RecB", "Tenjin", "WebGL"}));
}

TEST(AnalyticsCenter, WithoutASettingsAssetEveryKindKeepsItsDefaults) {
    TestHost host;
    EXPECT_EQ(AnalyticsCenter::GetGamePlayProviders(),
              (Keys{"Facebook", "GameAnalytics", "GoogleTelvantix"}));
    EXPECT_EQ(AnalyticsCenter::GetUAProviders(), (Keys{"GoogleTelvantix"}));
    EXPECT_EQ(AnalyticsCenter::GetAllProviders().size(), 8u);
}

TEST(AnalyticsCenter, TheShippedSettingsReadCleanly) {
    TestHost host;
    LogCapture log;
    // Reads the resources from the source tree instead of the test's own directory.
    Engine::Resources::SetRoot(std::filesystem::path(DUEL_SOURCE_DIR) / "resources");
    EXPECT_EQ(AnalyticsCenter::GetGamePlayProviders(),
              (Keys{"Facebook", "GameAnalytics", "GoogleTelvantix"}));
    EXPECT_EQ(AnalyticsCenter::GetUAProviders(), (Keys{"GoogleTelvantix"}));
    EXPECT_EQ(AnalyticsCenter::GetAllProviders().size(), 8u);
    // The expected lists equal the defaults, so an asset that failed to load could go unnoticed
    // above; the missing error line is what rules that out.
    EXPECT_FALSE(log.Contains("Resources:", EngineLogType::Error));
}

TEST(AnalyticsCenter, AnEventFromAWorkerIsSentOnTheMainThread) {
    HubFixture f;
    std::thread worker([&] {
        // This map is gone once the worker ends, before the event is delivered, so the hub cannot
        // rely on a reference to it.
        AnalyticsParameters p{{"Score", Value::From(4)}};
        f.hub.SendEvent("from worker", {"RecA"}, 1, p);
    });
    // Joining first makes the check below certain: the call has returned and still nothing was
    // delivered. The next frame on the main thread does it.
    worker.join();
    EXPECT_TRUE(f.a->events.empty());
    f.host.RunFrames(1);
    ASSERT_EQ(f.a->events.size(), 1u);
    EXPECT_EQ(f.a->Keys(0), (Keys{"occurence", "score", "id"}));
    EXPECT_EQ(Engine::Prefs::GetInt("event_occurence_from worker"), 1);
}

TEST(AnalyticsCenter, EntriesMatchProvidersIgnoringCaseButDispatchIsExact) {
    HubFixture f(false);
    // The settings entry is "RecA" while the provider is called "reca". The entry still finds it,
    // hence the single Init, but an event addressed to "RecA" does not reach it.
    f.hub.SetProviderFactories({[] { return std::make_unique<Recorder>("reca"); }});
    f.hub.Init();
    auto* lower = dynamic_cast<Recorder*>(f.hub.GetProvider("reca"));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->inits, 1);
    f.hub.SendEvent("x", {"RecA"}, 1);
    EXPECT_TRUE(lower->events.empty());
}

TEST(AnalyticsCenter, TransactionsGoToEveryProviderWithOneMadeId) {
    HubFixture f;
    // The transaction id is empty, so the hub makes one. It is made once for all providers, which
    // lets the same purchase be recognised in both.
    f.hub.SendTransaction("gems", "USD", 2, 0.99, "", "r", "s", "o");
    ASSERT_EQ(f.a->transactions.size(), 1u);
    ASSERT_EQ(f.b->transactions.size(), 1u);
    EXPECT_EQ(f.a->transactions[0], f.b->transactions[0]);
    EXPECT_TRUE(std::regex_match(f.a->transactions[0], std::regex("gems USD 2 0.99 [0-9]+_[0-9a-f]{32}")))
        << f.a->transactions[0];
}

TEST(AnalyticsCenter, InitCallbacksRunWhenTheProviderIsReady) {
    HubFixture f;
    int calls = 0;
    // RecA is ready already, so the callback runs during registration.
    f.hub.RegisterProvidersInitCallBack("RecA", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    f.log.Take();
    // The callback for an unknown provider is not kept for later; it is dropped with an
    // information line.
    f.hub.RegisterProvidersInitCallBack("Nobody", [&] { ++calls; });
    EXPECT_EQ(
        f.Lines("The provider 'Nobody' you registered a CallBack for can't be found", EngineLogType::Log),
        1u);
    f.hub.Reset();
    // After a reset even a known name is ignored, and without a line in the log.
    f.hub.RegisterProvidersInitCallBack("RecA", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(f.log.Take().empty()) << "ignored after a reset";
}

TEST(AnalyticsCenter, HarmonisedKeys) {
    // A single trigger is enough to lower the whole key: in "ÉLAN_X" the ASCII letters and the
    // underscore set it off, and the É is lowered with them.
    const std::pair<const char*, const char*> cases[] = {{"Start_Game", "start game"},
                                                         {"remote_time", "remote time"},
                                                         {"ÉLAN_X", "élan x"},
                                                         {"Ωmega_B", "ωmega b"}};
    for (const auto& [in, want] : cases) {
        std::string out;
        EXPECT_TRUE(AnalyticsCenter::HarmonizeString(in, out)) << in;
        EXPECT_EQ(out, want);
    }
    std::string untouched = "kept";
    // False means that nothing had to change, and the output is then left as it was, so a caller
    // must go on using its input.
    EXPECT_FALSE(AnalyticsCenter::HarmonizeString("start game", untouched));
    EXPECT_FALSE(AnalyticsCenter::HarmonizeString("Élan", untouched)) << "only A to Z and '_' trigger";
    EXPECT_EQ(untouched, "kept");
}

// Once a key is rewritten, every capital of every script becomes its small letter, by no
// language's own rules; what has no small form (digits, ideographs, signs, bad bytes) is kept.
TEST(AnalyticsCenter, HarmonisingLowersTheCapitalsOfEveryScript) {
    // Every sample starts with an ASCII capital and holds an underscore, so the rewrite is sure to
    // be triggered. In the last one, \xC3 opens a two-byte UTF-8 sequence that "(" cannot
    // continue: the byte stays as it is and the X after it is still lowered.
    const std::pair<const char*, const char*> cases[] = {
        {"Latin_\u0130\u0178\u0141\u01C4\u01C5\u1E9E\u0181", "latin i\u00FF\u0142\u01C6\u01C6\u00DF\u0253"},
        {"Greek_\u03A3\u0386\u03AB\u1F08\u03F4", "greek \u03C3\u03AC\u03CB\u1F00\u03B8"},
        {"Cyrillic_\u0400\u042F\u04C0\u0460\u04D0\u0528", "cyrillic \u0450\u044F\u04CF\u0461\u04D1\u0529"},
        {"Armenian_\u0531\u0556", "armenian \u0561\u0586"},
        {"Georgian_\u10A0\u1C90", "georgian \u2D00\u10D0"},
        {"Cherokee_\u13A0\u13F5", "cherokee \uAB70\u13FD"},
        {"Glagolitic_Coptic_\u2C00\u2C80", "glagolitic coptic \u2C30\u2C81"},
        {"Deseret_Adlam_\U00010400\U0001E900", "deseret adlam \U00010428\U0001E922"},
        {"Signs_\u212A\u2126\u212B\u2160\u24B6\uFF21", "signs k\u03C9\u00E5\u2170\u24D0\uFF41"},
        {"Kept_9\u6F22\u05D0\u0628\u00DF\U0001F600", "kept 9\u6F22\u05D0\u0628\u00DF\U0001F600"},
        {"Bad_\xC3(X", "bad \xC3(x"},
    };
    for (const auto& [in, want] : cases) {
        std::string out;
        ASSERT_TRUE(AnalyticsCenter::HarmonizeString(in, out)) << in;
        EXPECT_EQ(out, want) << in;
    }
}

// Deliveries waiting for a provider when the hub is reset go on waiting, for the provider of the
// same name that a later Init makes, however many Inits that takes.
TEST(AnalyticsCenter, AResetKeepsWhatWaitsForAProviderUntilALaterInit) {
    HubFixture f;
    f.a->ready = false;
    f.b->ready = false;
    f.hub.SendEvent("one", f.both, 1);
    // Put between the two events, so that RecA has deliveries of both kinds waiting.
    f.hub.SetUserProperty("level", 3, {"RecA"});
    f.hub.SendEvent("two", {"RecA"}, 1);
    f.hub.Reset();
    f.host.Advance(0.5);
    // This Init makes no RecA at all, so RecA's waiting items have to outlast it as well as the
    // reset.
    f.hub.SetProviderFactories({[] { return std::make_unique<Recorder>("RecB"); }});
    f.Init();
    ASSERT_NE(f.b, nullptr);
    ASSERT_EQ(f.b->events.size(), 1u);
    EXPECT_EQ(f.b->events[0].key, "one");
    // Copied now, because the next Reset does away with the provider that f.b points to.
    const std::string idOfOne = f.b->Text(0, "id");
    f.hub.Reset();
    f.hub.SetProviderFactories({[] { return std::make_unique<Recorder>("RecA"); }});
    f.Init();
    ASSERT_NE(f.a, nullptr);
    ASSERT_EQ(f.a->events.size(), 2u);
    EXPECT_EQ(f.a->events[0].key, "one");
    EXPECT_EQ(f.a->events[1].key, "two");
    EXPECT_EQ(f.a->Text(0, "id"), idOfOne) << "the same event";
    // The property from before the first reset comes ahead of the one set by the last Init.
    EXPECT_EQ(f.a->properties, (Keys{"level=3", "is Pelnorer=False"})) << "in the order they were made";
}

// A recorder that notes whether each property and purchase reached it on the main thread.
struct ThreadRecorder : Recorder {
    ThreadRecorder() : Recorder("RecA") {}
    using Recorder::SetUserProperty;
    // Overriding one overload hides the others, hence the using-declaration above. The int32_t
    // form is the one watched, as the test sends a whole number.
    void SetUserProperty(const std::string& key, int32_t value) override {
        onMain.push_back(Platform::MainThread::IsMain());
        Recorder::SetUserProperty(key, value);
    }
    void SendTransaction(const std::string& productId, const std::string& currency, int32_t quantity,
                         double unitPrice, const std::string& transactionId, const std::string& receipt,
                         const std::string& signature, const std::string& otherInfos) override {
        // The thread is noted first and the call then passed on, so onMain and the recorded texts
        // can be checked side by side.
        onMain.push_back(Platform::MainThread::IsMain());
        Recorder::SendTransaction(productId, currency, quantity, unitPrice, transactionId, receipt, signature,
                                  otherInfos);
    }
    std::vector<bool> onMain;
};

TEST(AnalyticsCenter, PropertiesAndPurchasesFromAWorkerReachProvidersOnTheMainThread) {
    HubFixture f(false);
    f.hub.SetProviderFactories({[] { return std::make_unique<ThreadRecorder>(); }});
    f.Init();
    auto* recorder = dynamic_cast<ThreadRecorder*>(f.a);
    ASSERT_NE(recorder, nullptr);
    recorder->properties.clear();
    // Declared outside the worker so they outlive it; the join makes its writes to them visible
    // here.
    Platform::Task<> property, purchase;
    std::thread worker([&] {
        property = f.hub.SetUserProperty("score", 7, {"RecA"});
        purchase = f.hub.SendTransaction("gems", "EUR", 1, 1.99, "t-1", "", "", "");
    });
    worker.join();
    // Neither call may touch the recorder from the worker, even though the provider is ready.
    EXPECT_TRUE(recorder->properties.empty());
    EXPECT_TRUE(recorder->transactions.empty());
    f.host.RunFrames(1);
    EXPECT_EQ(recorder->properties, (Keys{"score=7"}));
    EXPECT_EQ(recorder->transactions, (Keys{"gems EUR 1 1.99 t-1"}));
    EXPECT_EQ(recorder->onMain, (std::vector<bool>{true, true}));
    // The tasks handed back to the worker finish once the main thread has made the deliveries.
    EXPECT_TRUE(property.IsCompletedSuccessfully());
    EXPECT_TRUE(purchase.IsCompletedSuccessfully());
}

}  // namespace
