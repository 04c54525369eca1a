#include <gtest/gtest.h>

#include "devtools/console/CellScript.h"
#include "devtools/console/RecyclableScroller.h"
#include "engine/ui/Canvas.h"
#include "platform/device/Device.h"
#include "tests/devtools/console/ConsoleFixture.h"
#include "tests/support/engine/UiDriver.h"

using namespace Pelnor::InGame::Editor;
using Engine::EngineLogType;

class LogSystemViews : public ConsoleFixture {
protected:
    LogSystemViews() { console->Open(); }

    // Logs one line per letter: L a Log line, W a warning, E an error.
    void LogKinds(const std::string& kinds) {
        int i = 0;
        for (char k : kinds) {
            const std::string text = std::string("line ") + k + std::to_string(i++);
            if (k == 'W')
                Engine::Debug::LogWarning(text);
            else if (k == 'E')
                Engine::Debug::LogError(text);
            else
                Engine::Debug::Log(text);
        }
        Drain();
    }
    std::vector<bool> Shades() const {
        std::vector<bool> out;
        for (int32_t index : console->DisplayedLogsInts())
            out.push_back(console->LogContainerList()[static_cast<size_t>(index)]->isBackgroundActive);
        return out;
    }
    RecyclableScroller& Scroller() const { return *console->consoleRefs.recyclableScroller; }
};

TEST_F(LogSystemViews, TogglesHideTypesAndRowsStayShadedFromA) {
    LogKinds("LWLWE");
    EXPECT_EQ(console->GetDisplayedLogsIntCount(), 5);
    EXPECT_EQ(Shades(), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(Scroller().GetItemCount(), 5);
    console->FilterLogType("Warning");
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(Shades(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(console->LogContainerList()[1]->isBackgroundActive);
    auto& refs = console->templateRefs;
    EXPECT_EQ(refs.warningLogs->color(), ConsoleColors::ToggleOffBackground);
    EXPECT_EQ(refs.warningLogsSprite->color(), ConsoleColors::ToggleOffIcon);
    EXPECT_EQ(refs.warningLogsCount->color(), ConsoleColors::CounterOff);
    console->FilterLogType("Exception");  // the error toggle
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{0, 2}));
    console->FilterLogType("Verbose");  // no toggle of that name
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{0, 2}));
    console->FilterLogType("Warning");
    EXPECT_EQ(refs.warningLogs->color(), ConsoleColors::RowShadeA);
    EXPECT_EQ(refs.warningLogsSprite->color(), ConsoleColors::WarningTint);
    EXPECT_EQ(refs.warningLogsCount->color(), ConsoleColors::CounterOn);
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(refs.infoLogsCount->text(), "2");
    EXPECT_EQ(refs.warningLogsCount->text(), "2");
    EXPECT_EQ(refs.errorLogsCount->text(), "1");
}

TEST_F(LogSystemViews, CountersCapAtNineHundredNinetyNine) {
    for (int i = 0; i < 999; ++i) Engine::Debug::LogWarning("w");
    Drain();
    EXPECT_EQ(console->templateRefs.warningLogsCount->text(), "999");
    Engine::Debug::LogWarning("w");
    Drain();
    EXPECT_EQ(console->templateRefs.warningLogsCount->text(), "999+");
}

TEST_F(LogSystemViews, TextFilterIgnoresCaseAndHoldsUntilAppliedAgain) {
    Engine::Debug::Log("Engine started");
    Engine::Debug::LogWarning("ENGINE hot");
    Engine::Debug::Log("menu open");
    Drain();
    auto& field = *console->templateRefs.filterText;
    field.SetText("eNgInE");  // the field's change applies the filter
    EXPECT_TRUE(console->IsFilterTextOn());
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(console->templateRefs.resetFilterText->sceneObject()->activeSelf());
    Engine::Debug::Log("engine stopped");
    Drain();
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{0, 1}));  // drained after the filter
    field.SetText("engine");
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{0, 1, 3}));
    console->ResetFilterText();
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(console->IsFilterTextOn());
    EXPECT_FALSE(console->templateRefs.resetFilterText->sceneObject()->activeSelf());
    EXPECT_EQ(console->GetDisplayedLogsIntCount(), 4);
}

TEST_F(LogSystemViews, TextFilterIgnoresTheCaseOfLettersBeyondAscii) {
    Engine::Debug::Log(
        "\xC3\x89"
        "chec du chargement");  // "Échec"
    Engine::Debug::Log(
        "\xC3\x89"
        "CHEC TOTAL");  // "ÉCHEC"
    Engine::Debug::Log(
        "\xC3\xA9"
        "chec r\xC3\xA9seau");  // "échec réseau"
    Engine::Debug::Log("echec sans accent");
    Engine::Debug::Log("\xD0\x9E\xD0\xA8\xD0\x98\xD0\x91\xD0\x9A\xD0\x90");  // "ОШИБКА"
    Drain();
    auto& field = *console->templateRefs.filterText;
    field.SetText(
        "\xC3\xA9"
        "chec");  // "échec"
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{0, 1, 2}));
    field.SetText(
        "\xC3\x89"
        "CHEC R\xC3\x89");  // "ÉCHEC RÉ"
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{2}));
    field.SetText("\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1");  // "ошиб"
    EXPECT_EQ(console->DisplayedLogsInts(), (std::vector<int32_t>{4}));
}

TEST_F(LogSystemViews, RowsShowTimeTypeAndIndexAndOnlyVisibleCellsExist) {
    for (int i = 0; i < 100; ++i) Engine::Debug::Log("row " + std::to_string(i));
    Drain();
    Engine::UI::Canvas::ForceUpdateCanvases();
    host.RunFrames(1);
    auto* list = Scroller().recyclingListView.get();
    ASSERT_NE(list, nullptr);
    EXPECT_LT(list->Cells().size(), 30u);
    auto* cell = list->Cells()[0]->GetComponent<CellScript>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->idLabel->text(), "0");
    EXPECT_EQ(cell->descriptionLabel->text(), console->Logs()[0]->GetTime() + " row 0");
    EXPECT_EQ(cell->typeLabel->sprite(), console->templateRefs.infoLogsAsset);
    EXPECT_EQ(cell->background->color(), ConsoleColors::RowShadeA);
    EXPECT_EQ(list->Cells()[1]->GetComponent<CellScript>()->background->color(), ConsoleColors::RowShadeB);
}

TEST_F(LogSystemViews, DetailViewHasOneRowPerLineAndALastRowTwentyTaller) {
    Engine::Debug::Write(EngineLogType::Warning, "first", "at A()\nat B()\n");
    Drain();
    host.RunFrames(1);
    auto* cell = Scroller().recyclingListView->Cells()[0].get();
    console->ShowLogDetails(cell->GetComponent<LogTemplate>());
    ASSERT_TRUE(console->IsLogDetail());
    EXPECT_TRUE(console->detailPanel->activeSelf());
    const std::string full = console->Logs()[0]->GetTime() + " first\nat A()\nat B()";
    EXPECT_EQ(console->LogDetailToCopy(), full);
    const auto& rows = console->LogDetailList();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<float> heights;
    for (const auto& row : rows) {
        const float h = LogSystem::HeightCalculation(*row->GetDescription());
        heights.push_back(h);
        EXPECT_FLOAT_EQ(row->GetBackground()->sceneObject()->rectTransform()->sizeDelta().y,
                        row == rows.back() ? h + 20 : h);
        EXPECT_EQ(row->GetDescription()->lineSpacing(), 1.5f);
    }
    EXPECT_EQ(rows[0]->GetDescription()->text(), console->Logs()[0]->GetTime() + " first");
    EXPECT_EQ(rows[2]->GetDescription()->text(), "at B()");
    EXPECT_EQ(rows[0]->GetBackground()->color(), ConsoleColors::RowShadeA);
    EXPECT_EQ(rows[1]->GetBackground()->color(), ConsoleColors::RowShadeB);
    EXPECT_EQ(console->templateRefs.detailedLogType->color(), ConsoleColors::WarningTint);
    EXPECT_EQ(console->templateRefs.detailedLogType->sprite(), console->templateRefs.warningLogsAsset);
    EXPECT_GT(heights[0], 120.0f);

    // A text that ends with a line break: an empty last row.
    Engine::Debug::Log("tail\n");
    Drain();
    LogTemplate probe;
    Engine::UI::Text index;
    index.SetText("1");
    probe.index = &index;
    console->ShowLogDetails(&probe);
    ASSERT_EQ(console->LogDetailList().size(), 2u);
    EXPECT_EQ(console->LogDetailList().back()->GetDescription()->text(), "");
    console->BackToConsole();
    EXPECT_FALSE(console->IsLogDetail());
    EXPECT_TRUE(console->LogDetailList().empty());
    EXPECT_FALSE(console->detailPanel->activeSelf());
}

TEST_F(LogSystemViews, CopyPutsTheEntryOnTheClipboardWithATwoSecondNotice) {
    Engine::Debug::LogError("copied text");
    Drain();
    host.RunFrames(1);
    console->ShowLogDetails(Scroller().recyclingListView->Cells()[0]->GetComponent<LogTemplate>());
    console->CopyToClipboard();
    EXPECT_EQ(Platform::Device::Clipboard::GetText(), console->Logs()[0]->GetTime() + " copied text");
    EXPECT_TRUE(console->templateRefs.copyTextPopup->activeSelf());
    host.Advance(1.9);
    EXPECT_TRUE(console->templateRefs.copyTextPopup->activeSelf());
    host.Advance(0.2);
    EXPECT_FALSE(console->templateRefs.copyTextPopup->activeSelf());
    console->BackToConsole();
    console->CopyToClipboard();
    EXPECT_EQ(Platform::Device::Clipboard::GetText(), "");
}

TEST_F(LogSystemViews, HideErasesRowRecordsAndShowRebuildsThem) {
    LogKinds("LLW");
    console->templateRefs.filterText->SetText("W");
    EXPECT_EQ(console->GetDisplayedLogsIntCount(), 1);
    console->Hide();
    EXPECT_TRUE(console->GetClosed());
    EXPECT_FALSE(console->panel->activeSelf());
    EXPECT_EQ(console->LogsList().Count(), 0);
    EXPECT_TRUE(console->LogContainerList().empty());
    console->Show();
    EXPECT_FALSE(console->GetClosed());
    EXPECT_EQ(console->LogsList().Count(), 3);
    EXPECT_EQ(console->GetDisplayedLogsIntCount(), 1);  // the filter text is applied again
}

TEST_F(LogSystemViews, VersionLineNamesTheSelectedApplication) {
    SelectApplication(true);
    console->UpdateInfos();
    EXPECT_EQ(console->templateRefs.versionBuildInfo->text(), "v1.4.0 (42)");
    SelectApplication(false);
    console->templateRefs.versionBuildInfo->SetText("kept");
    console->UpdateInfos();
    EXPECT_EQ(console->templateRefs.versionBuildInfo->text(), "kept");
}

TEST_F(LogSystemViews, ClicksOnTheControlsReachTheConsole) {
    LogKinds("LW");
    host.RunFrames(1);
    UiDriver ui;
    EXPECT_TRUE(ui.Click("LogConsole/Panel/Bar/WarningToggle"));
    EXPECT_FALSE(console->IsSelectedWarning());
    EXPECT_EQ(console->GetDisplayedLogsIntCount(), 1);
    host.RunFrames(1);
    Engine::SceneObject* row = Scroller().recyclingListView->Cells()[0].get();
    EXPECT_TRUE(ui.ClickAt(ui.CenterOf(UiDriver::PathOf(row))));
    EXPECT_TRUE(console->IsLogDetail());
    host.RunFrames(1);
    EXPECT_TRUE(ui.Click("LogConsole/Panel/Detail/Back"));
    EXPECT_FALSE(console->IsLogDetail());
    EXPECT_TRUE(ui.Click("LogConsole/Panel/Bar/Close"));
    EXPECT_TRUE(console->GetClosed());
}
