// The file part of a form post: its bytes, the file name sent with it and its content type,
// chosen from the name's extension when none is given (png, json, assetbundle).
//
//   auto file = std::make_shared<FormFile>("/data/files/shot.png");   // "shot.png", image/png
//   if (!file->Bytes()) ...                                           // the file could not be read
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Texture2D;
class Sprite;
}  // namespace Engine

namespace Pelnor::Services::DevTools::Request {

class FormFile {
public:
    using ByteArray = std::vector<uint8_t>;

    FormFile(ByteArray bytes, std::optional<std::string> name,
             std::optional<std::string> mimeType = std::nullopt);
    // Reads the file at once; without a name, the part of the path after its last "/".
    explicit FormFile(const std::string& path, std::optional<std::string> name = std::nullopt);
    // The texture (or the sprite's area), made readable and encoded as PNG.
    FormFile(const std::shared_ptr<Engine::Texture2D>& texture, std::optional<std::string> name);
    FormFile(const std::shared_ptr<Engine::Sprite>& sprite, std::optional<std::string> name);

    const std::optional<std::string>& Path() const { return path; }
    void SetPath(std::optional<std::string> value) { path = std::move(value); }
    // Absent when the file could not be read.
    const std::optional<ByteArray>& Bytes() const { return bytes; }
    void SetBytes(std::optional<ByteArray> value) { bytes = std::move(value); }
    const std::optional<std::string>& Name() const { return name; }
    void SetName(std::optional<std::string> value) { name = std::move(value); }
    const std::optional<std::string>& MimeType() const { return mimeType; }
    void SetMimeType(std::optional<std::string> value) { mimeType = std::move(value); }

    // All bytes of the file; absent (and the error logged) when it cannot be read.
    static std::optional<ByteArray> GetBytes(const std::string& path);
    // The content type for a file name's extension: "image/png", "text/json", "text" or absent.
    static std::optional<std::string> MimeTypeFor(const std::optional<std::string>& name);

    void Init(std::optional<ByteArray> bytes, std::optional<std::string> name,
              std::optional<std::string> mimeType);

private:
    std::optional<std::string> path;
    std::optional<ByteArray> bytes;
    std::optional<std::string> name;
    std::optional<std::string> mimeType;
};

}  // namespace Pelnor::Services::DevTools::Request
