// Which certificate authorities https transfers of the process trust. By default that is the
// system's store; SetCaFile points every later transfer (HttpClient and WebRequest alike) at a
// PEM file instead, so a private server or a test's own certificate can be trusted. Peer and
// host name verification stay on either way: there is no setting that turns them off.
//
//   Platform::TlsTrust::SetCaFile(dir / "ca.pem");   // only these authorities are trusted
//   ...
//   Platform::TlsTrust::SetCaFile("");               // back to the system's store
//
// Transfers already started keep the trust they started with. Safe from any thread.
#pragma once
#include <filesystem>
#include <string>

namespace Platform {

class TlsTrust {
public:
    // A path that is not an existing file is an ArgumentException (the setting stays as it
    // was); an empty path returns to the system's store.
    static void SetCaFile(const std::filesystem::path& path);
    // Empty while the system's store is used.
    static std::string CaFile();
};

}  // namespace Platform
