/*
 * Builds test archives in memory, makes a small sound file to put in them and lists the files
 * under a folder. libarchive writes through a callback that appends to a string, so making an
 * archive needs no file on disk, and a failed open, header, data or close call is thrown as a
 * runtime_error.
 */
#include "tests/support/engine/BundleArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace BundleArchive {

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Zip:
            return "zip";
        case Kind::Tar:
            return "tar";
        case Kind::TarGz:
            return "tar.gz";
    }
    return "?";
}

namespace {

la_ssize_t Append(archive*, void* out, const void* buffer, size_t length) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

}  // namespace

std::string Make(const Files& files, Kind kind) {
    std::string out;
    std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
    archive* a = writer.get();
    if (kind == Kind::Zip) {
        archive_write_set_format_zip(a);
    } else {
        archive_write_set_format_pax_restricted(a);
        if (kind == Kind::TarGz) archive_write_add_filter_gzip(a);
    }
    // Without this the last block would be padded with zeros to the full block size.
    archive_write_set_bytes_in_last_block(a, 1);
    if (archive_write_open(a, &out, nullptr, Append, nullptr) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(a));
    for (const auto& [path, content] : files) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                       archive_entry_free);
        archive_entry_set_pathname(entry.get(), path.c_str());
        // The size goes into the entry's header, so it has to be set before the header is written.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(content.size()));
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        if (archive_write_header(a, entry.get()) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(a));
        if (archive_write_data(a, content.data(), content.size()) != static_cast<la_ssize_t>(content.size()))
            throw std::runtime_error(archive_error_string(a));
    }
    // Closing writes the archive's end, for zip the central directory, and flushes the rest into
    // out, so it must come before the return.
    if (archive_write_close(a) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a));
    return out;
}

std::string Wav(int32_t samples) {
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const uint32_t data = static_cast<uint32_t>(samples) * 2;
    std::string w = "RIFF";
    // The RIFF size leaves out the file's first 8 bytes. For 100 samples data is 200, this field
    // 236 and the whole file 244 bytes.
    le(w, 36 + data, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);     // PCM
    le(w, 1, 2);     // mono
    le(w, 8000, 4);  // rate
    le(w, 16000, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, data, 4);
    // A rising ramp that wraps at 16 bits: sample 400 is 40000, which reads as -25536 in signed
    // PCM.
    for (int32_t i = 0; i < samples; ++i) le(w, static_cast<uint32_t>(i * 100) & 0xffff, 2);
    return w;
}

std::vector<std::string> FilesBelow(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    // The error code keeps a missing folder from throwing; the list is then empty.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace BundleArchive
