// The staff tools read in a real window of a virtual X display, at each window size the game
// supports: the open button shows the panel on its log console (with a long line, an accented
// one and a two-line one logged before), the detail of the long line and the console's two
// confirmations, then the parameters tab with every group and instance unfolded. In each drawn frame every
// text of the panel and the console is at least 10 px high on the 540 x 960 design, stands out from what is
// drawn behind it by 3:1 or more, and the panel's body hides the game: a bright backdrop put behind it
// changes none of its pixels. Each test runs itself again in the display; the screenshots stay in the build
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "devtools/console/CellScript.h"
#include "devtools/console/LogSystem.h"
#include "devtools/console/RecyclableScroller.h"
#include "devtools/console/RecyclingListView.h"
#include "engine/assets/Png.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuild.h"
#include "tests/app/StaffGame.h"
#include "tests/app/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
namespace Ed = Pelnor::InGame::Editor;
using DrawnText = Engine::DesktopRenderer::DrawnText;

constexpr const char* kSizeVariable = "DUEL_STAFF_WINDOW_SIZE";
constexpr float kMinHeight = 10;
constexpr double kMinContrast = 3;

// Relative luminance of an sRGB colour (0..1 channels).
double Luminance(double r, double g, double b) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool IsUnder(const Engine::Transform* t, const Engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// A drawn frame: the design-size picture and the texts as the renderer drew them.
struct Frame {
    Engine::Png::Image image;
    std::vector<DrawnText> texts;

    // Pixel at screen point (x, y), counted from the bottom-left as the engine does.
    const uint8_t* At(int x, int y) const { return VirtualDisplay::PixelAt(image, x, image.height - 1 - y); }
    // The pixels of a screen rectangle, clipped to the picture.
    template <class F>
    void ForEach(Engine::Rect r, F&& f) const {
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
        const int x1 = std::min(image.width, static_cast<int>(std::ceil(r.xMax())));
        const int y1 = std::min(image.height, static_cast<int>(std::ceil(r.yMax())));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) f(At(x, y));
    }
};

Frame Take(StaffGame& game, const fs::path& file) {
    game.host.RunFrames(2);
    EXPECT_TRUE(game.window->SaveScreenshot(file));
    return {VirtualDisplay::ReadPng(file), game.window->drawnTexts()};
}

// Checks every text line drawn in the frame by `tools` or below it; returns how many were checked.
int CheckTexts(const Frame& frame, const Engine::Transform* tools, const std::string& where) {
    int checked = 0;
    for (const DrawnText& t : frame.texts) {
        if (!t.source || !IsUnder(t.source->sceneObject()->transform(), tools)) continue;
        SCOPED_TRACE(where + ": \"" + t.text + "\"");
        ++checked;
        EXPECT_GE(t.size, kMinHeight);
        // What the line is drawn over: the commonest colour of its box (glyphs cover far less).
        std::map<std::tuple<int, int, int>, int> colours;
        frame.ForEach(t.visible, [&](const uint8_t* p) { ++colours[{p[0], p[1], p[2]}]; });
        if (colours.empty()) {
            ADD_FAILURE() << "drawn outside the picture";
            continue;
        }
        // Plain names rather than a structured binding: the lambda below reads them.
        const auto background = std::max_element(colours.begin(), colours.end(), [](auto& x, auto& y) {
                                    return x.second < y.second;
                                })->first;
        const auto r = std::get<0>(background), g = std::get<1>(background), b = std::get<2>(background);
        const double a = t.color.a;
        const double tr = t.color.r * a + r / 255.0 * (1 - a), tg = t.color.g * a + g / 255.0 * (1 - a),
                     tb = t.color.b * a + b / 255.0 * (1 - a);
        EXPECT_GE(Contrast(Luminance(tr, tg, tb), Luminance(r / 255.0, g / 255.0, b / 255.0)), kMinContrast)
            << "text " << tr * 255 << "," << tg * 255 << "," << tb * 255 << " on " << r << "," << g << ","
            << b;
        // Its glyphs are there: some pixel goes most of the way from the background to the text.
        const double wanted =
            std::max({std::abs(tr * 255 - r), std::abs(tg * 255 - g), std::abs(tb * 255 - b)});
        double reached = 0;
        frame.ForEach(t.visible, [&](const uint8_t* p) {
            reached =
                std::max({reached, std::abs(p[0] - static_cast<double>(r)),
                          std::abs(p[1] - static_cast<double>(g)), std::abs(p[2] - static_cast<double>(b))});
        });
        EXPECT_GE(reached, wanted * 0.6);
    }
    return checked;
}

// The panel's body with a bright backdrop between it and the game: not one pixel may change.
void ExpectOpaque(StaffGame& game, const Frame& before, const fs::path& file) {
    Engine::SceneObject* backdrop = Engine::UI::Build::RootCanvas("Backdrop", 29999);
    Engine::UI::Build::AddImage(backdrop, Engine::Color{1, 0.9f, 0.2f, 1});
    const Frame after = Take(game, file);
    Engine::DestroyImmediate(backdrop);
    Engine::UI::Canvas::ForceUpdateCanvases();
    const Engine::Rect body = game.panel->mainView->rectTransform()->ScreenRect();
    int changed = 0, pixels = 0;
    for (int y = static_cast<int>(body.y) + 1; y < static_cast<int>(body.yMax()) - 1; ++y)
        for (int x = static_cast<int>(body.x) + 1; x < static_cast<int>(body.xMax()) - 1; ++x) {
            const uint8_t *p = before.At(x, y), *q = after.At(x, y);
            ++pixels;
            if (std::abs(p[0] - q[0]) > 2 || std::abs(p[1] - q[1]) > 2 || std::abs(p[2] - q[2]) > 2)
                ++changed;
        }
    EXPECT_GT(pixels, 100000);
    EXPECT_EQ(changed, 0) << "of " << pixels << " pixels of the panel's body";
}

// The windowed part, at a window of `width` x `height`.
void ReadTheTools(int width, int height) {
    StaffGame game;
    ASSERT_TRUE(game.Start(width, height));
    Ed::InGameEditorUI* panel = game.panel;
    Ed::LogSystem* console = Ed::LogSystem::GetInstance();
    ASSERT_NE(console, nullptr);
    std::string longLine = "A long line:";
    for (int i = 0; i < 30; ++i) longLine += " word" + std::to_string(i);
    Engine::Debug::LogWarning(longLine);
    Engine::Debug::LogError("Échec de la connexion au serveur ÉCHEC");
    Engine::Debug::Log("two lines\nthe second");
    Engine::Debug::Log("info last");
    game.host.Advance(1.1);

    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const fs::path prefix = fs::path(DUEL_BINARY_DIR) / ("staff-window-" + size);
    const Engine::Transform* tools = panel->sceneObject()->transform();

    // The open button at the top centre shows the panel; a first opening is on the console.
    game.ClickOn(panel->openButtonRefs.openButtonRectTransform->sceneObject());
    ASSERT_TRUE(panel->mainView->activeSelf());
    ASSERT_TRUE(panel->logContainer->activeSelf());
    // Scrolled to the end of the list, as a drag would, where the lines above are.
    auto& list = *console->consoleRefs.recyclableScroller->recyclingListView;
    const float view = list.scrollRect->viewportRect()->rect().height;
    const float rows = static_cast<float>(console->GetDisplayedLogsIntCount()) * list.rowHeight;
    list.scrollRect->content()->SetAnchoredPosition({0, std::max(0.0f, rows - view)});
    const Frame logs = Take(game, prefix.string() + "-logs.png");
    EXPECT_GE(CheckTexts(logs, tools, "logs at " + size), 20);
    bool cut = false;
    for (const DrawnText& t : logs.texts)
        if (t.text.find("A long line: word0") != std::string::npos) {
            cut = t.text.size() >= 3 && t.text.substr(t.text.size() - 3) == "\u2026";
            EXPECT_GE(t.size, kMinHeight);
        }
    EXPECT_TRUE(cut) << "the long line ends with an ellipsis";
    EXPECT_TRUE(game.window->SaveWindowShot(prefix.string() + "-logs-window.png"));
    const auto windowShot = VirtualDisplay::ReadPng(prefix.string() + "-logs-window.png");
    EXPECT_EQ(windowShot.width, width);
    EXPECT_EQ(windowShot.height, height);
    ExpectOpaque(game, logs, prefix.string() + "-logs-backdrop.png");

    // The console's own views: the detail of the long line, and its two confirmations.
    for (size_t i = 0; i < list.Cells().size(); ++i)
        if (auto* cell = list.Cells()[i]->GetComponent<Ed::CellScript>();
            cell && list.RowOf(i) >= 0 &&
            cell->descriptionLabel->text().find("A long line") != std::string::npos)
            game.ClickOn(cell->sceneObject());
    ASSERT_TRUE(console->detailPanel->activeSelf());
    // Over the list, which it hides: its own texts are the ones to read.
    EXPECT_GE(CheckTexts(Take(game, prefix.string() + "-detail.png"), console->detailPanel->transform(),
                         "detail at " + size),
              3);
    console->BackToConsole();
    console->ClearLogsPopupRequest();
    ASSERT_TRUE(console->templateRefs.clearLogsRequest->activeSelf());
    EXPECT_GE(CheckTexts(Take(game, prefix.string() + "-clear.png"),
                         console->templateRefs.clearLogsRequest->transform(), "clear at " + size),
              3);
    console->CancelClearLogs();
    console->ShareLogsPopupRequest();
    ASSERT_TRUE(console->templateRefs.validationPopupRequest->activeSelf());
    EXPECT_GE(CheckTexts(Take(game, prefix.string() + "-share.png"),
                         console->templateRefs.validationPopupRequest->transform(), "share at " + size),
              4);
    console->CancelShareLogs();

    // The parameters tab, every group and instance unfolded.
    game.ClickOn(panel->parametersButton->sceneObject());
    ASSERT_TRUE(panel->editor->activeSelf());
    game.ClickOn(panel->foldGroupsButton->sceneObject());
    game.ClickOn(panel->foldInstancesButton->sceneObject());
    const Frame parameters = Take(game, prefix.string() + "-parameters.png");
    EXPECT_GE(CheckTexts(parameters, tools, "parameters at " + size), 15);
    EXPECT_TRUE(game.window->SaveWindowShot(prefix.string() + "-parameters-window.png"));
    ExpectOpaque(game, parameters, prefix.string() + "-parameters-backdrop.png");
    game.window->Close();
}

void Check(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (const char* asked = std::getenv(kSizeVariable)) {
        if (asked == size) ReadTheTools(width, height);
        return;
    }
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const auto run = VirtualDisplay::RunTest("StaffWindow." + name, kSizeVariable, size);
    ASSERT_TRUE(run.ok) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

TEST(StaffWindow, ReadableAtThePortraitDesignSize) {
    Check(540, 960);
}
TEST(StaffWindow, ReadableInALandscapeWindow) {
    Check(1000, 700);
}
TEST(StaffWindow, ReadableInASmallWindow) {
    Check(360, 640);
}

}  // namespace
