// Archives of named files for asset bundle tests (zip, tar or gzip-compressed tar), a small WAV
// sound to put in them, and a listing of what a cache folder holds.
//
//   std::string zip = BundleArchive::Make({{"katana.json", R"({"$type": "Sword"})"}});
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace BundleArchive {

enum class Kind { Zip, Tar, TarGz };
const char* Name(Kind kind);

using Files = std::vector<std::pair<std::string, std::string>>;  // path in the archive, content
std::string Make(const Files& files, Kind kind = Kind::Zip);

// A mono 16-bit PCM WAV file of `samples` frames at 8000 Hz.
std::string Wav(int32_t samples);

// Every file below `root`, as sorted paths relative to it ("name/00000001.bundle").
std::vector<std::string> FilesBelow(const std::filesystem::path& root);

}  // namespace BundleArchive
