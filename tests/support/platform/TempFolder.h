// A fresh folder under the system's temporary folder for files a test writes, removed (with all it
// holds) when the object goes.
//
//   TempFolder temp;
//   WriteFile(temp.Path() / "cert.pem", text);
#pragma once
#include <filesystem>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};
