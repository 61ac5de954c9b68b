#include "engine/ui/imgui/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <imgui.h>

namespace engine {

namespace {

// A round, heavy face reads well on small screens; it comes with the system's DejaVu fonts.
constexpr const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Letters are drawn over a rim this share of their height wide (see ImGuiLayer::OutlineFor).
// The glyphs of the rim's fonts spread that far, so the atlas keeps them at least twice as far
// apart.
constexpr float rimShare = 0.06f;

int RimPixels(float fontPixels) { return static_cast<int>(std::ceil(rimShare * fontPixels)); }

// The rim's copy of a font: each glyph grown by the rim, every pixel taking the strongest
// coverage within that distance (a disc), so one draw gives what eight offset draws used to.
// Per glyph row, the strongest coverage within k pixels to either side is built up for every k
// up to the rim; a pixel then takes, over the rows of the disc, the span that row allows.
void Spread(ImFontAtlas& atlas, ImFont& font) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    const int r = RimPixels(font.FontSize);
    std::vector<int> span(2 * r + 1);  // half width of the disc's row at dy = i - r
    for (int dy = -r; dy <= r; ++dy)
        span[dy + r] = static_cast<int>(std::floor(std::sqrt(static_cast<float>(r * r - dy * dy))));
    std::vector<unsigned char> reach;  // [row][k][x] over the grown rectangle
    for (ImFontGlyph& g : font.Glyphs) {
        if (!g.Visible) continue;
        const int x0 = static_cast<int>(std::lround(g.U0 * w)), x1 = static_cast<int>(std::lround(g.U1 * w));
        const int y0 = static_cast<int>(std::lround(g.V0 * h)), y1 = static_cast<int>(std::lround(g.V1 * h));
        const int ex0 = std::max(0, x0 - r), ex1 = std::min(w, x1 + r);
        const int ey0 = std::max(0, y0 - r), ey1 = std::min(h, y1 + r);
        const int gw = ex1 - ex0, rows = y1 - y0;
        if (gw <= 0 || rows <= 0) continue;
        reach.assign(static_cast<size_t>(rows) * (r + 1) * gw, 0);
        auto at = [&](int row, int k) { return reach.data() + (static_cast<size_t>(row) * (r + 1) + k) * gw; };
        // The loops run along x without branches, so the compiler makes them vector code.
        for (int row = 0; row < rows; ++row) {
            std::copy_n(pixels + static_cast<size_t>(y0 + row) * w + x0, x1 - x0, at(row, 0) + (x0 - ex0));
            for (int k = 1; k <= r; ++k) {
                const unsigned char* from = at(row, k - 1);
                unsigned char* to = at(row, k);
                to[0] = gw > 1 ? std::max(from[0], from[1]) : from[0];
                for (int x = 1; x + 1 < gw; ++x) to[x] = std::max({from[x - 1], from[x], from[x + 1]});
                if (gw > 1) to[gw - 1] = std::max(from[gw - 2], from[gw - 1]);
            }
        }
        for (int y = ey0; y < ey1; ++y) {
            unsigned char* out = pixels + static_cast<size_t>(y) * w + ex0;
            std::fill_n(out, gw, 0);
            for (int dy = -r; dy <= r; ++dy) {
                const int row = y + dy - y0;
                if (row < 0 || row >= rows) continue;
                const unsigned char* from = at(row, span[dy + r]);
                for (int x = 0; x < gw; ++x) out[x] = std::max(out[x], from[x]);
            }
        }
        // The rim fonts are not oversampled: an atlas pixel is a font pixel.
        g.X0 -= static_cast<float>(x0 - ex0);
        g.X1 += static_cast<float>(ex1 - x1);
        g.Y0 -= static_cast<float>(y0 - ey0);
        g.Y1 += static_cast<float>(ey1 - y1);
        g.U0 = static_cast<float>(ex0) / w;
        g.U1 = static_cast<float>(ex1) / w;
        g.V0 = static_cast<float>(ey0) / h;
        g.V1 = static_cast<float>(ey1) / h;
    }
}

}  // namespace

UiFonts::UiFonts() : letters_(std::make_unique<ImFontAtlas>()) {
    if (std::filesystem::exists(fontFile)) {
        small_ = letters_->AddFontFromFileTTF(fontFile, smallPixels);
        // Letters this large gain nothing visible from being oversampled across, which would
        // make the atlas four times as tall and cost start-up its rasterising and upload.
        ImFontConfig large;
        large.OversampleH = 1;
        large_ = letters_->AddFontFromFileTTF(fontFile, largePixels, &large);
    }
    if (!small_ || !large_) {
        warning_ = std::string("font not found: ") + fontFile + "; using the built-in one";
        letters_->Clear();
        small_ = large_ = letters_->AddFontDefault();
    } else {
        MakeRims(fontFile);
    }
    // Built here, so the renderer finds the pixels ready to upload.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    letters_->GetTexDataAsAlpha8(&pixels, &w, &h);
}

UiFonts::~UiFonts() = default;
UiFonts::UiFonts(UiFonts&&) noexcept = default;
UiFonts& UiFonts::operator=(UiFonts&&) noexcept = default;

std::future<UiFonts> UiFonts::MakeLater() {
    return std::async(std::launch::async, [] { return UiFonts(); });
}

void UiFonts::MakeRims(const char* file) {
    // An atlas of their own, so only the rims' glyphs sit far apart, and they hold the
    // printable ASCII letters only (see ImGuiLayer::OutlineFor): both keep start-up short.
    static const ImWchar ascii[] = {0x20, 0x7E, 0};
    auto rims = std::make_unique<ImFontAtlas>();
    ImFontConfig rim;
    rim.OversampleH = rim.OversampleV = 1;
    ImFont* small = rims->AddFontFromFileTTF(file, smallPixels, &rim, ascii);
    ImFont* large = rims->AddFontFromFileTTF(file, largePixels, &rim, ascii);
    rims->TexGlyphPadding = 2 * RimPixels(largePixels) + 1;
    if (!small || !large || !rims->Build()) return;
    Spread(*rims, *small);
    Spread(*rims, *large);
    rims_ = std::move(rims);
    smallRim_ = small;
    largeRim_ = large;
}

}  // namespace engine
