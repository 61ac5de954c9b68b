#include "app/window/GlDriverPreload.h"

#include <dlfcn.h>

#include <SDL.h>

namespace app {

namespace {

using Display = void*;
using GetPlatformDisplay = Display (*)(unsigned platform, void* nativeDisplay, const long* attributes);
using Initialize = unsigned (*)(Display display, int* major, int* minor);
using Terminate = unsigned (*)(Display display);
constexpr unsigned platformSurfaceless = 0x31DD;  // EGL_PLATFORM_SURFACELESS_MESA

void LoadDriver() {
    // Never closed: closing it would unload the driver again.
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!egl) return;
    auto getDisplay = reinterpret_cast<GetPlatformDisplay>(dlsym(egl, "eglGetPlatformDisplay"));
    auto initialize = reinterpret_cast<Initialize>(dlsym(egl, "eglInitialize"));
    auto terminate = reinterpret_cast<Terminate>(dlsym(egl, "eglTerminate"));
    if (!getDisplay || !initialize || !terminate) return;
    Display display = getDisplay(platformSurfaceless, nullptr, nullptr);
    if (display && initialize(display, nullptr, nullptr)) terminate(display);
}

}  // namespace

GlDriverPreload::GlDriverPreload() {
    // SDL's own libraries first (its event start opens the D-Bus one), so that they do not wait
    // behind the driver's: one library loads at a time.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    worker_ = std::thread(LoadDriver);
}

GlDriverPreload::~GlDriverPreload() {
    worker_.join();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace app
