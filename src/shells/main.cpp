#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/runtime/EventLoop.hpp"

int main(int argc, char** argv) {
  try {
    long quitAfter = -1;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--quit-after" && i + 1 < argc) quitAfter = std::strtol(argv[++i], nullptr, 10);
    }
    platform::runtime::RealClock clock;
    platform::runtime::EventLoop loop(clock);
    if (quitAfter >= 0) loop.setTimeout([&] { loop.quit(); }, quitAfter);
    loop.run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "videopoker: %s\n", e.what());
    return 1;
  }
}
