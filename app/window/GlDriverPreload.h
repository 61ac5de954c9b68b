#pragma once
#include <thread>

namespace app {

// Loads the system's GL driver on a worker thread while the window is being opened. The driver
// is the largest piece of a window's start (a software one brings a whole compiler along), and
// SDL only loads it once it has set up the display, as it makes the window. EGL without a
// surface loads the same driver with no display at all, so when SDL asks for it, it is there.
// Nothing else of it is kept. A system without EGL, or whose EGL needs a surface, loses only
// the try.
class GlDriverPreload {
public:
    GlDriverPreload();
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

private:
    std::thread worker_;
};

}  // namespace app
