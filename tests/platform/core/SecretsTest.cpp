#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Secrets.h"

namespace {

TEST(Secrets, VariableNamesAreUpperSnakeCase) {
    EXPECT_EQ(Platform::Secrets::VariableName("GameSettings", "unlockLinkKey"), "KERNIX_GAME_SETTINGS_UNLOCK_LINK_KEY");
    EXPECT_EQ(Platform::Secrets::VariableName("PelnorEncryption", "passPhrase"), "KERNIX_PELNOR_ENCRYPTION_PASS_PHRASE");
    EXPECT_EQ(Platform::Secrets::VariableName("HTTPSettings", "URL"), "KERNIX_HTTP_SETTINGS_URL");
}

TEST(Secrets, OverrideThenEnvironmentThenFileThenFallback) {
    auto dir = std::filesystem::temp_directory_path() / "duel-secrets-test";
    std::filesystem::create_directories(dir / "kernix");
    std::ofstream(dir / "kernix" / "secrets.json") << R"({"A": {"fromFile": "f", "both": "file"}})";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ::setenv("KERNIX_A_BOTH", "env", 1);
    Platform::Secrets::Reload();
    EXPECT_EQ(Platform::Secrets::Get("A", "fromFile"), "f");
    EXPECT_EQ(Platform::Secrets::Get("A", "both"), "env");
    EXPECT_EQ(Platform::Secrets::Get("A", "missing", "default"), "default");
    Platform::Secrets::Override("A", "both", "test");
    EXPECT_EQ(Platform::Secrets::Get("A", "both"), "test");
    Platform::Secrets::ClearOverrides();
    ::unsetenv("KERNIX_A_BOTH");
    ::unsetenv("XDG_CONFIG_HOME");
    Platform::Secrets::Reload();
    std::filesystem::remove_all(dir);
}

TEST(Secrets, AMalformedFileGivesNoSecrets) {
    auto dir = std::filesystem::temp_directory_path() / "duel-secrets-bad";
    std::filesystem::create_directories(dir / "kernix");
    std::ofstream(dir / "kernix" / "secrets.json") << "{not json";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    Platform::Secrets::Reload();
    EXPECT_FALSE(Platform::Secrets::Find("A", "x").has_value());
    ::unsetenv("XDG_CONFIG_HOME");
    Platform::Secrets::Reload();
    std::filesystem::remove_all(dir);
}

}  // namespace
