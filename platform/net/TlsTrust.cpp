/*
 * Holds one certificate file path for the whole process behind a mutex; CaFile returns a copy.
 */
#include "platform/net/TlsTrust.h"

#include <mutex>
#include <system_error>

#include "platform/core/Exceptions.h"

namespace Platform {

namespace {

std::mutex lock;
std::string caFile;

}  // namespace

void TlsTrust::SetCaFile(const std::filesystem::path& path) {
    std::error_code ec;
    // Passing ec makes a path that cannot be examined count as missing, where the other overload
    // would throw filesystem_error.
    if (!path.empty() && !std::filesystem::is_regular_file(path, ec)) {
        throw ArgumentException("The certificate authority file does not exist: " + path.string(), "path");
    }
    std::lock_guard l(lock);
    caFile = path.string();
}

std::string TlsTrust::CaFile() {
    std::lock_guard l(lock);
    return caFile;
}

}  // namespace Platform
