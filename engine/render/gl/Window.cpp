#include "engine/render/gl/Window.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <SDL.h>

namespace engine {

namespace {

// A desktop session names its display; asking SDL anyway makes its probes print noise.
bool DesktopWithoutDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// `size` scaled down, keeping its shape, until it fits the display's usable area (the screen
// less panels and docks); a size that fits stays as it is.
glm::ivec2 FitToDisplay(glm::ivec2 size) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return size;
    const float scale = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(size.x),
                                  static_cast<float>(usable.h) / static_cast<float>(size.y)});
    return glm::max(glm::ivec2(glm::vec2(size) * scale), glm::ivec2(1));
}

}  // namespace

Window::Window(const std::string& title, glm::ivec2 size, bool gles, bool fitDisplay) {
    if (DesktopWithoutDisplay()) throw WindowError("no display to open a window on");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("cannot open a window (") + SDL_GetError() + ")");
    // Without a display SDL falls back to drawing nowhere; only take that when asked for.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no display to open a window on");
    }
    if (fitDisplay) size = FitToDisplay(size);
    // Phones' GPUs speak OpenGL ES; the shaders are written to suit both, so a desktop without
    // OpenGL 3.3 core falls back to ES 3.0 as well. Each try opens its own window, since the
    // kind of context decides how SDL binds GL to the window.
    std::string why;
    if (!(!gles && Open(title, size, false, why)) && !Open(title, size, true, why)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError((gles ? "no OpenGL ES 3.0 context (" : "no OpenGL 3.3 core or ES 3.0 context (") + why + ")");
    }
    // Frames are paced by the game loop, not by the display.
    SDL_GL_SetSwapInterval(0);
}

bool Window::Open(const std::string& title, glm::ivec2 size, bool es, std::string& why) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the figures seen through what hides them
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        why = SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    es_ = es;
    return true;
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
