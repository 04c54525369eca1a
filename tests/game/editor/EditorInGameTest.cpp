// The editor inside the whole game, headless, with the staff gate open: a change of the rounds
// setting made through the panel's widgets reaches the next match's score bar.
#include <gtest/gtest.h>

#include "backend/device/PelnorerChecker.h"
#include "devtools/editor/InGameEditor.h"
#include "devtools/editor/InGameEditorUI.h"
#include "devtools/editor/NumericsSerialization.h"
#include "game/screens/ScoreSquare.h"
#include "game/screens/ScoreView.h"
#include "tests/game/GameTestStage.h"

using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;

namespace {
using namespace Pelnor::InGame::Editor;

constexpr const char* kPanel = "InGameEditorCanvas/Scaler/SafeArea";

TEST(EditorInGame, RoundsEditedThroughThePanelSetTheNextMatchsScoreSquares) {
    GameTestStage g([](TestHost&) { PelnorerChecker::SetAnswerForTests(true); });
    UiDriver& ui = *g.ui;
    ScoreView& score = *UIController::Instance->scoreView;
    ASSERT_EQ(score.LeftScores().size(), 3u);

    // Open the panel with its (invisible) button, go to the parameters, unfold the rounds.
    ASSERT_TRUE(ui.Click(std::string(kPanel) + "/OpenButton"));
    g.host.RunFrames(1);
    InGameEditorUI& panel = *InGameEditor::Instance()->EditorCanvas();
    if (!panel.editor->activeSelf()) {
        ASSERT_TRUE(ui.Click(UiDriver::PathOf(panel.parametersButton->sceneObject())));
    }
    g.host.RunFrames(2);
    const std::string group = std::string(kPanel) + "/MainView/Editor/Content/RoundsSettings";
    ASSERT_TRUE(ui.Click(group + "/CellContent"));
    g.host.RunFrames(1);
    ASSERT_TRUE(ui.Click(group + "/SubContent/RoundsSettings/CellContent"));
    g.host.RunFrames(3);
    auto* row = ui.Get<InGameEditorCell>(group + "/SubContent/RoundsSettings/SubContent/rounds");
    ASSERT_NE(row, nullptr);
    auto* editor = dynamic_cast<IntSerialization*>(row->typeSerialization.get());
    ASSERT_NE(editor, nullptr);
    Engine::UI::InputField& field = *editor->vars->inputField;
    EXPECT_EQ(field.text(), "3");
    // "3" becomes "35", then the 3 goes: every keystroke is written at once.
    ASSERT_TRUE(ui.Type(UiDriver::PathOf(field.sceneObject()), "5"));
    EXPECT_EQ(g.game().RoundSettings()->rounds, 35);
    ui.PressKey(Engine::UI::EditKey::Home);
    ui.PressKey(Engine::UI::EditKey::Delete);
    EXPECT_EQ(g.game().RoundSettings()->rounds, 5);
    ASSERT_TRUE(ui.Click(UiDriver::PathOf(panel.closeButton->sceneObject())));
    EXPECT_FALSE(panel.mainView->activeSelf());

    // The next match has five squares a side.
    g.GoToPickScreen();
    g.PickAndStart("Kenji", "Kenji");
    ASSERT_TRUE(g.WaitFor([&] { return g.Shown("Screens/Ready"); }, 2.0));
    EXPECT_EQ(score.LeftScores().size(), 5u);
    EXPECT_EQ(score.RightScores().size(), 5u);
    g.host.RunFrames(1);
    EXPECT_EQ(score.LeftScores()[0]->transform()->parent()->childCount(), 5);
}

}  // namespace
