// The shipped executable started with no network at all (a network namespace of its own with
// only a down loopback): the services chain ends with one result line per service, the roads
// without an address say so, nothing the player could not act on is logged as an error, and what
// the run stored reaches the next start.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ExecutableRun.h"

namespace {

// The services of the shipped list, in their order.
const std::vector<std::string> kServices = {
    "Pelnor.Services.ExternalServices.Analytics.AnalyticsCenter",
    "Pelnor.Attribution.AttributionManager",
    "Pelnor.RemoteSettings.PelnorRemoteSettings",
    "Pelnor.Services.ExternalServices.Location.DeviceLocationManager",
    "Pelnor.IDFA.IdfaManager",
};

// The registry's failure line for the location service is its one error without an address; it
// is the registry's own fixed line.
const std::string kLocationFailure =
    "error: [ServicesManager] Service error: Failed to Init service of type Pelnor.Services.ExternalServices.Location.DeviceLocationManager.";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Runs the game headless for `frames` frames without any network.
Outcome RunOffline(const TempDir& dir, int frames) {
    return Shell("unshare -rn env " + dir.Duel() + " --headless --frames " + std::to_string(frames),
                 dir.path);
}

void ExpectUnshare() {
    ASSERT_EQ(std::system("unshare -rn true >/dev/null 2>&1"), 0)
        << "unshare -rn (util-linux) cannot make a network namespace here";
}

TEST(WholeGameOffline, ServicesChainEndsWithEachResultAndTheNotConfiguredRoads) {
    ASSERT_NO_FATAL_FAILURE(ExpectUnshare());
    TempDir dir;
    const Outcome run = RunOffline(dir, 60);
    ASSERT_EQ(run.status, 0) << run.output;

    // One result line per service, in the list's order: the chain ended.
    size_t last = 0;
    for (const std::string& service : kServices) {
        const std::string success = "[ServicesManager] Service " + service + " Init with success.";
        const std::string failure =
            "[ServicesManager] Service error: Failed to Init service of type " + service + ".";
        const size_t at = std::min(run.output.find(success), run.output.find(failure));
        ASSERT_NE(at, std::string::npos) << "no result line for " << service << "\n" << run.output;
        EXPECT_EQ(Count(run.output, success) + Count(run.output, failure), 1u) << service;
        EXPECT_GT(at, last) << service << " answered out of order";
        last = at;
    }
    EXPECT_EQ(run.output.find("Timeout error"), std::string::npos) << run.output;

    // The road without an address says so (once for each asker: the service, then the event
    // client's location fields) and asks nothing.
    EXPECT_GE(Count(run.output, "the public-IP echo address is not configured"), 1u) << run.output;
    EXPECT_EQ(run.output.find("Could not resolve"), std::string::npos) << run.output;

    // Errors: only the registry's line for the location service.
    for (const std::string& line : Lines(run.output)) {
        if (line.rfind("error:", 0) == 0) {
            EXPECT_EQ(line, kLocationFailure);
        }
    }

    // The remote settings report once that they took the shipped fallback.
    EXPECT_EQ(Count(run.output, "Sending Event 'remotesettings: 1"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "remote load asset: True"), 1u) << run.output;

    // The game's round: started once the hub is up, ended at quit.
    EXPECT_EQ(Count(run.output, "Sending Event 'start game: 1"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "Sending Event 'end game: 1"), 1u) << run.output;
}

TEST(WholeGameOffline, QuitKeepsWhatTheRunStoredForTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(ExpectUnshare());
    TempDir dir;
    const Outcome first = RunOffline(dir, 30);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Count(first.output, "Sending Event 'idfa consent response: 1"), 1u) << first.output;
    EXPECT_NE(first.output.find("retry: 0"), std::string::npos) << first.output;

    // The consent answer and the round counters were written at quit: the second start neither
    // asks again nor counts as a first attempt.
    const Outcome second = RunOffline(dir, 30);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("idfa consent response"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("retry: 1"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("[ServicesManager] Service Pelnor.IDFA.IdfaManager Init with success."),
              std::string::npos)
        << second.output;
}

}  // namespace
