/*
 * Gathers the bytes, name and content type of one upload from raw bytes, a file on disk or an
 * image. The constructors all end in Init, which fills in a missing content type from the name. A
 * source that yields nothing leaves the bytes absent and throws nothing here, so callers test
 * Bytes() before sending.
 */
#include "services/http/FormFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "foundation/extensions/ImageExtensions.h"
#include "foundation/logging/KernixLog.h"

namespace Pelnor::Services::DevTools::Request {

using Services::UI::ZenthicConsole::KernixLog;
namespace ImageExtensions = Tools::Extensions::ImageExtensions;

namespace {

std::optional<FormFile::ByteArray> PngOf(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (!texture) return std::nullopt;
    auto readable = ImageExtensions::DecompressTexture2D(texture);
    if (!readable) return std::nullopt;
    return ImageExtensions::GetBytes(readable);
}

}  // namespace

FormFile::FormFile(ByteArray bytes, std::optional<std::string> name, std::optional<std::string> mimeType) {
    Init(std::move(bytes), std::move(name), std::move(mimeType));
}

FormFile::FormFile(const std::string& path, std::optional<std::string> name) : path(path) {
    if (!name)
        name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // A failed read still sets the name and content type; just the bytes stay absent.
    Init(GetBytes(path), std::move(name), std::nullopt);
}

FormFile::FormFile(const std::shared_ptr<Engine::Texture2D>& texture, std::optional<std::string> name) {
    Init(PngOf(texture), std::move(name), std::nullopt);
}

FormFile::FormFile(const std::shared_ptr<Engine::Sprite>& sprite, std::optional<std::string> name) {
    Init(PngOf(ImageExtensions::GetSpecificTexture(sprite, true)), std::move(name), std::nullopt);
}

std::optional<FormFile::ByteArray> FormFile::GetBytes(const std::string& path) {
    std::error_code error;
    std::ifstream in;
    // The error_code overload reports a missing path as false instead of throwing, and directories
    // never reach open().
    if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
    if (in.is_open()) {
        ByteArray data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty file passes this test and returns an empty array, which is distinct from
        // absent.
        if (!in.bad()) return data;
    }
    KernixLog::Log("Could not read the file " + path);
    return std::nullopt;
}

std::optional<std::string> FormFile::MimeTypeFor(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    auto dot = name->find_last_of('.');
    // Without a dot the whole name counts as the extension, so "png" gives "image/png". The match
    // is case-sensitive: "shot.PNG" gives none.
    std::string extension = dot == std::string::npos ? *name : name->substr(dot + 1);
    if (extension == "png") return "image/png";
    if (extension == "json") return "text/json";
    if (extension == "assetbundle") return "text";
    return std::nullopt;
}

void FormFile::Init(std::optional<ByteArray> bytesIn, std::optional<std::string> nameIn,
                    std::optional<std::string> mimeTypeIn) {
    // This must run before nameIn is moved from below, since the type is derived from it.
    if (!mimeTypeIn) mimeTypeIn = MimeTypeFor(nameIn);
    bytes = std::move(bytesIn);
    name = std::move(nameIn);
    mimeType = std::move(mimeTypeIn);
}

}  // namespace Pelnor::Services::DevTools::Request
