// The in-game editor's authoring data, made in code: the panel template (tabs, favourites strip,
// open button, frame-rate counter, staff switches), the row templates, and one value-editor
// template per editor class with the type-name map. Every template is a prefab of the current
// host; the panel lays itself out in a 1080 x 1920 reference frame scaled to the screen's width.
// Main thread only.
#pragma once
#include "devtools/editor/InGameEditor.h"

namespace Pelnor::InGame::Editor {

namespace InGameEditorTemplates {
// The height of a row in the reference frame.
inline constexpr float kRowHeight = 156;
inline constexpr float kReferenceWidth = 1080;
// Fills every template reference of `refs` that is empty.
void Build(InGameEditor::TemplateRefs& refs);
}  // namespace InGameEditorTemplates

// Keeps its rectangle at the reference width, scaled to the width of its parent (the screen), and
// as tall as the parent at that scale.
class ReferenceScaler : public Engine::Behaviour {
    ENGINE_CLONEABLE(ReferenceScaler)
public:
    ReferenceScaler() = default;
    float referenceWidth = InGameEditorTemplates::kReferenceWidth;
    void Fit();

protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

// Keeps a scroll view's content as tall as the rows it holds, so folding and tab changes scroll
// right.
class FitHeightToContent : public Engine::Behaviour {
    ENGINE_CLONEABLE(FitHeightToContent)
public:
    FitHeightToContent() = default;
    void Fit();

protected:
    void LateUpdate() override { Fit(); }
};

}  // namespace Pelnor::InGame::Editor
