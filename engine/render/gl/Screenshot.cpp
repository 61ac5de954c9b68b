#include "engine/render/gl/Screenshot.h"

#include <stdexcept>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace engine {

void WriteScreenshot(const std::filesystem::path& file, glm::ivec2 size) {
    const size_t row = static_cast<size_t>(size.x) * 3;
    const size_t count = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    // RGBA is the one read format OpenGL ES guarantees; the picture keeps RGB.
    std::vector<unsigned char> pixels(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
    pixels.resize(count * 3);
    // GL rows run bottom-up; a picture file's run top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.string().c_str(), size.x, size.y, 3, pixels.data(), static_cast<int>(row)))
        throw std::runtime_error("cannot write the screenshot " + file.string());
}

}  // namespace engine
