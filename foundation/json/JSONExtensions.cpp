#include "foundation/json/JSONExtensions.h"

#include "engine/assets/Texture2D.h"
#include "platform/core/Exceptions.h"
#include "platform/crypto/Base64.h"

namespace Pelnor::Tools::Extensions::JSONExtensions {

JSONObjectPtr Merge(const JSONObjectPtr& baseObject, const JSONObjectPtr& newObject, bool replace) {
    if (!baseObject) throw Platform::ArgumentNullException("baseObject");
    if (!newObject || newObject == baseObject) return baseObject;
    for (auto [key, value] : *newObject) {
        if (!baseObject->Has(key)) {
            baseObject[key] = value;
            continue;
        }
        JSONNodePtr current = baseObject[key];
        if (current->IsObject() && value->IsObject()) {
            baseObject[key] = JSONNodePtr(Merge(current.AsObject(), value.AsObject(), replace));
        } else if (current->IsArray() && value->IsArray() && !replace) {
            baseObject[key] = JSONNodePtr(Merge(current.AsArray(), value.AsArray(), false));
        } else if (replace) {
            baseObject[key] = value;
        }
    }
    return baseObject;
}

JSONArrayPtr Merge(const JSONArrayPtr& baseArray, const JSONArrayPtr& newArray, bool replace) {
    if (!baseArray) throw Platform::ArgumentNullException("baseArray");
    if (!newArray || newArray == baseArray) return baseArray;
    int32_t count = newArray->Count();
    for (int32_t i = 0; i < count; ++i) {
        JSONNodePtr current = baseArray[i];
        JSONNodePtr item = newArray[i];
        if (current->IsObject() && item->IsObject()) {
            baseArray[i] = JSONNodePtr(Merge(current.AsObject(), item.AsObject(), replace));
        } else if (replace) {
            baseArray[i] = item;
        } else {
            baseArray->Add(item);
        }
    }
    return baseArray;
}

JSONObjectPtr ConvertToJSON(const Engine::Texture2D& texture) {
    JSONObjectPtr json(std::make_shared<JSONObject>());
    json->Add("width", texture.width());
    json->Add("height", texture.height());
    json->Add("texture", Platform::Base64::Encode(texture.EncodeToPNG()));
    return json;
}

std::shared_ptr<Engine::Texture2D> ConvertToTexture2D(const JSONObjectPtr& json) {
    if (!json) return nullptr;
    // Conversions, not `AsInt` reads: a missing width or height is not written into the caller's JSON.
    // The stored size is not trusted for allocation either; loading the image sets the real one.
    std::vector<uint8_t> png = Platform::Base64::Decode(Libs::JSON::JSONNode::ToText(json["texture"]));
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    if (!texture->LoadImage(png)) return nullptr;
    return texture;
}

}  // namespace Pelnor::Tools::Extensions::JSONExtensions
