/*
 * Runs two jobs one after the other on a single worker: the constructor starts the warm-up, and
 * Release waits for it and then starts the clean-up. The EGL handles pass from one job to the next
 * without a lock, because the first thread is joined before the second starts. Handles left null
 * tell the clean-up how far the warm-up got.
 */
#include "app/window/GlDriverPreload.h"

#include <dlfcn.h>

#include <SDL.h>

namespace app {

namespace {

// The few EGL and GL names used here, looked up at run time so the game does not link EGL.
using Proc = void (*)();
constexpr unsigned platformSurfaceless = 0x31DD;  // EGL_PLATFORM_SURFACELESS_MESA
constexpr unsigned openGlApi = 0x30A2;            // EGL_OPENGL_API
constexpr int contextMajor = 0x3098, contextMinor = 0x30FB, contextProfile = 0x30FD, coreProfile = 0x1;
// Closes the list of name and value pairs; EGL reads on until it meets it.
constexpr int attributesEnd = 0x3038;
constexpr unsigned vertexShader = 0x8B31;  // GL_VERTEX_SHADER

// Null when the library lacks the name, so callers test the result before calling it.
template <typename Function>
Function Symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

template <typename Function>
Function GlProc(Proc (*getProc)(const char*), const char* name) {
    return reinterpret_cast<Function>(getProc(name));
}

}  // namespace

GlDriverPreload::GlDriverPreload() {
    // SDL's own libraries first (its event start opens the D-Bus one), so that they do not wait
    // behind the driver's: one library loads at a time.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    // Started in the body rather than the initialiser list: the handles are declared after
    // worker_, and must be null before the thread runs.
    worker_ = std::thread(&GlDriverPreload::WarmUp, this);
}

// The constructor and Release both leave a thread in worker_, and destroying it unjoined would end
// the program.
GlDriverPreload::~GlDriverPreload() {
    worker_.join();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Blocks if the warm-up is still running. The join must come first, as assigning over a running
// thread ends the program.
void GlDriverPreload::Release() {
    worker_.join();
    worker_ = std::thread(&GlDriverPreload::LetGo, this);
}

void GlDriverPreload::WarmUp() {
    // Never closed: closing it would unload the driver again.
    egl_ = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!egl_) return;
    auto getDisplay = Symbol<void* (*)(unsigned, void*, const long*)>(egl_, "eglGetPlatformDisplay");
    auto initialize = Symbol<unsigned (*)(void*, int*, int*)>(egl_, "eglInitialize");
    auto bindApi = Symbol<unsigned (*)(unsigned)>(egl_, "eglBindAPI");
    auto createContext = Symbol<void* (*)(void*, void*, void*, const int*)>(egl_, "eglCreateContext");
    auto makeCurrent = Symbol<unsigned (*)(void*, void*, void*, void*)>(egl_, "eglMakeCurrent");
    auto getProc = Symbol<Proc (*)(const char*)>(egl_, "eglGetProcAddress");
    if (!getDisplay || !initialize || !bindApi || !createContext || !makeCurrent || !getProc) return;
    void* display = getDisplay(platformSurfaceless, nullptr, nullptr);
    if (!display || !initialize(display, nullptr, nullptr)) return;
    // Stored only once initialised, so LetGo never terminates a display that did not start.
    display_ = display;
    const int attributes[] = {contextMajor, 3, contextMinor, 3, contextProfile, coreProfile, attributesEnd};
    // EGL keeps this choice per thread and starts with OpenGL ES, so it must be made here, before
    // the context.
    if (!bindApi(openGlApi)) return;
    context_ = createContext(display, nullptr, nullptr, attributes);
    if (!context_ || !makeCurrent(display, nullptr, nullptr, context_)) return;
    auto createShader = GlProc<unsigned (*)(unsigned)>(getProc, "glCreateShader");
    auto shaderSource = GlProc<void (*)(unsigned, int, const char* const*, const int*)>(getProc, "glShaderSource");
    auto compileShader = GlProc<void (*)(unsigned)>(getProc, "glCompileShader");
    auto deleteShader = GlProc<void (*)(unsigned)>(getProc, "glDeleteShader");
    if (createShader && shaderSource && compileShader && deleteShader) {
        const char* source = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
        const unsigned shader = createShader(vertexShader);
        shaderSource(shader, 1, &source, nullptr);
        compileShader(shader);
        deleteShader(shader);
    }
    // This thread must give the context up, because LetGo destroys it from another one.
    makeCurrent(display, nullptr, nullptr, nullptr);
}

void GlDriverPreload::LetGo() {
    if (!display_) return;
    auto destroyContext = Symbol<unsigned (*)(void*, void*)>(egl_, "eglDestroyContext");
    auto terminate = Symbol<unsigned (*)(void*)>(egl_, "eglTerminate");
    if (context_ && destroyContext) destroyContext(display_, context_);
    if (terminate) terminate(display_);
    // A second run finds no display and returns. egl_ stays, since the library remains loaded.
    context_ = display_ = nullptr;
}

}  // namespace app
