// The duel game's executable: builds the host, registers the stages and runs the frame loop.
//   duel [--headless] [--frames N]
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

int main(int argc, char** argv) {
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    Engine::Host host;
    host.Boot(0);
    int done = 0;
    host.RunRealtime([&] { return frames < 0 || done++ < frames; });
    host.Quit();
    return 0;
}
