#pragma once
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Scene;
class Transform;

// A scene-object tree kept as data. Creating an object from it builds the tree, points the
// references inside the tree at the new copies and runs the creation steps at once.
class Template {
public:
    virtual ~Template() = default;
    virtual const std::string& Name() const = 0;
    // The rotation the template's root is authored with, for callers that place an instance
    // by position alone.
    virtual glm::quat Rotation() const { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    virtual GameObject& Instantiate(Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                                    Transform* parent = nullptr) const = 0;
};

}  // namespace engine
