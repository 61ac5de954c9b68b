#pragma once
#include <thread>

namespace app {

// Loads the system's GL driver on a worker thread while the window is being opened, and has it
// compile one shader. The driver is the largest piece of a window's start (a software one
// brings a whole compiler along), and SDL only loads it once it has set up the display, as it
// makes the window. EGL without a surface loads the same driver with no display at all, so when
// SDL asks for it, it is there; and the driver keeps its shader compiler made while any context
// lives, so the window's first program does not make it again. A system without EGL, or whose
// EGL needs a surface, loses only the try.
class GlDriverPreload {
public:
    GlDriverPreload();
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // Once the window's context has compiled its programs: lets the worker's context go, on
    // the worker.
    void Release();

private:
    void WarmUp();
    void LetGo();

    std::thread worker_;
    void* egl_ = nullptr;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace app
