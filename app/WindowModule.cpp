#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* moduleName = "bricktide-window.so";
using Entry = int (*)(const Options&, const LevelSet&, engine::Services&, const Tape&);

// Beside the program (a build), else where the installed layout puts it from the program.
fs::path ModuleFile() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return moduleName;
    const fs::path beside = self.parent_path() / moduleName;
    if (fs::exists(beside, error)) return beside;
    return (self.parent_path() / BRICKTIDE_MODULE_DIR_FROM_PROGRAM / moduleName).lexically_normal();
}

}  // namespace

int RunWindowModule(const Options& options, const LevelSet& levels, engine::Services& services, const Tape& tape) {
    const fs::path file = ModuleFile();
    // Never closed: the window's libraries keep their own state until the program exits.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* why = module ? nullptr : dlerror();
    auto entry = module ? reinterpret_cast<Entry>(dlsym(module, "BricktideRunWindow")) : nullptr;
    if (module && !entry) why = dlerror();
    if (!entry)
        throw std::runtime_error("cannot open the window module " + file.string() + " (" + (why ? why : "no entry") +
                                 "); reinstall, or run with --headless");
    return entry(options, levels, services, tape);
}

}  // namespace app
