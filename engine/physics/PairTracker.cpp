#include "engine/physics/PairTracker.h"

#include <algorithm>
#include <iterator>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

namespace {
// Solid shapes this close count as touching, so a resting body does not flicker in and out.
constexpr float contactOffset = 0.01f;

Collider* ColliderOf(const btCollisionObject* object) { return static_cast<Collider*>(object->getUserPointer()); }

// Bullet asks this when a pair is about to enter the pair cache, not again while the pair stays
// there. A change that alters the answer therefore needs the object taken out and added again.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Collider* a = ColliderOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Collider* b = ColliderOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An object without a Collider is left to the group masks; Collect drops its manifolds
        // later.
        return !a || !b || PairTracker::Matters(*a, *b);
    }
};
}  // namespace

PairTracker::PairTracker(btCollisionDispatcher& dispatcher, btOverlappingPairCache& pairCache)
    : dispatcher_(dispatcher), pairCache_(pairCache), filter_(std::make_unique<PairFilter>()) {
    pairCache_.setOverlapFilterCallback(filter_.get());
}

// The cache holds a bare pointer to filter_, which dies with the tracker, so the cache must still
// exist here to let go of it.
PairTracker::~PairTracker() { pairCache_.setOverlapFilterCallback(nullptr); }

bool PairTracker::Matters(const Collider& a, const Collider& b) {
    using Role = Collider::Role;
    if (a.body_ && a.body_ == b.body_) return false;  // parts of one body never meet
    if (a.applied_.trigger || b.applied_.trigger) return a.role_ != Role::Static || b.role_ != Role::Static;
    // A character capsule and a loose body pass through each other: code teleports the capsule,
    // so all Bullet could give the body is a shove out of the overlap, and a character walking
    // by would drag loose pieces along (over an edge, into the sea).
    if ((a.IsCapsule() && b.role_ == Role::Dynamic) || (b.IsCapsule() && a.role_ == Role::Dynamic)) return false;
    return a.role_ == Role::Dynamic || b.role_ == Role::Dynamic;
}

PairTracker::Side PairTracker::SideOf(Collider& collider) {
    Side side{&collider, collider.registration_, nullptr};
    // Left null when body and collider share an object, or that object's listeners would be called
    // twice.
    if (collider.body_ && &collider.body_->Owner() != &collider.Owner()) side.bodyObject = &collider.body_->Owner();
    return side;
}

PairTracker::Event PairTracker::MakeEvent(Phase phase, const Pair& pair) {
    return Event{phase, pair.kind, SideOf(*pair.a), SideOf(*pair.b)};
}

// Copies the points out of the manifold now, since Bullet may reuse it before the listeners run.
// The event keeps an offset and a count into points_, because a pointer would break when the
// vector grows.
void PairTracker::AddContactPoints(Event& event, const Pair& pair) {
    const btPersistentManifold& m = *pair.manifold;
    // Bullet's normal points from its second body to its first. Collect may have swapped the pair
    // into id order, so the sign is turned where needed to make the normal point towards a.
    const float towardsA = m.getBody0() == pair.a->object_.get() ? 1.0f : -1.0f;
    event.firstPoint = static_cast<uint32_t>(points_.size());
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        if (p.getDistance() >= contactOffset) continue;
        points_.push_back({ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                           ToGlm(p.m_normalWorldOnB) * towardsA, p.getDistance()});
    }
    event.pointCount = static_cast<uint32_t>(points_.size()) - event.firstPoint;
}

void PairTracker::Collect() {
    scratch_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (m->getNumContacts() == 0 || !a || !b || !Matters(*a, *b)) continue;
        const bool trigger = a->applied_.trigger || b->applied_.trigger;
        // A trigger needs real overlap; a solid contact may be resting just apart.
        const float limit = trigger ? 0.0f : contactOffset;
        // With a gap of 0.005 a solid pair touches (below 0.01) but a trigger pair does not (not
        // below 0).
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p)
            touching = m->getContactPoint(p).getDistance() < limit;
        if (!touching) continue;
        // Bullet may give the ids as 7 and 3 in one step and 3 and 7 in the next; both become (3,
        // 7), so the pair keeps its key.
        if (b->Id() < a->Id()) std::swap(a, b);
        scratch_.push_back({a->Id(), b->Id(), trigger ? Kind::Trigger : Kind::Contact, a, b, m, false});
    }
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(
        std::unique(scratch_.begin(), scratch_.end(), [](const Pair& x, const Pair& y) { return x.SameKey(y); }),
        scratch_.end());

    // Both lists are sorted, so one walk finds what ended, began and stayed. Ends go first, so a
    // pair that changes kind (a collider turned trigger) leaves one state before entering the other.
    const size_t firstEvent = events_.size();
    // Say (1,2) and (1,5) touched before, and (1,2) and (3,4) touch now. (1,2) matches and stays,
    // (1,5) sorts before (3,4) and ends, then (3,4) begins.
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < touching_.size() && touching_[i] < scratch_[j])) {
            // A pair whose Begin never reached the listeners goes silently.
            if (touching_[i].begun) events_.push_back(MakeEvent(Phase::End, touching_[i]));
            ++i;
        } else if (i == touching_.size() || scratch_[j] < touching_[i]) {
            Event begin = MakeEvent(Phase::Begin, scratch_[j]);
            if (scratch_[j].kind == Kind::Contact) AddContactPoints(begin, scratch_[j]);
            events_.push_back(begin);
            ++j;
        } else {
            // The new entry starts with begun false; without this copy a lasting pair would lose
            // its Stay events and its End.
            scratch_[j].begun = touching_[i].begun;
            if (scratch_[j].kind == Kind::Trigger && scratch_[j].begun)
                events_.push_back(MakeEvent(Phase::Stay, scratch_[j]));
            ++i;
            ++j;
        }
    }
    // In phase order, keeping the id order within each phase; a reused buffer, not a sort's.
    ordering_.clear();
    for (const Phase phase : {Phase::End, Phase::Begin, Phase::Stay})
        for (size_t k = firstEvent; k < events_.size(); ++k)
            if (events_[k].phase == phase) ordering_.push_back(std::move(events_[k]));
    std::move(ordering_.begin(), ordering_.end(), events_.begin() + static_cast<std::ptrdiff_t>(firstEvent));
    touching_.swap(scratch_);
}

// Must run while the collider still has its body and registration, as MakeEvent reads both.
// Erasing the pairs also keeps the next Collect from following pointers to a collider that is
// gone.
void PairTracker::Forget(const Collider& collider) {
    auto involves = [&](const Pair& p) { return p.a == &collider || p.b == &collider; };
    for (const Pair& p : touching_)
        if (involves(p) && p.begun) pendingEnds_.push_back(MakeEvent(Phase::End, p));
    std::erase_if(touching_, involves);
}

// The flag is no part of the sort key, so setting it in place keeps touching_ sorted for the
// search. A pair already forgotten is simply not found.
void PairTracker::MarkBegun(const Event& event) {
    const Collider* a = event.a.collider.Get();
    const Collider* b = event.b.collider.Get();
    if (!a || !b) return;
    const Pair key{a->Id(), b->Id(), event.kind, nullptr, nullptr, nullptr, false};
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key);
    if (it != touching_.end() && it->SameKey(key)) it->begun = true;
}

void PairTracker::Dispatch() {
    // Listeners may end more pairs; those wait for the next dispatch.
    dispatching_.clear();
    // Moved, not copied: each event holds four Refs, whose counts a copy would touch.
    dispatching_.insert(dispatching_.end(), std::make_move_iterator(pendingEnds_.begin()),
                        std::make_move_iterator(pendingEnds_.end()));
    dispatching_.insert(dispatching_.end(), std::make_move_iterator(events_.begin()),
                        std::make_move_iterator(events_.end()));
    pendingEnds_.clear();
    events_.clear();
    // Events index into this buffer, so both are handed over together. Anything queued by a
    // listener goes into the emptied vectors and leaves the spans in use alone.
    dispatchingPoints_.swap(points_);
    points_.clear();
    for (const Event& event : dispatching_)
        Deliver(event, std::span<const ContactPoint>(dispatchingPoints_).subspan(event.firstPoint, event.pointCount));
}

void PairTracker::Deliver(const Event& event, std::span<const ContactPoint> points) {
    Collider* a = event.a.collider.Get();
    Collider* b = event.b.collider.Get();
    if (!a || !b) return;
    // A Begin or Stay is stale once either collider left the world since the step.
    if (event.phase != Phase::End && (!a->world_ || !b->world_ || a->registration_ != event.a.registration ||
                                      b->registration_ != event.b.registration))
        return;
    // Set before any listener runs: if the first one removes a collider, Forget then sees begun
    // and queues the End.
    if (event.phase == Phase::Begin) MarkBegun(event);

    auto bothAlive = [&] { return event.a.collider && event.b.collider; };
    auto toSide = [&](const Side& side, Collider& self, Collider& other, std::span<const ContactPoint> seen) {
        GameObject* objects[2] = {&self.Owner(), side.bodyObject.Get()};
        for (GameObject* object : objects) {
            if (!object || !object->Alive() || !object->ActiveInHierarchy()) continue;
            const auto& components = object->Components();
            // Only a listener can destroy the pair's colliders, so that is when to look again.
            for (size_t i = 0; i < components.size(); ++i) {
                // Indexed, with the size read anew each turn, so a listener that adds components
                // does not upset the loop.
                Component* c = components[i].get();
                if (!c->Alive()) continue;
                if (event.kind == Kind::Trigger) {
                    auto* listener = ComponentCast<TriggerListener>(c);
                    if (!listener) continue;
                    if (event.phase == Phase::Begin)
                        listener->OnTriggerEnter(other);
                    else if (event.phase == Phase::Stay)
                        listener->OnTriggerStay(other);
                    else
                        listener->OnTriggerExit(other);
                } else if (auto* listener = ComponentCast<ContactListener>(c)) {
                    const Contact contact{&self, &other, seen};
                    if (event.phase == Phase::Begin)
                        listener->OnContactBegin(contact);
                    else
                        listener->OnContactEnd(contact);
                } else {
                    continue;
                }
                // This leaves the current side only, hence the same test again between the two
                // sides.
                if (!bothAlive()) return;
            }
        }
    };
    toSide(event.a, *a, *b, points);
    if (!bothAlive()) return;
    flipped_.assign(points.begin(), points.end());
    // Each side sees normals pointing towards itself.
    for (ContactPoint& p : flipped_) p.normal = -p.normal;
    toSide(event.b, *b, *a, flipped_);
}

}  // namespace engine
