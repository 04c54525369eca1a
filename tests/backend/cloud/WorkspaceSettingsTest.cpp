// Workspace settings and build symbols: URLs per environment, the JSON forms, and the symbols
// that Save and Get push.
#include <gtest/gtest.h>

#include "backend/cloud/SymbolsManager.h"
#include "backend/cloud/WorkspaceSettings.h"
#include "services/cache/DataCacheRecords.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Libs::JSON;
using Pelnor::Services::Cirrane::WorkspaceSettings;
using Pelnor::Services::DevTools::SymbolsManager;
using ENV = WorkspaceSettings::ENVIRONMENT;

namespace {
// Every literal passed here has to be a JSON object, since Init, Save and the constructors work on
// the object form and not on a general node.
JSONObjectPtr Object(std::string_view text) {
    return JSON::Parse(text).AsObject();
}
}  // namespace

TEST(WorkspaceSettings, FreshSettingsAreProduction) {
    WorkspaceSettings settings;
    EXPECT_EQ(settings.Environment, ENV::PRODUCTION);
    EXPECT_EQ(settings.LocalIP, "");
    EXPECT_EQ(settings.RequestTimeout, 5000);
    EXPECT_TRUE(settings.CustomSymbols.empty());
    settings.AdminApiHost = "admin.test";
    // With no argument GetUrl goes by the Environment field. PRODUCTION puts https before
    // AdminApiHost and adds no port.
    EXPECT_EQ(settings.GetUrl(), "https://admin.test");
    // This is the static query, not the field checked above. It is called with no TestHost in
    // place and still has to answer PRODUCTION.
    EXPECT_EQ(WorkspaceSettings::GetEnvironment(), ENV::PRODUCTION);
}

TEST(WorkspaceSettings, TheDataCacheKeepsBothAssetsKeysUnprefixedInEveryEnvironment) {
    using Pelnor::Services::DevTools::Cache::DataCacheRecords;
    // LOCAL is used because it shows the prefix: "other" turns into "LOCAL_other", while the two
    // asset keys come back as they went in.
    for (const std::string& key : {WorkspaceSettings::CACHE_KEY, SymbolsManager::CACHE_KEY})
        EXPECT_EQ(DataCacheRecords::GetCacheKey(key, ENV::LOCAL), key);
    EXPECT_EQ(DataCacheRecords::GetCacheKey("other", ENV::LOCAL), "LOCAL_other");
}

TEST(WorkspaceSettings, UrlFollowsTheGivenEnvironment) {
    WorkspaceSettings settings;
    settings.AdminApiHost = "admin.test";
    settings.LocalIP = "192.168.1.20";
    struct Case {
        ENV asset;
        // An empty optional leaves the choice to the asset's Environment. A given value wins over
        // it in both directions: an asset on PRODUCTION asked for LOCAL gives the LocalIP address
        // with http and port 3000.
        std::optional<ENV> given;
        std::string url;
    };
    const std::vector<Case> cases = {
        {ENV::LOCAL, std::nullopt, "http://192.168.1.20:3000"},
        {ENV::PRODUCTION, ENV::LOCAL, "http://192.168.1.20:3000"},
        {ENV::LOCAL, ENV::PRODUCTION, "https://admin.test"},
    };
    for (const auto& c : cases) {
        settings.Environment = c.asset;
        EXPECT_EQ(settings.GetUrl(c.given), c.url);
    }
    try {
        // The cast makes a value that has no URL. GetUrl must throw for it and not fall back on
        // one of the known forms.
        settings.GetUrl(static_cast<ENV>(7));
        // Reached only when nothing was thrown. An exception of another type passes the catch
        // below and fails the test through gtest.
        ADD_FAILURE() << "no error for an unknown environment";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "You have to specify your environment in the Pelnor Admin Editor Settings Window.");
    }
}

TEST(WorkspaceSettings, JsonFormsRoundTrip) {
    WorkspaceSettings settings(Object(
        R"({"environment":"LOCAL","requestTimeout":12,"customSymbols":["A","B"],"localIP":"10.0.0.2"})"));
    EXPECT_EQ(settings.Environment, ENV::LOCAL);
    EXPECT_EQ(settings.RequestTimeout, 12);
    EXPECT_EQ(settings.CustomSymbols, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(settings.LocalIP, "10.0.0.2");
    // The expected text equals the input, so the order of the keys counts as well as their values.
    // AdminApiHost is not among the written keys.
    EXPECT_EQ(
        settings.ToJSON().ToString(),
        R"({"environment":"LOCAL","requestTimeout":12,"customSymbols":["A","B"],"localIP":"10.0.0.2"})");

    // Letter case counts, a symbol map is not the list Init reads, and missing keys change nothing.
    settings.Init(Object(R"({"environment":"production","customSymbols":{"C":true}})"));
    EXPECT_EQ(settings.Environment, ENV::LOCAL);
    EXPECT_EQ(settings.CustomSymbols, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(settings.RequestTimeout, 12);
    // A null object is accepted and leaves each field as it was, so LocalIP still holds the
    // constructor's value.
    settings.Init(nullptr);
    EXPECT_EQ(settings.LocalIP, "10.0.0.2");
}

TEST(WorkspaceSettings, ShippedAssetLoadsFromTheResources) {
    TestHost host;
    // The copy must come before the first Get, which loads the asset from the host's resources
    // folder.
    std::filesystem::copy_file(
        std::filesystem::path(DUEL_SOURCE_DIR) / "resources" / "WorkspaceSettings.json",
        host.TempDir() / "resources" / "WorkspaceSettings.json");
    WorkspaceSettings& settings = WorkspaceSettings::Get();
    EXPECT_EQ(settings.Environment, ENV::PRODUCTION);
    EXPECT_EQ(settings.RequestTimeout, 5000);
    // Nothing contactable ships: the local machine and the production host are the user's to name.
    EXPECT_EQ(settings.LocalIP, "");
    EXPECT_EQ(settings.AdminApiHost, "");
    // Both calls return the same object, so a field changed through one reference is seen by later
    // callers.
    EXPECT_EQ(&WorkspaceSettings::Get(), &settings);
}

TEST(WorkspaceSettings, GetPushesTheEnvironmentSymbol) {
    TestHost host;
    SymbolsManager& symbols = SymbolsManager::Get();
    // Switched on beforehand, so that the check below shows Get turning it off and not merely that
    // it was never set.
    symbols.AddIndependentSymbol("Dorv_AMPLITUDE");
    WorkspaceSettings& settings = WorkspaceSettings::Get();
    EXPECT_EQ(symbols.GetDependentSymbol("ENVIRONMENT"), "Dorv_PRODUCTION");
    EXPECT_FALSE(symbols.ContainsIndependentSymbol("Dorv_AMPLITUDE"));
    EXPECT_FALSE(symbols.ContainsIndependentSymbol("Dorv_KINESIS"));
    // ContainsIndependentSymbol answers false for a missing key and for one that is off. Only the
    // map itself tells the two apart.
    EXPECT_TRUE(symbols._independentSymbols.ContainsKey("Dorv_KINESIS"));  // present, off

    settings.Environment = ENV::LOCAL;
    // Later calls push too, not only the one that loads: the same key goes from Dorv_PRODUCTION to
    // Dorv_LOCAL.
    WorkspaceSettings::Get();
    EXPECT_EQ(symbols.GetDependentSymbol("ENVIRONMENT"), "Dorv_LOCAL");
}

TEST(WorkspaceSettings, SaveAppliesACustomSymbolMap) {
    TestHost host;
    WorkspaceSettings settings;
    settings.CustomSymbols = {"A", "B"};
    SymbolsManager& symbols = SymbolsManager::Get();
    // Both old symbols start switched on, so B can be seen going off when the new map leaves it
    // out.
    symbols.AddIndependentSymbols({"A", "B"});
    settings.Save(Object(R"({"customSymbols":{"A":true,"C":false}})"));
    // The list takes the map's keys whatever their value. C is listed although its false keeps the
    // symbol off.
    EXPECT_EQ(settings.CustomSymbols, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(symbols.ContainsIndependentSymbol("A"));
    EXPECT_FALSE(symbols.ContainsIndependentSymbol("B"));
    EXPECT_FALSE(symbols.ContainsIndependentSymbol("C"));
    // A dropped symbol is switched off but its key stays in the manager's map.
    EXPECT_TRUE(symbols._independentSymbols.ContainsKey("B"));
}

TEST(SymbolsManager, IndependentSymbolsSwitchOnAndOff) {
    SymbolsManager symbols;
    symbols.AddIndependentSymbol("X");
    symbols.AddIndependentSymbol("");  // ignored
    // Removing a name that was never added still creates its entry, switched off. That is why Y is
    // among the keys below and Z, which was only queried, is not.
    symbols.RemoveIndependentSymbol("Y");
    EXPECT_TRUE(symbols.ContainsIndependentSymbol("X"));
    EXPECT_FALSE(symbols.ContainsIndependentSymbol("Y"));
    EXPECT_FALSE(symbols.ContainsIndependentSymbol("Z"));
    EXPECT_EQ(symbols._independentSymbols.Keys(), (std::vector<std::string>{"X", "Y"}));
    // A name repeated within one call is an error and is not merged.
    EXPECT_THROW(symbols.AddIndependentSymbols({"A", "A"}), Platform::ArgumentException);
}

TEST(SymbolsManager, DependentSymbolsKeepTheirKey) {
    SymbolsManager symbols;
    symbols.SetDependentSymbol("ENVIRONMENT", "Dorv_LOCAL");
    symbols.SetDependentSymbol("ENVIRONMENT", "");
    EXPECT_EQ(symbols.GetDependentSymbol("ENVIRONMENT"), "");
    // GetDependentSymbol gives "" for an emptied key and for an unknown one, so the map has to be
    // asked whether the key survived.
    EXPECT_TRUE(symbols._dependentSymbols.ContainsKey("ENVIRONMENT"));
    EXPECT_EQ(symbols.GetDependentSymbol("missing"), "");
}

TEST(SymbolsManager, JsonFormsDifferBetweenWriteAndRead) {
    SymbolsManager symbols(
        Object(R"({"independentSymbols":["A","B"],"dependentSymbols":{"ENVIRONMENT":"Dorv_LOCAL"}})"));
    // The array form switches on each name it lists. B is turned off here so that the written map
    // shows both values.
    symbols.RemoveIndependentSymbol("B");
    EXPECT_EQ(
        symbols.ToJSON().ToString(),
        R"({"independentSymbols":{"A":true,"B":false},"dependentSymbols":{"ENVIRONMENT":"Dorv_LOCAL"}})");
    // What ToJSON writes (an object) is not what Init reads (an array): the map stays as it was.
    symbols.Init(Object(R"({"independentSymbols":{"B":true}})"));
    // Had Init taken the object form, its true would have switched B on again.
    EXPECT_FALSE(symbols.ContainsIndependentSymbol("B"));
    symbols.Init(symbols.ToJSON());
    EXPECT_EQ(symbols._independentSymbols.Keys(), (std::vector<std::string>{"A", "B"}));
}
