#pragma once
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

// The window could not be opened (no display, no usable OpenGL): the message says why.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An SDL window with an OpenGL 3.3 core context, or an OpenGL ES 3.0 one when `gles` asks for
// it or desktop OpenGL is missing; the context is current on this thread.
class Window {
public:
    // `fitDisplay` shrinks `size`, keeping its shape, to fit the display's usable area.
    Window(const std::string& title, glm::ivec2 size, bool gles = false, bool fitDisplay = false);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable size in pixels (may differ from the window size on high-density screens).
    glm::ivec2 DrawableSize() const;
    void Swap();

    SDL_Window* Handle() const { return window_; }
    bool Gles() const { return es_; }

private:
    bool Open(const std::string& title, glm::ivec2 size, bool es, std::string& why);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
};

}  // namespace engine
