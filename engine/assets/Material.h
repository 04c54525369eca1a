// A shader and a material: the bag of named parameters (floats, vectors, colours, textures) that
// a draw through the shader reads. The engine host runs no GPU programs: a shader may carry a CPU
// program that Graphics::Blit runs with the material; without one, a blit through it is a plain
// copy. Shaders and materials are shared objects (see Texture2D.h). Main thread only.
//
//   auto material = std::make_shared<Engine::Material>(shader);
//   material->SetFloat("_Progress", progress);
//   material->SetVector("_Origin", {origin.x, origin.y, 0, 0});
//   Engine::Graphics::Blit(source, destination, material.get());
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "platform/core/Math.h"

namespace Engine {

class Material;
class RenderTexture;
class Texture;

class Shader : public Object {
public:
    // Draws `source` into `destination` as the shader would, reading its parameters from `material`.
    using Program =
        std::function<void(const Material& material, const Texture& source, RenderTexture& destination)>;

    explicit Shader(std::string name, Program program = {}, bool supported = true);

    // Whether the device can run the shader.
    bool isSupported() const { return supported; }
    const Program& program() const { return shaderProgram; }

private:
    Program shaderProgram;
    bool supported;
};

class Material : public Object {
public:
    // Raises ArgumentNullException for a null shader.
    explicit Material(std::shared_ptr<Shader> shader);

    const std::shared_ptr<Shader>& shader() const { return materialShader; }

    // A setter replaces the parameter's value and kind; getters answer 0, a zero vector, clear or
    // null when the parameter is absent or of another kind. Colours and vectors share their kind.
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, Platform::Vector4 value);
    void SetColor(std::string_view name, Platform::Color value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
    float GetFloat(std::string_view name) const;
    Platform::Vector4 GetVector(std::string_view name) const;
    Platform::Color GetColor(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    // The names set so far, in the order each was first set.
    std::vector<std::string> PropertyNames() const;

private:
    using Value = std::variant<float, Platform::Vector4, std::shared_ptr<Texture>>;
    void Set(std::string_view name, Value value);
    const Value* Find(std::string_view name) const;

    std::shared_ptr<Shader> materialShader;
    std::vector<std::pair<std::string, Value>> parameters;
};

}  // namespace Engine
