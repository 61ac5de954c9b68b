#pragma once
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;

    void Reflect(Fields& f) {
        f.Field("time", time);
        f.Field("value", value);
    }
};

// A number along time, blended linearly between keys; before the first key and after the
// last it holds their values, and without keys it is 0. Keys are authored in time order.
struct AnimationCurve {
    std::vector<CurveKey> keys;

    float Evaluate(float time) const;
    void Reflect(Fields& f) { f.Field("keys", keys); }
};

}  // namespace engine
