#pragma once
#include <memory>

struct btCollisionAlgorithmCreateFunc;

namespace engine {

// Solid contacts of a box (a brick) with an island's slab. While the box's centre is over the
// slab's top, the top is all it can meet: its face that looks most downwards, cut to the slab's
// outline, touches the top wherever it reaches it, four contacts at once for a box lying flat,
// where Bullet's general convex test finds one point a step by an iterative search and builds
// the rest up over several steps (the box creeps meanwhile). Lower down, beside the slab's
// sides, `general` (Bullet's test for the pair) answers. `boxFirst` tells which side of the pair
// the box is.
std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeBoxSlabContact(btCollisionAlgorithmCreateFunc* general,
                                                                    bool boxFirst);

}  // namespace engine
