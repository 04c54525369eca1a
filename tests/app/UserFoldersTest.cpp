// Every test program runs with user folders of its own (tests/support/TestMain.cpp): a test that
// opens the default store, or a program it starts, never reaches the user's own files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Time.h"

namespace {

namespace fs = std::filesystem;

bool Under(const fs::path& path, const fs::path& folder) {
    const auto rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

TEST(TestUserFolders, TheDefaultStoreAndTheSecretsAreInATemporaryFolder) {
    const fs::path temp = fs::temp_directory_path();
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(Under(data, temp)) << data;
    EXPECT_TRUE(Under(config, temp)) << config;
    EXPECT_TRUE(Under(Engine::Application::persistentDataPath(), data))
        << Engine::Application::persistentDataPath();
    if (const char* home = std::getenv("HOME"); home && *home) {
        EXPECT_FALSE(Under(Engine::Application::persistentDataPath(), home));
    }
}

}  // namespace
