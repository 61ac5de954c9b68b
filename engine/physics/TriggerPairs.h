#pragma once
#include <memory>
#include <vector>

class btCollisionConfiguration;
class btCollisionDispatcher;
struct btCollisionAlgorithmCreateFunc;

namespace engine {

// A trigger only needs to know whether it overlaps, while Bullet's general convex test also
// works out contact points and, for shapes that overlap deeply, a penetration depth by an
// expensive search (EPA). That search ran every step a character stood in a boat's volume or
// a reach sphere rested in the ground. For pairs with a trigger on either side this picks a
// cheaper test: Bullet's direct one for a sphere against a box, an overlap-only distance test
// for a capsule, or an island's convex slab, against a box, sphere or capsule. Solid pairs keep
// Bullet's tests and their contacts, but for a box on a slab (see SlabContact.h).
class TriggerPairs {
public:
    TriggerPairs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);
    ~TriggerPairs();

private:
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> solids_;   // box on slab, either way round
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> choices_;  // the dispatcher holds them
};

}  // namespace engine
