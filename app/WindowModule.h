#pragma once
#include <future>
#include <string>

#include "app/Options.h"
#include "app/Tape.h"

class LevelSet;
namespace engine {
struct Services;
}  // namespace engine

namespace app {

// The window, its drawing, sound and UI live in a module of their own that only a window run
// opens, so a headless run loads none of the window's libraries. The module lies beside the
// program in a build, in the installed module folder otherwise.
class WindowModule {
public:
    using Entry = int (*)(const Options&, const LevelSet&, engine::Services&, const Tape&);

    // Starts opening the module on a worker thread, so that its libraries load while the run
    // reads its save and its levels.
    WindowModule();
    // Plays RunWindow from the module; one that is missing or does not load throws, naming it.
    int Run(const Options& options, const LevelSet& levels, engine::Services& services, const Tape& tape);

private:
    struct Opened {
        Entry entry = nullptr;
        std::string error;  // when there is no entry
    };
    std::future<Opened> opened_;
};

}  // namespace app
