// The module's one entry, looked up by its name when the program opens the module.
#include "app/WindowModule.h"
#include "app/window/WindowRun.h"

extern "C" __attribute__((visibility("default"))) int BricktideRunWindow(const app::Options& options,
                                                                         const LevelSet& levels,
                                                                         engine::Services& services,
                                                                         const app::Tape& tape) {
    return app::RunWindow(options, levels, services, tape);
}
