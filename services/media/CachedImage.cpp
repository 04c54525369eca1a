/*
 * Holds one picture in two forms, base64 text and sprite, and makes either from the other when it
 * is first needed. Init fills the text and GetSprite decodes it; the other constructor fills the
 * sprite and ToJSON has GetBase64 encode it. A result that was made is kept in its member for
 * later calls.
 */
#include "services/media/CachedImage.h"

#include <exception>

#include "engine/assets/Texture2D.h"
#include "foundation/logging/KernixLog.h"
#include "platform/crypto/Base64.h"

namespace Pelnor::Services::DevTools {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObject;
using Services::UI::ZenthicConsole::KernixLog;

CachedImage::CachedImage(const JSONObjectPtr& json) {
    Init(json);
}

CachedImage::CachedImage(std::string suffix, std::shared_ptr<Engine::Sprite> sprite)
    : _suffix(std::move(suffix)), _sprite(std::move(sprite)) {}

void CachedImage::Init(const JSONObjectPtr& json) {
    // A null-like json changes nothing: the present suffix and text stay.
    if (JSONNode::IsNullLike(json.get())) return;
    _suffix = JSONNode::ToText(json["suffix"]);
    _image64 = JSONNode::ToText(json["image64"]);
}

CachedImage::JSONObjectPtr CachedImage::ToJSON() const {
    JSONObjectPtr json(std::make_shared<JSONObject>());
    json->Add("suffix", JSONNodePtr(_suffix));
    json->Add("image64", JSONNodePtr(GetBase64()));
    return json;
}

bool CachedImage::SuffixEquals(const std::string& suffix) const {
    if (_suffix.empty()) return suffix.empty();
    return _suffix == suffix;
}

// A failure is logged but not remembered: _sprite stays null, and the next call decodes and logs
// again.
std::shared_ptr<Engine::Sprite> CachedImage::GetSprite() {
    if (_sprite) return _sprite;
    try {
        const std::vector<uint8_t> bytes = Platform::Base64::Decode(_image64);
        // The loader gives the texture the picture's own size.
        auto texture = std::make_shared<Engine::Texture2D>(1, 1);
        if (!texture->LoadImage(bytes)) {
            KernixLog::LogError(KernixLog::LogSource::Kernix, "CachedImage: the stored picture is not a PNG");
            return nullptr;
        }
        const Platform::Rect area{0, 0, static_cast<float>(texture->width()),
                                  static_cast<float>(texture->height())};
        _sprite = Engine::Sprite::Create(texture, area, PIVOT);
    } catch (const std::exception& e) {
        KernixLog::LogError(KernixLog::LogSource::Kernix,
                            std::string("CachedImage: the stored picture cannot be read: ") + e.what());
        return nullptr;
    }
    return _sprite;
}

std::string CachedImage::GetBase64() const {
    // Stored text wins over the sprite, so a loaded record is written back with its own base64
    // rather than encoded anew. With neither text nor texture the result is empty.
    if (!_image64.empty() || !_sprite || !_sprite->texture()) return _image64;
    _image64 = Platform::Base64::Encode(_sprite->texture()->EncodeToPNG());
    return _image64;
}

}  // namespace Pelnor::Services::DevTools
