/*
 * Pairs each TimeOfDay value with its name; the unnamed argument only selects the overload, and
 * the static table keeps the returned span valid after the call.
 */
#include "engine/render/Theme.h"

#include <array>

namespace engine {

std::span<const EnumEntry> EnumEntriesOf(TimeOfDay) {
    static constexpr std::array<EnumEntry, 6> entries{{
        {"Dawn", static_cast<int>(TimeOfDay::Dawn)},
        {"Noon", static_cast<int>(TimeOfDay::Noon)},
        {"Afternoon", static_cast<int>(TimeOfDay::Afternoon)},
        {"Dusk", static_cast<int>(TimeOfDay::Dusk)},
        {"Overcast", static_cast<int>(TimeOfDay::Overcast)},
        {"Night", static_cast<int>(TimeOfDay::Night)},
    }};
    return entries;
}

}  // namespace engine
