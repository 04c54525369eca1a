// A staff run with the log console built and open, on a test host.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "backend/cloud/ApplicationSettings.h"
#include "backend/device/PelnorerChecker.h"
#include "devtools/console/ConsoleLinks.h"
#include "devtools/console/LogConsoleBuilder.h"
#include "devtools/console/LogSystem.h"
#include "engine/log/Debug.h"
#include "tests/support/engine/TestHost.h"

class ConsoleFixture : public ::testing::Test {
protected:
    ConsoleFixture() {
        Engine::LogCallbacks::SetConsoleOutput(false);
        Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker::SetAnswerForTests(true);
        console = Pelnor::InGame::Editor::LogConsoleBuilder::Build();
        host.RunFrames(1);
    }
    ~ConsoleFixture() override { Engine::LogCallbacks::SetConsoleOutput(true); }

    // Selects the application "Duel" ("duel", version 1.4.0, build 42), or none.
    static void SelectApplication(bool selected) {
        auto& settings = *Pelnor::Services::Cirrane::ApplicationSettings::Instance();
        settings.Set("duel", R"({"name":"Duel","slug":"duel","versionNumber":"1.4.0","buildNumber":42})");
        settings.selectedApplication = selected ? "duel" : "";
    }
    // Runs past the next drain.
    void Drain() { host.Advance(1.05); }
    // The entries whose text starts with `prefix`, in list order.
    std::vector<Pelnor::InGame::Editor::LogEntryPtr> Entries(const std::string& prefix) const {
        std::vector<Pelnor::InGame::Editor::LogEntryPtr> out;
        for (const auto& e : console->Logs())
            if (e->GetLogDescription().rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    TestHost host;
    Pelnor::InGame::Editor::LogSystem* console = nullptr;
};
