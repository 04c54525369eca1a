/*
 * Checks where secrets are looked up, how names map to environment variables, and that values do
 * not leak into warnings or child processes. A lookup tries overrides, then the environment, then
 * a JSON file in the configuration folder, then the caller's default. The tests change
 * process-wide state, so they put back what they touch, and they call Reload after changing the
 * file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/Secrets.h"

namespace {

// A run of capitals counts as one word, and its last letter starts the next word when a small
// letter follows: HTTPSettings splits into HTTP and SETTINGS, while URL stays whole.
TEST(Secrets, VariableNamesAreUpperSnakeCase) {
    EXPECT_EQ(Platform::Secrets::VariableName("GameSettings", "unlockLinkKey"),
              "KERNIX_GAME_SETTINGS_UNLOCK_LINK_KEY");
    EXPECT_EQ(Platform::Secrets::VariableName("PelnorEncryption", "passPhrase"),
              "KERNIX_PELNOR_ENCRYPTION_PASS_PHRASE");
    EXPECT_EQ(Platform::Secrets::VariableName("HTTPSettings", "URL"), "KERNIX_HTTP_SETTINGS_URL");
}

// Points XDG_CONFIG_HOME at a folder of the test's own, and puts the previous value back after.
class ConfigFolder {
public:
    explicit ConfigFolder(const std::string& name) : dir(std::filesystem::temp_directory_path() / name) {
        // The value is copied before setenv runs, because the pointer from getenv may not survive
        // the change. The optional tells a variable that was unset from one that was empty.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old;
        std::filesystem::create_directories(dir / "kernix");
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~ConfigFolder() {
        if (saved)
            ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // Runs after the variable is restored, so that later tests do not keep reading secrets
        // loaded from this folder.
        Platform::Secrets::Reload();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the next Reload.
    void Write(const std::string& text) const { std::ofstream(dir / "kernix" / "secrets.json") << text; }
    std::string File() const { return (dir / "kernix" / "secrets.json").string(); }

private:
    std::filesystem::path dir;
    std::optional<std::string> saved;
};

TEST(Secrets, OverrideThenEnvironmentThenFileThenFallback) {
    ConfigFolder config("duel-secrets-test");
    config.Write(R"({"A": {"fromFile": "f", "both": "file"}})");
    ::setenv("KERNIX_A_BOTH", "env", 1);
    Platform::Secrets::Reload();
    EXPECT_EQ(Platform::Secrets::Get("A", "fromFile"), "f");
    // Both the variable and the file hold this key, so "env" shows that the environment wins.
    EXPECT_EQ(Platform::Secrets::Get("A", "both"), "env");
    EXPECT_EQ(Platform::Secrets::Get("A", "missing", "default"), "default");
    Platform::Secrets::Override("A", "both", "test");
    EXPECT_EQ(Platform::Secrets::Get("A", "both"), "test");
    // Overrides outlive the test body unless cleared, and would hide the other sources from later
    // tests.
    Platform::Secrets::ClearOverrides();
    ::unsetenv("KERNIX_A_BOTH");
}

// A file that cannot be used gives no secrets and one warning that names the file but never
// shows what it holds; a good file and a missing one say nothing.
TEST(Secrets, AMalformedFileGivesNoSecretsAndOneWarningNamingIt) {
    ConfigFolder config("duel-secrets-bad");
    struct Case {
        const char* text;
        bool warned;
        bool kept;  // the good entry is still used
    };
    // A cut-off object and a top-level array give nothing. In the third text the number and the
    // misplaced "B" share one warning, and the good string beside them is kept.
    for (const Case& c :
         {Case{R"({"A": {"x": "hunter2-secret" )", true, false}, Case{R"(["hunter2-secret"])", true, false},
          Case{R"({"A": {"x": "hunter2-secret", "n": 5}, "B": 1})", true, true},
          Case{R"({"A": {"x": "hunter2-secret"}})", false, true}}) {
        config.Write(c.text);
        testing::internal::CaptureStderr();
        Platform::Secrets::Reload();
        const std::string said = testing::internal::GetCapturedStderr();
        // Checked for the good file as well: the value must not appear in the output in any case.
        EXPECT_EQ(said.find("hunter2"), std::string::npos) << said;
        if (c.warned) {
            EXPECT_NE(said.find(config.File()), std::string::npos) << c.text << "\n" << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.text << "\n" << said;
        } else {
            EXPECT_EQ(said, "") << c.text;
        }
        EXPECT_EQ(Platform::Secrets::Find("A", "x").has_value(), c.kept) << c.text;
        // A number is not turned into text, so "n" counts as absent even where "x" is found.
        EXPECT_FALSE(Platform::Secrets::Find("A", "n").has_value()) << c.text;
    }

    std::filesystem::remove(config.File());
    testing::internal::CaptureStderr();
    Platform::Secrets::Reload();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no file is no fault";
}

}  // namespace

// Taken out of the environment, the secrets are still there for the program, and a program it
// starts afterwards gets none of them.
TEST(Secrets, TakenFromTheEnvironmentTheyReachNoChild) {
    ::setenv("KERNIX_SECRETS_TEST_CHILD_TOKEN", "child-secret-1", 1);
    ::setenv("KERNIX_SECRETS_TEST_OTHER", "child-secret-2", 1);
    ::setenv("SECRETS_TEST_PLAIN", "kept", 1);
    Platform::Secrets::TakeFromEnvironment();
    // Only the process environment loses the variables; lookups by section and key still find the
    // values.
    EXPECT_EQ(Platform::Secrets::Get("SecretsTest", "childToken"), "child-secret-1");
    EXPECT_EQ(Platform::Secrets::Get("SecretsTest", "other"), "child-secret-2");
    EXPECT_EQ(std::getenv("KERNIX_SECRETS_TEST_CHILD_TOKEN"), nullptr);

    std::string seen;
    if (FILE* child = ::popen("env", "r")) {
        char buffer[4096];
        // Reads to the end of the output, since the listing may be longer than one buffer.
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), child)) > 0;) seen.append(buffer, n);
        EXPECT_EQ(::pclose(child), 0);
    }
    // Without this the two checks that follow would also pass on empty output, for example if the
    // child had failed to start.
    EXPECT_NE(seen.find("SECRETS_TEST_PLAIN=kept"), std::string::npos) << "the child saw its environment";
    EXPECT_EQ(seen.find("KERNIX_"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("child-secret"), std::string::npos);
    ::unsetenv("SECRETS_TEST_PLAIN");
}
