// A text drawn in the world rather than in the UI: the stand-in for the engine's 3D text mesh,
// which this host does not have. It keeps the shown text and the sorting layer of its renderer
// (by name); the host draws nothing for it. Main thread only.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Pelnor::Services::DevTools::Language {

class TextMesh : public Engine::Behaviour {
public:
    const std::string& text() const { return value; }
    void SetText(std::string v) { value = std::move(v); }
    // The renderer's sorting layer.
    const std::string& sortingLayerName() const { return layer; }
    void SetSortingLayerName(std::string v) { layer = std::move(v); }

private:
    std::string value;
    std::string layer = "Default";
};

}  // namespace Pelnor::Services::DevTools::Language
