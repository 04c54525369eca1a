// Frame cost of the UI toolkit: a canvas of 500 widgets (rows of a label, a button and a
// toggle in vertical layout groups inside a scroll view), its layout resolved and a pointer
// raycast made every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

SceneObject* Child(const std::string& name, SceneObject* parent) {
    return SceneObject::CreateUI(name, parent->transform());
}

// 500 widgets: a title, then rows of three (label, button, toggle), each row a horizontal group.
SceneObject* BuildScreen() {
    SceneObject* canvas = SceneObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* view = Child("Scroll View", canvas);
    view->rectTransform()->StretchToParent();
    view->AddComponent<Image>();
    auto& scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = Child("Content", view);
    auto* rt = content->rectTransform();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 12000});
    scroll.SetContent(rt);
    auto& column = content->AddComponent<VerticalLayoutGroup>();
    column.SetChildForceExpandHeight(false);
    column.SetSpacing(4);
    auto& title = Child("Title", content)->AddComponent<Text>();
    title.SetText("Settings and every option of the duel, in one long list that wraps");
    title.SetFontSize(28);
    for (int i = 0; i < 166; ++i) {
        SceneObject* row = Child("Row " + std::to_string(i), content);
        row->AddComponent<LayoutElement>().SetPreferredHeight(60);
        row->AddComponent<HorizontalLayoutGroup>().SetSpacing(8);
        auto& label = Child("Label", row)->AddComponent<Text>();
        label.SetText("Option number " + std::to_string(i));
        SceneObject* button = Child("Button", row);
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        SceneObject* toggle = Child("Toggle", row);
        toggle->AddComponent<Image>();
        toggle->AddComponent<Toggle>();
    }
    return canvas;
}

void BM_LayoutAndRaycastOf500Widgets(benchmark::State& state) {
    Host host;
    BuildScreen();
    auto& events = EventSystem::EnsureCurrent();
    host.Frame(1.0 / 60);
    float y = 10;
    size_t hits = 0;
    for (auto _ : state) {
        host.Frame(1.0 / 60);  // resolves the layout in the LateFrame phase
        hits += EventSystem::RaycastAll({270, y}).size();
        y = y >= 950 ? 10 : y + 7;
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(&events);
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LayoutAndRaycastOf500Widgets)->Unit(benchmark::kMicrosecond);

void BM_TapOn500WidgetCanvas(benchmark::State& state) {
    Host host;
    BuildScreen();
    auto& events = EventSystem::EnsureCurrent();
    host.Frame(1.0 / 60);
    for (auto _ : state) {
        events.PointerDown({300, 900});
        events.PointerUp({300, 900});
    }
}
BENCHMARK(BM_TapOn500WidgetCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
