// Where the executable takes its resources from, and the error when there are none.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ResourcesRoot.h"
#include "engine/assets/Resources.h"
#include "tests/support/engine/TestHost.h"

namespace {

namespace fs = std::filesystem;

// Restores the recorded fallback after a test that replaces it.
struct FallbackGuard {
    // Read when the guard is constructed, so the guard has to be declared before the test calls
    // SetFallbackRoot.
    fs::path saved = Engine::Resources::FallbackRoot();
    ~FallbackGuard() {
        Engine::Resources::SetFallbackRoot(saved);
        // UseResourcesNear changes the root too; left alone, it would still point into this test's
        // temporary folder for later tests in the process.
        Engine::Resources::SetRoot({});
    }
};

TEST(ResourcesRoot, TheSourceTreeIsTheFallbackRecordedAtConfigureTime) {
    EXPECT_EQ(Engine::Resources::FallbackRoot(), fs::path(DUEL_SOURCE_DIR) / "resources");
}

TEST(ResourcesRoot, UsesTheFirstFolderFoundElseNamesEveryPlaceLookedAt) {
    TestHost host;
    FallbackGuard guard;
    // Deep enough that the places checked above bin, a/b/c/resources and a/b/resources, still lie
    // inside the temporary folder.
    const fs::path bin = host.TempDir() / "a" / "b" / "c" / "bin";
    fs::create_directories(bin);
    const fs::path fallback = host.TempDir() / "elsewhere" / "resources";
    Engine::Resources::SetFallbackRoot(fallback);

    // No resources folder exists yet, not even the fallback, so the call has to fail.
    const auto error = Duel::UseResourcesNear(bin);
    ASSERT_TRUE(error.has_value());
    for (const fs::path& place : {bin / "resources", bin.parent_path() / "resources",
                                  host.TempDir() / "a" / "b" / "resources", fallback})
        EXPECT_NE(error->find(place.string()), std::string::npos) << place << "\n" << *error;

    fs::create_directories(fallback);
    EXPECT_EQ(Duel::UseResourcesNear(bin), std::nullopt);
    EXPECT_EQ(Engine::Resources::Root(), fallback);
    // Created after the fallback check, since from here on both folders exist and the nearer one
    // wins.
    fs::create_directories(bin.parent_path() / "resources");
    EXPECT_EQ(Duel::UseResourcesNear(bin), std::nullopt);
    EXPECT_EQ(Engine::Resources::Root(), bin.parent_path() / "resources")
        << "near the executable comes first";
}

}  // namespace
