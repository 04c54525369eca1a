/*
 * Checks when AttributionManager lets its conversion value change and what
 * ConversionValueController reads while it is built. The manager tests run on RegisteredHub, so an
 * accepted change can be followed to the data cache, to an event and to user properties on the
 * recorder. A stub native layer accepts values, and stub links supply the remote formula and the
 * country. The controller tests send nothing and need just a TestHost.
 */
#include <gtest/gtest.h>

#include "analytics/attribution/AttributionManager.h"
#include "analytics/attribution/ConfigFile.h"
#include "analytics/hub/AnalyticsLinks.h"
#include "engine/core/Time.h"
#include "platform/core/Clock.h"
#include "services/cache/DataCache.h"
#include "tests/analytics/AnalyticsFixture.h"

using namespace AnalyticsTest;
using Pelnor::Attribution::AttributionManager;
using Pelnor::Attribution::ConversionValue::ConversionValueController;
using Pelnor::Attribution::ConversionValue::Config::ConfigFile;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Services::DevTools::Cache::DataCache;
using Keys = std::vector<std::string>;

namespace {

// A platform layer that uses conversion values and accepts what it is asked.
struct AffectedLayer : Pelnor::Attribution::Native::INativeAttribution {
    // Answering true is what lets values through: the manager built without this layer stays at 0.
    bool IsAffected() const override { return true; }
    void Init() override {}
    int32_t SetConversionValue(int32_t value) override { return value; }
};

// The remote formula the links hand over, with a tracked time of 48 hours.
struct FormulaLinks : AnalyticsLinks {
    Pelnor::Libs::JSON::JSONNodePtr RemoteSettingsValue(const std::string& key) override {
        if (key != "conversion_value") return nullptr;
        // Tree nodes have two shapes. [12] is a leaf with conversion value 12; ["level", 3.5, 4,
        // 5] is a branch giving the parameter, the threshold, the next node when true and the next
        // node when false.
        return JSONNode::Parse(R"({"version": "v3", "tracked_time": 48, "rpm": {"US": 12.5, "FR": 7},
                                   "tree": {"7": [12], "2": ["level", 3.5, 4, 5]}, "parameters": ["level"]})");
    }
    std::string CountryCode() override { return "FR"; }
};

// The links are global state, so the destructor clears them even when a failed ASSERT leaves the
// test early.
struct LinksScope {
    explicit LinksScope(std::shared_ptr<AnalyticsLinks> links) { AnalyticsLinks::Set(std::move(links)); }
    ~LinksScope() { AnalyticsLinks::Set(nullptr); }
};

// Init still reports success with the default layer, so callers cannot tell from the status that
// values will be ignored.
TEST(AttributionManager, TheInertLayerKeepsZeroAndSendsNothing) {
    RegisteredHub f;
    AttributionManager manager;
    EXPECT_EQ(manager.Init(), Pelnor::ServicesManager::ServiceStatus::SUCCESS);
    manager.SetConversionValue(5);
    EXPECT_EQ(manager.GetConversionValue(), 0);
    EXPECT_TRUE(f.a->events.empty());
}

TEST(AttributionManager, WithoutAControllerAChangeIsLoggedAndIgnored) {
    RegisteredHub f;
    // The layer accepts values here, so the missing controller alone stops the change.
    AttributionManager manager([] { return std::make_unique<AffectedLayer>(); });
    manager.Init();
    manager.SetConversionValue(5);
    EXPECT_EQ(manager.GetConversionValue(), 0);
    EXPECT_TRUE(f.log.Contains("conversion-value controller", Engine::EngineLogType::Warning));
}

TEST(AttributionManager, TheValueOnlyRisesIsCachedAndReported) {
    // Declared before everything else, so times taken while the fixture and the controller are set
    // up already come from this clock.
    Platform::ManualClock clock;
    RegisteredHub f;
    LinksScope links(std::make_shared<FormulaLinks>());
    // Must be cached before Init, which takes it over as the current value.
    DataCache::CacheValue(AttributionManager::conversionValueCacheKey, Pelnor::Libs::JSON::JSONNodePtr(3));
    AttributionManager manager([] { return std::make_unique<AffectedLayer>(); });
    manager.Init();
    EXPECT_EQ(manager.GetConversionValue(), 3) << "the cached value is in force";
    manager.SetConversionValueController(std::make_shared<ConversionValueController>(&manager));
    // With 3 in force, 2 is lower and 3 is equal; neither counts as a rise, so no event goes out.
    manager.SetConversionValue(2);
    manager.SetConversionValue(3);
    EXPECT_TRUE(f.a->events.empty());
    manager.SetConversionValue(5);
    EXPECT_EQ(manager.GetConversionValue(), 5);
    EXPECT_EQ(DataCache::GetValue(AttributionManager::conversionValueCacheKey).AsInt(), 5);
    ASSERT_EQ(f.EventKeys(), (Keys{"conversion value update"}));
    // The manager supplies the first three keys; "occurence" and "id" are added by the hub.
    EXPECT_EQ(f.a->Keys(0), (Keys{"conversion value", "formula", "version", "occurence", "id"}));
    EXPECT_EQ(f.a->Text(0, "version"), "v3");
    EXPECT_EQ(f.a->properties, (Keys{"conversion value=5", "conv value version=decision tree"}));

    // 48 hours are 172,800,000 ms, and the extra millisecond steps past the end. The 9 would be a
    // rise from 5, so only the elapsed time can hold it back.
    clock.AdvanceMs(48ll * 3600000 + 1);
    manager.SetConversionValue(9);
    EXPECT_EQ(manager.GetConversionValue(), 5) << "the tracked time is over";
    manager.Reset();
    EXPECT_FALSE(DataCache::GetValue(AttributionManager::conversionValueCacheKey));
}

TEST(ConversionValueController, ReadsTheFormulaAndTheDeviceFacts) {
    Platform::ManualClock clock;
    TestHost host;
    LogCapture log;
    LinksScope links(std::make_shared<FormulaLinks>());
    WriteResource(host, "ConversionValue/IAPPriceConversion.txt", R"({"0.99": {"tier1": ["a", "b"]}})");
    const std::string product = Engine::Application::productName(), version = Engine::Application::version(),
                      identifier = Engine::Application::identifier();
    // The application info is global. The version is swapped just for the construction, where the
    // controller reads it, and put back before any assertion can end the test.
    Engine::Application::SetInfo(product, "1.2.3", identifier);
    ConversionValueController controller(nullptr);
    Engine::Application::SetInfo(product, version, identifier);
    ASSERT_TRUE(controller.configFile());
    const ConfigFile& config = *controller.configFile();
    EXPECT_TRUE(config.tree.at(7).isLeaf);
    EXPECT_EQ(config.tree.at(7).conversionValue, 12);
    EXPECT_EQ(config.tree.at(2).parameter, "level");
    EXPECT_FLOAT_EQ(config.tree.at(2).threshold, 3.5f);
    EXPECT_EQ(config.tree.at(2).trueNextNode, 4);
    EXPECT_EQ(config.tree.at(2).falseNextNode, 5);
    EXPECT_EQ(config.features, (Keys{"level"}));
    // The links report FR, whose entry in the rpm table is 7.
    EXPECT_FLOAT_EQ(controller.rpm, 7.0f);
    EXPECT_FLOAT_EQ(controller.appVersionFloat, 1.23f);
    ASSERT_TRUE(controller.iapConversionMap());
    EXPECT_EQ(controller.iapConversionMap()->at("0.99").at("tier1"), (Keys{"a", "b"}));
    EXPECT_EQ(DataCache::GetValue(ConversionValueController::FIRST_INSTALL_KEY).AsLong(), clock.Now());

    // The first dot stays and later parts are appended as digits: "1.2.3" gives 1.23, and "1.10.0"
    // gives 1.100, equal to 1.1. Two parts are too few and throw.
    EXPECT_FLOAT_EQ(ConversionValueController::VersionNumber("1.10.0"), 1.1f);
    EXPECT_THROW(ConversionValueController::VersionNumber("1.2"), Platform::FormatException);
    EXPECT_TRUE(ConversionValueController::CountsAsPhone(1080, 2340, 400));
    EXPECT_FALSE(ConversionValueController::CountsAsPhone(1600, 2560, 300));

    EXPECT_FLOAT_EQ(config.GetRpmForCountry("US"), 12.5f);
    // JP has no entry, so one of the listed rates is picked at random; either is accepted, and two
    // warnings tell of it.
    const float any = config.GetRpmForCountry("JP");
    EXPECT_TRUE(any == 12.5f || any == 7.0f);
    EXPECT_TRUE(log.Contains("[ConversionValue] Choose random RPM ", Engine::EngineLogType::Warning));
    EXPECT_TRUE(log.Contains(": \"JP\" country not found.", Engine::EngineLogType::Warning));
}

TEST(ConversionValueController, WithoutARemoteFormulaItWarnsAndStops) {
    TestHost host;
    LogCapture log;
    // No LinksScope is set, so there is no remote formula. The version still being -1 shows that
    // construction stopped before working it out.
    ConversionValueController controller(nullptr);
    EXPECT_FALSE(controller.configFile());
    EXPECT_TRUE(log.Contains("No \"conversion_value\" field was found in the remote settings.",
                             Engine::EngineLogType::Warning));
    EXPECT_FLOAT_EQ(controller.appVersionFloat, -1.0f);
}

}  // namespace
