/*
 * Supplies the name and number pairs of UIImage's two enums; each number must equal its
 * enumerator's position, and the static arrays outlive the returned spans.
 */
#include "engine/ui/UIImage.h"

#include <array>

namespace engine {

std::span<const EnumEntry> EnumEntriesOf(UIImage::Shape) {
    static constexpr std::array<EnumEntry, 6> entries{
        {{"Rectangle", 0}, {"Circle", 1}, {"Hand", 2}, {"Ring", 3}, {"Star", 4}, {"Arrow", 5}}};
    return entries;
}

std::span<const EnumEntry> EnumEntriesOf(UIImage::FillMethod) {
    static constexpr std::array<EnumEntry, 3> entries{{{"None", 0}, {"Horizontal", 1}, {"Radial", 2}}};
    return entries;
}

}  // namespace engine
