// The main of every test program. The tests run with user folders of their own (XDG_DATA_HOME and
// XDG_CONFIG_HOME in a fresh temporary folder), so nothing a test does, nor a program it starts,
// writes into the user's store (~/.local/share/duel) or reads the user's secrets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class TempUserFolders {
public:
    TempUserFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "duel-tests-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("duel tests: cannot make the temporary user folders");
            std::exit(1);
        }
        root = pattern;
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "config");
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    ~TempUserFolders() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempUserFolders(const TempUserFolders&) = delete;
    TempUserFolders& operator=(const TempUserFolders&) = delete;

private:
    std::filesystem::path root;
};

}  // namespace

int main(int argc, char** argv) {
    TempUserFolders folders;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
