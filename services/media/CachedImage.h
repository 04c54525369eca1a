// An image kept in the SDK's static data: a record {"suffix", "image64"} holding the picture as
// base64 of its PNG bytes, and the sprite made from it on demand (pivot at its centre).
//
//   CachedImage image(KernixStaticData::Instance()->GetJSON(path, nullptr).AsObject());
//   std::shared_ptr<Engine::Sprite> sprite = image.GetSprite();   // null when the image is broken
//
// Main thread (textures are).
#pragma once
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "foundation/json/JSON.h"
#include "foundation/json/JSONBasedClass.h"
#include "platform/core/Math.h"

namespace Pelnor::Services::DevTools {

class CachedImage : public Libs::JSON::JSONBasedClass {
public:
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;

    static inline const Platform::Vector2 PIVOT{0.5f, 0.5f};

    CachedImage() = default;
    explicit CachedImage(const JSONObjectPtr& json);
    CachedImage(std::string suffix, std::shared_ptr<Engine::Sprite> sprite);

    using JSONBasedClass::Init;
    void Init(const JSONObjectPtr& json) override;
    // {"suffix", "image64"}; empty members are left out.
    JSONObjectPtr ToJSON() const override;

    // True when both suffixes are empty; false when only this one is; else ordinal equality.
    bool SuffixEquals(const std::string& suffix) const;
    // The sprite over the whole decoded picture with pivot PIVOT, made once. Null (logged) when
    // the stored text is not base64 of a PNG.
    std::shared_ptr<Engine::Sprite> GetSprite();

private:
    // The stored base64, or that of the sprite's texture encoded as PNG (then kept).
    std::string GetBase64() const;

    std::string _suffix;
    mutable std::string _image64;
    std::shared_ptr<Engine::Sprite> _sprite;
};

}  // namespace Pelnor::Services::DevTools
