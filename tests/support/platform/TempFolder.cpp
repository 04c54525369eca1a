/*
 * Tries random names until one yields a new folder, and removes the tree on destruction, ignoring
 * errors so that the destructor does not throw.
 */
#include "tests/support/platform/TempFolder.h"

#include <random>
#include <string>

TempFolder::TempFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path = base / ("duel-test-" + std::to_string(rd()));
        // False means the name is already taken; other failures throw and end the loop.
        if (std::filesystem::create_directory(path)) return;
    }
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}
