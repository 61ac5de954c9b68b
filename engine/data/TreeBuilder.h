#pragma once
#include <vector>

#include "engine/data/FieldReader.h"
#include "engine/data/ObjectData.h"

namespace engine {

class Transform;

// Builds object trees from data into a scene in three steps, so that references may point
// anywhere in what was built and creation steps see every field filled:
//   Add          objects and their components, nothing runs yet
//   Fill         fields and references
//   RunCreation  the creation steps, in creation order
class TreeBuilder {
public:
    TreeBuilder(Scene& scene, TemplateLibrary& library, const SourceFile& file, bool checking)
        : scene_(scene), library_(library), file_(file), checking_(checking) {}

    GameObject& Add(const ObjectData& data, Transform* parent) { return Add(data, parent, nullptr, file_); }
    // See ReadContext for where paths start.
    void Fill(GameObject* templateRoot, const std::vector<GameObject*>* sceneRoots) const;
    void RunCreation() const;

private:
    // Where the paths of a component start: the copy of a template it sits in, if any.
    struct Base {
        GameObject* root;  // null: where Fill says
        const SourceFile& file;
    };
    struct Added {
        Component* component;
        const ComponentData* data;
        Base base;
    };
    GameObject& Add(const ObjectData& data, Transform* parent, GameObject* baseRoot, const SourceFile& baseFile);

    Scene& scene_;
    TemplateLibrary& library_;
    const SourceFile& file_;
    bool checking_;
    std::vector<Added> added_;  // in creation order
};

}  // namespace engine
