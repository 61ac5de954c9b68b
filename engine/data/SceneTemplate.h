#pragma once
#include <utility>
#include <vector>

#include "engine/core/Template.h"
#include "engine/data/ObjectData.h"
#include "engine/data/SourceFile.h"

namespace engine {

class TemplateLibrary;

// A template file: one object tree, parsed and checked once, built again for every instance.
// An instance's relative references point into the instance itself, its "/" references at
// objects of the live scene.
class SceneTemplate final : public Template {
public:
    SceneTemplate(TemplateLibrary& library, SourceFile file, ObjectData root)
        : library_(library), file_(std::move(file)), root_(std::move(root)) {}

    const std::string& Name() const override { return root_.name; }
    glm::quat Rotation() const override { return root_.rotation; }
    // The root takes the given world position and rotation (its authored ones are in Root()).
    GameObject& Instantiate(Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr) const override;

    const ObjectData& Root() const { return root_; }
    const SourceFile& File() const { return file_; }

private:
    friend class TemplateLibrary;
    // Builds an instance without running anything, so that loading reports what is wrong with
    // its data; "/" paths must name one of `sceneRoots`.
    void Check(Scene& scratch, const std::vector<GameObject*>& sceneRoots) const;

    TemplateLibrary& library_;
    SourceFile file_;
    ObjectData root_;
};

}  // namespace engine
