#pragma once
#include <memory>

namespace engine {

// Shared by an object and every Ref to it: flips to false when the object is destroyed,
// so a Ref never dangles and a destroyed target simply reads as none.
struct Lifetime {
    bool alive = true;
};

// Base of everything a Ref can point at: scene objects, their nodes and components.
class Object {
public:
    Object() : lifetime_(std::make_shared<Lifetime>()) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool Alive() const { return lifetime_->alive; }
    const std::shared_ptr<Lifetime>& LifetimeToken() const { return lifetime_; }

protected:
    // A node shares the lifetime of the scene object that owns it.
    explicit Object(std::shared_ptr<Lifetime> shared) : lifetime_(std::move(shared)) {}
    void MarkDestroyed() { lifetime_->alive = false; }

private:
    std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace engine
