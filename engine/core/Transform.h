#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// The placement of a scene object: local position, rotation and scale relative to its
// parent, and the children in order. Axes follow the game's convention: +x right, +y up,
// +z forward.
class Transform : public Object {
public:
    Transform(GameObject& owner, std::shared_ptr<Lifetime> lifetime) : Object(std::move(lifetime)), owner_(owner) {}

    GameObject& Owner() const { return owner_; }

    glm::vec3 LocalPosition() const { return localPosition_; }
    glm::quat LocalRotation() const { return localRotation_; }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);
    // World scale, assuming no shear (rotated non-uniform parents are not used).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    Transform* Parent() const { return parent_; }
    // keepWorld true keeps the world placement; false keeps the local values as they are.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return children_; }
    // Calls `visit` for each child as the list stands now, even if the calls change it (nodes
    // are freed only at the frame's end). The copy lives on the stack for the usual few.
    template <class Visit>
    void ForEachChildAsNow(Visit&& visit) const {
        constexpr size_t inline_ = 16;
        if (children_.size() <= inline_) {
            Transform* copy[inline_];
            const size_t n = children_.size();
            std::copy(children_.begin(), children_.end(), copy);
            for (size_t i = 0; i < n; ++i) visit(*copy[i]);
        } else {
            const std::vector<Transform*> copy = children_;
            for (Transform* child : copy) visit(*child);
        }
    }
    bool IsChildOf(const Transform& ancestor) const;

    // Change stamps, so a follower of nodes (the physics sync) can skip the ones that did not
    // move: every change of a node's local placement or parent takes a fresh value of one
    // program-wide counter. A node's world placement is as it was at stamp S while neither it
    // nor any ancestor has a stamp above S.
    static uint64_t ChangeClock() { return changeClock_; }
    uint64_t LatestChange() const {
        uint64_t latest = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) latest = latest > t->stamp_ ? latest : t->stamp_;
        return latest;
    }

private:
    friend class Scene;
    void DetachFromParent();
    void Touch() { stamp_ = ++changeClock_; }

    static inline uint64_t changeClock_ = 0;
    GameObject& owner_;
    uint64_t stamp_ = ++changeClock_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
