/*
 * Keeps a material's parameters as a list of name and value pairs, which the typed setters write
 * through Set and the getters read through Find. Both walk the list from the front and compare
 * whole names, so a lookup takes longer as parameters are added. A shader is just a name, a
 * program and a support flag.
 */
#include "engine/assets/Material.h"

#include "engine/assets/Texture.h"
#include "platform/core/Exceptions.h"

namespace Engine {

Shader::Shader(std::string name, Program program, bool supportedOnDevice)
    : shaderProgram(std::move(program)), supported(supportedOnDevice) {
    SetName(std::move(name));
}

Material::Material(std::shared_ptr<Shader> shader) : materialShader(std::move(shader)) {
    // Must come before the next line, which reads the shader's name.
    if (!materialShader) throw Platform::ArgumentNullException("shader");
    SetName(materialShader->name());
}

void Material::Set(std::string_view name, Value value) {
    // Replacing in place keeps each name unique and at its first position, the order PropertyNames
    // reports.
    for (auto& [key, stored] : parameters)
        if (key == name) {
            stored = std::move(value);
            return;
        }
    parameters.emplace_back(std::string(name), std::move(value));
}

// The result points into the list, so a Set that adds a name may invalidate it; the getters copy
// the value out at once.
const Material::Value* Material::Find(std::string_view name) const {
    for (const auto& [key, stored] : parameters)
        if (key == name) return &stored;
    return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    Set(name, value);
}
void Material::SetVector(std::string_view name, Platform::Vector4 value) {
    Set(name, value);
}
void Material::SetColor(std::string_view name, Platform::Color c) {
    // Stored as x = r, y = g, z = b, w = a; GetColor maps them back in the same order.
    Set(name, Platform::Vector4{c.r, c.g, c.b, c.a});
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Set(name, std::move(value));
}

float Material::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    // The kind is tested first because std::get throws on a variant that holds another kind.
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f;
}

Platform::Vector4 Material::GetVector(std::string_view name) const {
    const Value* v = Find(name);
    return v && std::holds_alternative<Platform::Vector4>(*v) ? std::get<Platform::Vector4>(*v)
                                                              : Platform::Vector4{};
}

Platform::Color Material::GetColor(std::string_view name) const {
    Platform::Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const Value* v = Find(name);
    return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v)
                                                                     : nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return Find(name) != nullptr;
}

std::vector<std::string> Material::PropertyNames() const {
    std::vector<std::string> names;
    names.reserve(parameters.size());
    for (const auto& [key, value] : parameters) names.push_back(key);
    return names;
}

}  // namespace Engine
