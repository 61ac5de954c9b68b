/*
 * Folds the state of a scene's characters, bricks and boats, in that fixed order, into one 64-bit
 * number, which the text form prints as hex. Each value changes the running hash that the next one
 * starts from, so equal results also need the scene to list its components in the same sequence.
 */
#include "game/match/EndStateHash.h"

#include <bit>
#include <cstdio>

#include "engine/core/Scene.h"
#include "game/bricks/Brick.h"
#include "game/characters/CharacterBase.h"
#include "game/stages/Boat.h"

namespace {

// FNV-1a, 64 bits, over the values' bits: floats that differ in their last bit differ here.
class Fnv {
public:
    void Add(uint32_t v) {
        // The shifts feed the low byte first whatever the machine's byte order: 0x01020304 goes in
        // as 04, 03, 02, 01.
        for (int i = 0; i < 4; ++i) hash_ = (hash_ ^ ((v >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
    void Add(int v) { Add(static_cast<uint32_t>(v)); }
    void Add(bool v) { Add(static_cast<uint32_t>(v)); }
    void Add(const glm::vec3& p) {
        for (int i = 0; i < 3; ++i) Add(std::bit_cast<uint32_t>(p[i]));
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

uint64_t EndStateHash(const engine::Scene& scene) {
    Fnv h;
    // Each list starts with its length, so a thing missing cannot pass for one of another kind.
    const auto characters = scene.FindComponents<CharacterBase>(true);
    h.Add(static_cast<uint32_t>(characters.size()));
    for (const CharacterBase* c : characters) {
        h.Add(c->Node().Position());
        h.Add(c->stageID);
    }
    const auto bricks = scene.FindComponents<Brick>(true);
    h.Add(static_cast<uint32_t>(bricks.size()));
    for (const Brick* b : bricks) {
        h.Add(b->Node().Position());
        h.Add(static_cast<int>(b->BrickGameColor()));
    }
    const auto boats = scene.FindComponents<Boat>(true);
    h.Add(static_cast<uint32_t>(boats.size()));
    for (const Boat* boat : boats) {
        const engine::Transform* model = boat->Model();
        // Added before the skip, so a boat without a model still leaves its mark.
        h.Add(model != nullptr);
        if (!model) continue;
        h.Add(model->Position());
        for (const engine::Transform* group : model->Children()) {
            h.Add(static_cast<uint32_t>(group->Children().size()));
            for (const engine::Transform* piece : group->Children()) h.Add(piece->Owner().ActiveSelf());
        }
    }
    return h.Value();
}

std::string EndStateHashText(const engine::Scene& scene) {
    // Sixteen digits and the terminating null; the format pads with leading zeros, so the width is
    // constant.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(EndStateHash(scene)));
    return text;
}
