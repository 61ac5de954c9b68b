#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"

class btCollisionDispatcher;
class btOverlappingPairCache;
class btPersistentManifold;
struct btOverlapFilterCallback;

namespace engine {

// Follows which collider pairs touch from step to step and turns the changes into trigger and
// contact callbacks. Pairs are keyed by collider ids, so the order of events never depends on
// Bullet's internal order.
class PairTracker {
public:
    PairTracker(btCollisionDispatcher& dispatcher, btOverlappingPairCache& pairCache);
    ~PairTracker();

    // Whether a pair can ever report or push (Bullet skips the others in its broadphase).
    static bool Matters(const Collider& a, const Collider& b);

    // Reads the touching pairs after a step and queues their events.
    void Collect();
    // The collider is leaving the world: its pairs end, reported at the next dispatch.
    void Forget(const Collider& collider);
    // Calls the listeners for what was queued.
    void Dispatch();

private:
    enum class Kind : uint8_t { Trigger, Contact };
    enum class Phase : uint8_t { End, Begin, Stay };  // the order of a step's events

    struct Pair {
        uint64_t idA, idB;  // idA < idB
        Kind kind;
        Collider* a;
        Collider* b;
        const btPersistentManifold* manifold;
        bool begun;  // its Begin reached the listeners, so it owes them an End
        bool operator<(const Pair& o) const {
            if (idA != o.idA) return idA < o.idA;
            if (idB != o.idB) return idB < o.idB;
            return kind < o.kind;
        }
        bool SameKey(const Pair& o) const { return idA == o.idA && idB == o.idB && kind == o.kind; }
    };
    struct Side {
        Ref<Collider> collider;
        uint32_t registration = 0;
        Ref<GameObject> bodyObject;  // the body's object when it is not the collider's own
    };
    struct Event {
        Phase phase;
        Kind kind;
        Side a, b;
        uint32_t firstPoint = 0, pointCount = 0;  // contact points as seen from a
    };

    static Side SideOf(Collider& collider);
    static Event MakeEvent(Phase phase, const Pair& pair);
    void AddContactPoints(Event& event, const Pair& pair);
    void MarkBegun(const Event& event);
    void Deliver(const Event& event, std::span<const ContactPoint> points);

    btCollisionDispatcher& dispatcher_;
    btOverlappingPairCache& pairCache_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::vector<Pair> touching_, scratch_;
    std::vector<Event> events_, pendingEnds_, ordering_;
    std::vector<ContactPoint> points_;
    std::vector<Event> dispatching_;  // reused between steps so a step allocates nothing
    std::vector<ContactPoint> dispatchingPoints_, flipped_;
};

}  // namespace engine
