#pragma once
#include <future>
#include <memory>
#include <string>

struct ImFont;
struct ImFontAtlas;

namespace engine {

// The UI's letters, rasterised: the game's font in two sizes in one atlas, and their rims (see
// ImGuiLayer::OutlineFor) in another. Making them takes longer than opening a window, and needs
// no window, so a window run makes them meanwhile on a worker thread (MakeLater).
class UiFonts {
public:
    static constexpr float smallPixels = 36.0f;
    static constexpr float largePixels = 96.0f;

    UiFonts();
    ~UiFonts();
    UiFonts(UiFonts&&) noexcept;
    UiFonts& operator=(UiFonts&&) noexcept;

    // Makes them on a worker thread. Dear ImGui keeps global state, so no ImGui context may be
    // made or used until the fonts are taken from the future.
    static std::future<UiFonts> MakeLater();

    // Empty when the font was found; else why the built-in one stands in (and there are no rims).
    const std::string& Warning() const { return warning_; }

private:
    friend class ImGuiLayer;
    void MakeRims(const char* file);

    std::unique_ptr<ImFontAtlas> letters_;
    std::unique_ptr<ImFontAtlas> rims_;  // nullptr when there are none
    ImFont* small_ = nullptr;
    ImFont* large_ = nullptr;
    ImFont* smallRim_ = nullptr;
    ImFont* largeRim_ = nullptr;
    std::string warning_;
};

}  // namespace engine
