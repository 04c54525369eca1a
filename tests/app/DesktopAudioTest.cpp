// The game's mix as a sound card would get it: SDL's disk driver writes the mixed output to a
// file while a round is played in real time, and then all three sources start in one frame (the
// menu music, the drums and the match-win voice), the loudest moment the game has.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/desktop/DesktopAudio.h"
#include "tests/game/GameTestStage.h"

namespace {

namespace fs = std::filesystem;

// Steps frames at the real frame rate, so the audio plays as long as the game's clock runs.
bool Paced(GameTestStage& g, const std::function<bool()>& done, double seconds) {
    const double end = Engine::Time::timeAsDouble() + seconds;
    while (!done()) {
        if (Engine::Time::timeAsDouble() > end) return false;
        g.host.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    return true;
}

TEST(DesktopAudio, ARoundsMixStaysBelowFullScale) {
    GameTestStage g;
    const fs::path file = g.host.TempDir() / "mix.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        Engine::DesktopAudio audio;
        ASSERT_TRUE(audio.Open());
        g.GoToPickScreen();
        g.PickAndStart("Kenji", "Hanzo");
        ASSERT_TRUE(Paced(
            g, [&] { return g.game().State() == GameState::PLAYING; }, 6));
        g.Tap(true);
        ASSERT_TRUE(Paced(
            g, [&] { return g.game().State() == GameState::GAME_OVER; }, 3));
        g.sound().PlayMenu();
        g.sound().PlayDrums();
        g.sound().PlayMatchWin();
        Paced(
            g, [] { return false; }, 1.3);
        audio.Close();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");

    // 16-bit stereo at 48 kHz, as the device was opened.
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 48000u * 4 * 3) << "less than 3 s of sound was mixed";
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, &bytes[i], 2);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(peak, 32768 / 8) << "the round was hardly heard";
    EXPECT_LT(peak, 32767 * 98 / 100) << "the mix reaches full scale";
}

}  // namespace
