#pragma once
#include <memory>

struct btCollisionAlgorithmCreateFunc;

namespace engine {

// Solid contacts of a box (a brick) with an island's slab. While the box stands over the inside
// of the slab's outline, the only face it can meet is the top (or, below the middle, the
// bottom), so its corners against that plane are the contacts: four at once for a box lying
// flat, where Bullet's general convex test finds one point a step by an iterative search and
// builds the rest up over several steps. Over an edge or beside the slab, `general` (Bullet's
// test for the pair) answers. `boxFirst` tells which side of the pair the box is.
std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeBoxSlabContact(btCollisionAlgorithmCreateFunc* general,
                                                                    bool boxFirst);

}  // namespace engine
