// The game booted in a window of a virtual X display with its staff tools: the editor panel is
// up (hidden until its open button is tapped) and the log console captures. In a staff build the
// build's own switch opens the gate; in a normal one the test answer does. Clicks are given at
// points of the 540 x 960 design and land where the window shows them, whatever its size.
//
//   StaffGame game;
//   ASSERT_TRUE(game.Start());                       // or Start(1000, 700)
//   game.ClickOn(game.panel->openButton->sceneObject());
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "backend/device/PelnorerChecker.h"
#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorUI.h"
#include "engine/assets/Resources.h"
#include "engine/desktop/DesktopWindow.h"
#include "game/duel/GameStages.h"
#include "tests/app/VirtualDisplay.h"
#include "tests/support/engine/TestHost.h"

struct StaffGame {
    static constexpr int kDesignWidth = 540, kDesignHeight = 960;

    TestHost host;
    std::optional<Engine::DesktopWindow> window;
    Pelnor::InGame::Editor::InGameEditorUI* panel = nullptr;

    ::testing::AssertionResult Start(int width = kDesignWidth, int height = kDesignHeight) {
        using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;
        Engine::Resources::SetRoot(DUEL_SOURCE_DIR "/resources");
        if (!PelnorerChecker::IsPelnorer("")) PelnorerChecker::SetAnswerForTests(true);
        GameStages::Register();
        window.emplace(host, Engine::DesktopWindow::Options{
                                 .width = width, .height = height, .title = "Duel", .audio = false});
        if (!window->Open()) return ::testing::AssertionFailure() << "the window does not open";
        host.Boot(0);
        host.RunFrames(10);
        panel = Pelnor::InGame::Editor::InGameEditor::Instance()->EditorCanvas();
        if (!panel) return ::testing::AssertionFailure() << "no editor panel";
        return ::testing::AssertionSuccess();
    }

    // A click at the centre of a UI object, through the window's picture.
    void ClickOn(const Engine::SceneObject* object) {
        Engine::UI::Canvas::ForceUpdateCanvases();
        const Engine::Vector2 c = object->rectTransform()->ScreenRect().center();
        const Engine::Rect picture = window->pictureRect();
        const float x = picture.x + c.x * picture.width / kDesignWidth;
        const float y = picture.y + (kDesignHeight - c.y) * picture.height / kDesignHeight;
        VirtualDisplay::Click(host, static_cast<int>(x), static_cast<int>(y));
    }
};
