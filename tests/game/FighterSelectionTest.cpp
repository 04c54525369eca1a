// The pick screen, the hidden fighter's deep link and the web page button.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/Prefs.h"
#include "game/selection/ProcessDeepLinkManager.h"
#include "game/selection/SpecialCharacter.h"
#include "platform/core/Secrets.h"
#include "services/cache/DataCache.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/game/GameTestStage.h"

namespace {

using Pelnor::Services::DevTools::Cache::DataCache;

const std::string kKey = "kenjisecret_door";  // 11 letters, "_", 4 letters
const std::string kValue = "demon_awaken";    // 5 letters, "_", 6 letters
// Built from the two strings above during static initialisation, which runs from top to bottom
// within a file, so they must stay declared before it.
const std::string kLink = "frunkel://open?" + kKey + "=" + kValue;

// Sets the pair that links are matched against. The tests call it from the stage's setup function,
// so it is in place before the game looks at a launch link.
void ConfigurePair() {
    Platform::Secrets::Override("DeepLinkSettings", "unlockLinkKey", kKey);
    Platform::Secrets::Override("DeepLinkSettings", "unlockLinkValue", kValue);
}

// substr(8) cuts off the eight characters of "OpenURL " and leaves the address. Taking empties the
// record, so each call reports what was opened since the previous one.
std::vector<std::string> Opened() {
    std::vector<std::string> out;
    for (auto& line : Platform::Device::Record::Take())
        if (line.rfind("OpenURL ", 0) == 0) out.push_back(line.substr(8));
    return out;
}

TEST(ProcessDeepLinkManager, OnlyTheExactPairUnlocks) {
    struct Case {
        std::string url;
        bool unlocks;
    };
    // Scheme and host do not count, as the https case shows. The query is cut at "=" with no
    // regard for "&", so in the second-parameter case the value runs to the second "=" and reads
    // demon_awaken&x, which does not match.
    const std::vector<Case> cases{
        {kLink, true},
        {"https://frunkel.example/x?" + kKey + "=" + kValue, true},
        {kLink + "?later=part", true},                              // the query ends at the next "?"
        {kLink + "=more", true},                                    // the value ends at the second "="
        {"frunkel://open?" + kKey + "=" + kValue + "&x=1", false},  // a second parameter
        {"frunkel://open?Kenjisecret_door=" + kValue, false},       // case counts
        {"frunkel://open?" + kKey + "=Demon_awaken", false},
        {"frunkel://open/" + kKey + "=" + kValue, false},  // no "?"
        {"frunkel://open?" + kKey + kValue, false},        // no "="
        {"frunkel://open?" + kKey + "=", false},
        {"frunkel://open?x=" + kValue, false},
        {"", false},
    };
    // IsUnlockLink is static and takes the pair as arguments, so the table needs neither a stage
    // nor configured values.
    for (const auto& c : cases)
        EXPECT_EQ(ProcessDeepLinkManager::IsUnlockLink(c.url, kKey, kValue), c.unlocks) << c.url;
    // A pair left unset never matches, not even an empty query pair.
    EXPECT_FALSE(ProcessDeepLinkManager::IsUnlockLink("frunkel://open?=", "", ""));
    EXPECT_FALSE(ProcessDeepLinkManager::IsUnlockLink("frunkel://open?" + kKey + "=", kKey, ""));
}

TEST(ProcessDeepLinkManager, LaunchLinkUnlocksAndSurvivesARestart) {
    // The process id in the name keeps test processes running side by side from sharing one file.
    const auto saved =
        std::filesystem::temp_directory_path() / ("duel-prefs-" + std::to_string(::getpid()) + ".db");
    {
        GameTestStage g([](TestHost&) {
            ConfigurePair();
            Platform::Device::DeepLinks::SetLaunchUrl(kLink);
        });
        ASSERT_NE(ProcessDeepLinkManager::Instance(), nullptr);
        EXPECT_EQ(ProcessDeepLinkManager::Instance()->DeeplinkURL(), kLink);
        EXPECT_TRUE(DataCache::GetBool("easter_egg"));
        // It lives in the stage kept across loads.
        EXPECT_EQ(ProcessDeepLinkManager::Instance()->sceneObject()->stage(), Engine::Stages::KeptStage());
        // The store is closed before its file is copied, so the copy is taken from a store no
        // longer in use. It goes outside this host's directory because the next host has its own.
        Engine::Prefs::Close();
        std::filesystem::copy_file(g.host.TempDir() / "prefs.db", saved,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    {
        // The next run starts without a link, on the same store.
        GameTestStage g([&](TestHost& host) {
            // With no launch link, the unlock checked below can come only from the copied store.
            Platform::Device::DeepLinks::SetLaunchUrl("");
            // The new host's store is closed before its file is overwritten, so later reads open
            // the copied data.
            Engine::Prefs::Close();
            std::filesystem::copy_file(saved, host.TempDir() / "prefs.db",
                                       std::filesystem::copy_options::overwrite_existing);
        });
        // "[none]" is the text the manager reports when no link has come.
        EXPECT_EQ(ProcessDeepLinkManager::Instance()->DeeplinkURL(), "[none]");
        g.GoToPickScreen();
        EXPECT_TRUE(g.Shown("Screens/CharacterSelect/Fighters/Mistery"));
        g.host.RunFrames(1);  // the button wakes in the frame after it shows
        auto* special = g.ui->Get<SpecialCharacter>("Screens/CharacterSelect/Fighters/Mistery");
        EXPECT_TRUE(special->Unlocked());
        // Checked beside Unlocked(), since the flag alone could be true while the button still
        // shows its locked picture.
        EXPECT_EQ(special->buttonImage->sprite(), special->unlockedIcon);
    }
    std::filesystem::remove(saved);
}

TEST(ProcessDeepLinkManager, WrongLinksAreOnlyRemembered) {
    // Declared before the stage, so the capture exists while the game starts and outlives it.
    LogCapture log;
    GameTestStage g([](TestHost&) { ConfigurePair(); });
    // Three ways to miss: a second parameter, a key in the wrong case, and no query at all.
    for (const std::string& url :
         {"frunkel://open?" + kKey + "=" + kValue + "&x=1", "frunkel://open?KENJISECRET_DOOR=" + kValue,
          std::string("frunkel://open")}) {
        // Deliver hands over a link while the game runs, whereas SetLaunchUrl gives the one it
        // starts with. The manager remembers even a link that does not match.
        Platform::Device::DeepLinks::Deliver(url);
        EXPECT_EQ(ProcessDeepLinkManager::Instance()->DeeplinkURL(), url);
    }
    EXPECT_FALSE(DataCache::GetBool("easter_egg"));
    EXPECT_FALSE(log.Contains("ACTIVATING EASTER EGG", Engine::EngineLogType::Log));
}

// Mended: the hidden fighter joins the pick list once, however often the link comes.
TEST(CharacterSelectorView, HiddenFighterAppearsWhileShownAndJoinsOnce) {
    LogCapture log;
    GameTestStage g([](TestHost&) { ConfigurePair(); });
    g.GoToPickScreen();
    // Counted while the hidden fighter is still absent, so three deliveries must leave the list
    // just one longer.
    const size_t buttons = g.pick().characters.size();
    EXPECT_FALSE(g.Shown("Screens/CharacterSelect/Fighters/Mistery"));
    for (int i = 0; i < 3; ++i) {
        // The pick screen is already showing, so the button has to appear on the spot and not at
        // the next visit.
        Platform::Device::DeepLinks::Deliver(kLink);
        g.host.RunFrames(1);
        EXPECT_TRUE(g.Shown("Screens/CharacterSelect/Fighters/Mistery"));
    }
    EXPECT_EQ(g.pick().characters.size(), buttons + 1);
    EXPECT_TRUE(DataCache::GetBool("handle"));
    EXPECT_TRUE(log.Contains("ACTIVATING EASTER EGG", Engine::EngineLogType::Log));
    // The pair itself never reaches the log.
    for (const auto& [line, kind] : log.Take()) {
        // Key and value are looked for separately, so a line holding just one half fails as surely
        // as one holding the whole link.
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kValue), std::string::npos) << line;
    }
    // The hidden fighter can be picked and fought with.
    g.Click("Screens/CharacterSelect/Fighters/Mistery");
    EXPECT_EQ(g.TextOf("Screens/CharacterSelect/Player1Preview/Name"), "Oni");
    EXPECT_EQ(g.Playing(g.sound().voiceSource), "name_oni");
}

TEST(CharacterSelectorView, PickingRules) {
    GameTestStage g;
    g.GoToPickScreen();
    // The ready button does nothing before player 1 has chosen.
    g.pick().ChangeTurn();
    EXPECT_EQ(g.pick().Turn(), TurnSelector::LEFT_PLAYER);
    // Player 1 taps two fighters: only the second keeps its frame and is chosen.
    g.Click("Screens/CharacterSelect/Fighters/Kenji");
    g.Click("Screens/CharacterSelect/Fighters/Yuki");
    EXPECT_FALSE(g.Shown("Screens/CharacterSelect/Fighters/Kenji/FrameP1"));
    EXPECT_TRUE(g.Shown("Screens/CharacterSelect/Fighters/Yuki/FrameP1"));
    // The choice is the template, not a fighter made from it; the fighters of a match are objects
    // of their own.
    EXPECT_EQ(g.pick().Samurai1Selected(), g.Template("Yuki"));
    EXPECT_EQ(g.TextOf("Screens/CharacterSelect/Player1Preview/Name"), "Yuki");
    // One template supplies two pictures: the portrait for the preview and the square one for the
    // button.
    EXPECT_EQ(g.ui->Get<Engine::UI::Image>("Screens/CharacterSelect/Player1Preview/Portrait")->sprite(),
              g.Template("Yuki")->getSpritePortrait());
    EXPECT_EQ(g.ui->Get<Engine::UI::Image>("Screens/CharacterSelect/Fighters/Yuki/Avatar")->sprite(),
              g.Template("Yuki")->getSpriteSquare());
    EXPECT_EQ(g.Playing(g.sound().voiceSource), "name_yuki");
    g.Click("Screens/CharacterSelect/Ready");
    // Player 2 may take the same fighter.
    g.Click("Screens/CharacterSelect/Fighters/Yuki");
    // Each player has a frame of their own on every fighter tapped here, so player 2's pick must
    // not clear player 1's mark.
    EXPECT_TRUE(g.Shown("Screens/CharacterSelect/Fighters/Yuki/FrameP1"));
    EXPECT_TRUE(g.Shown("Screens/CharacterSelect/Fighters/Yuki/FrameP2"));
    g.Click("Screens/CharacterSelect/Ready");
    EXPECT_EQ(g.game().LeftPlayer()->Name(), "Yuki");
    EXPECT_EQ(g.game().RightPlayer()->Name(), "Yuki");
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/Ready"); }, 1.0));
    EXPECT_FALSE(g.Shown("Screens/CharacterSelect"));
}

TEST(CharacterSelectorView, KeepsItsStateBetweenVisits) {
    GameTestStage g;
    g.GoToPickScreen();
    g.PickAndStart("Kenji", "Hanzo");
    // At 0 rounds a score of 0 already meets the limit, so NextRound goes to the rematch screen
    // with no round played out. The value is put back to 3 before the next match.
    g.game().roundsSettings->rounds = 0;  // end the match at the next round
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/Ready"); }, 1.0));
    g.game().NextRound();
    ASSERT_TRUE(g.Shown("Screens/Rematch"));
    g.game().roundsSettings->rounds = 3;
    g.Click("Screens/Rematch/Home");
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/Home"); }, 1.0));
    // Covers the 0.3 s in which the wipe shrinks away, so the click on Play meets a settled home
    // screen.
    g.host.Advance(0.5);
    g.Click("Screens/Home/Play");
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/CharacterSelect"); }, 1.0));
    // Player 2's turn again, player 1's choice kept: one new pick and one press start the match.
    EXPECT_EQ(g.pick().Turn(), TurnSelector::RIGHT_PLAYER);
    // A Ref may outlive its object, so the earlier fighter can be held here and asked about after
    // it is destroyed.
    const Engine::Ref<SamuraiControllerOneTap> oldLeft = g.game().LeftPlayer();
    g.Click("Screens/CharacterSelect/Fighters/Ronin");
    g.Click("Screens/CharacterSelect/Ready");
    g.host.RunFrames(1);
    // The left fighter is Kenji again below, but as a new object: starting a match replaces both
    // fighters and does not reuse one whose choice was kept.
    EXPECT_FALSE(Engine::IsAlive(oldLeft));
    EXPECT_EQ(g.game().LeftPlayer()->Name(), "Kenji");
    EXPECT_EQ(g.game().RightPlayer()->Name(), "Ronin");
}

TEST(GoToWebsite, OpensThePageAndSaysWhenTheHiddenFighterIsUnlocked) {
    const std::string page = "https://frunkel.example/page?token=aaa.bbb.ccc";
    LogCapture log;
    GameTestStage g([](TestHost&) { ConfigurePair(); });
    g.GoToPickScreen();
    // Clears what start-up recorded, so the first check counts this button's work alone.
    Platform::Device::Record::Clear();
    // Without a configured page nothing opens.
    g.Click("Screens/CharacterSelect/Fighters/Website");
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(log.Contains("not configured", Engine::EngineLogType::Warning));

    // Set after the first click, so the address must be looked up at each click and not held from
    // start-up.
    Platform::Secrets::Override("WebsiteSettings", "WEBSITE_URL", page);
    g.Click("Screens/CharacterSelect/Fighters/Website");
    EXPECT_EQ(Opened(), std::vector<std::string>{page});
    EXPECT_EQ(g.pick().Turn(), TurnSelector::LEFT_PLAYER);  // no choice was made
    EXPECT_FALSE(g.Shown("Screens/CharacterSelect/Ready"));

    Platform::Device::DeepLinks::Deliver(kLink);
    g.Click("Screens/CharacterSelect/Fighters/Website");
    // The page already carries a query, so the mark joins it with "&" and not with a second "?".
    EXPECT_EQ(Opened(), std::vector<std::string>{page + "&unlocked=true"});
    // The address holds the word "token", so finding it in a line would mean that the page's query
    // had been logged.
    for (const auto& [line, kind] : log.Take()) EXPECT_EQ(line.find("token"), std::string::npos) << line;
}

}  // namespace
