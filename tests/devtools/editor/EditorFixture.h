// A booted host with the staff gate open (or closed), the shipped resources and an empty first
// stage, on which the in-game editor starts as it does in the game; plus a marked component and
// a marked settings asset with one member of each kind the editor shows (their registration blocks
// are in ExposedMembersTest.cpp).
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/device/PelnorerChecker.h"
#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorCell.h"
#include "devtools/editor/InGameEditorUI.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Stage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/engine/UiDriver.h"

using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;

namespace EditorTest {

enum class Mode : int32_t { A = 0, B = 2 };

// A marked scene component: one member of every kind.
class Probe : public Engine::Behaviour {
public:
    int32_t count = 5;
    float speed = 1.5f;
    bool flag = false;
    Mode mode = Mode::B;
    std::string label = "hi";
    Engine::Vector2 offset{1, 2};
    Engine::Vector3 place{1, 2, 3};
    std::vector<int32_t> list{1, 2};
    int32_t locked = 7;  // read-only
    static inline int32_t shared = 3;
    int32_t Doubled() const { return count * 2; }  // a property without a setter
    int32_t calls = 0;
    void Poke() { ++calls; }
    void Add(int32_t n) { count += n; }  // has a parameter: no row
};

// A subclass: marked through its base.
class DerivedProbe : public Probe {
public:
    int32_t extra = 0;
};

// A member that is always a favourite, and one re-read every 10 frames.
class ForcedProbe : public Engine::Behaviour {
public:
    int32_t pinned = 1;
};
class AutoProbe : public Engine::Behaviour {
public:
    int32_t ticks = 0;
};

class RealTimeProbe : public Engine::Behaviour {
public:
    int32_t seconds = 0;
};

// A marked settings asset.
class ProbeSettings : public Engine::Asset {
public:
    int32_t level = 1;
};

// A marked class that is neither a component nor an asset.
class Plain {
public:
    int32_t value = 0;
};

class Editor {
public:
    explicit Editor(bool staff = true);
    Pelnor::InGame::Editor::InGameEditor& settings() const {
        return *Pelnor::InGame::Editor::InGameEditor::Instance();
    }
    Pelnor::InGame::Editor::InGameEditorUI* panel() const { return settings().EditorCanvas(); }
    // Opens the panel on the parameters tab and unfolds every group and instance.
    void OpenParameters();
    // The row of a member under its group and instance (paths from the panel's root), or null.
    Pelnor::InGame::Editor::InGameEditorCell* Row(const std::string& group, const std::string& instance,
                                                  const std::string& member) const;
    // Scrolls the parameters tab so that the object is in the middle of its view, as a drag would.
    void ScrollTo(const Engine::SceneObject* object);
    std::string RowPath(const std::string& group, const std::string& instance,
                        const std::string& member) const;

    TestHost host;
    std::optional<UiDriver> ui;
};

namespace Ed = Pelnor::InGame::Editor;

inline Editor::Editor(bool staff) {
    Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
    PelnorerChecker::SetAnswerForTests(staff);
    Engine::Stages::Register(0, "Empty", [] {});
    host.Boot(0);
    host.RunFrames(3);
    ui.emplace();
}

inline void Editor::OpenParameters() {
    settings().Show();
    if (settings().displayConsoleByDefault) settings().Switch();
    panel()->SetAllGroupsVisibility(true);
    panel()->SetAllInstancesVisibility(true);
    host.RunFrames(3);
}

inline void Editor::ScrollTo(const Engine::SceneObject* object) {
    Engine::UI::Canvas::ForceUpdateCanvases();
    auto* scroll = panel()->editor->GetComponent<Engine::UI::ScrollRect>();
    Engine::RectTransform* content = scroll->content();
    const float viewCenter = scroll->viewportRect()->ScreenRect().center().y;
    const float dy = viewCenter - object->rectTransform()->ScreenRect().center().y;
    const float scale = content->lossyScale().y;
    content->SetAnchoredPosition(content->anchoredPosition() +
                                 Engine::Vector2{0, dy / (scale > 0 ? scale : 1)});
    Engine::UI::Canvas::ForceUpdateCanvases();
}

inline std::string Editor::RowPath(const std::string& group, const std::string& instance,
                                   const std::string& member) const {
    return "InGameEditorCanvas/Scaler/SafeArea/MainView/Editor/Content/" + group + "/SubContent/" + instance +
           "/SubContent/" + member;
}

inline Ed::InGameEditorCell* Editor::Row(const std::string& group, const std::string& instance,
                                         const std::string& member) const {
    return ui->Get<Ed::InGameEditorCell>(RowPath(group, instance, member));
}

}  // namespace EditorTest
