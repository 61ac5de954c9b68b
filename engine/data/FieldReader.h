#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ObjectData.h"
#include "engine/data/SourceFile.h"

namespace engine {

class GameObject;
class Scene;
class TemplateLibrary;

// Where a tree's fields are read and how the paths in them resolve.
struct ReadContext {
    Scene& scene;
    TemplateLibrary& library;
    const SourceFile& file;
    // At load time every problem is an error and templates are loaded as they are named; later
    // a "/" path that names nothing (its object was destroyed) just leaves the reference none.
    bool checking;
    GameObject* templateRoot;  // where relative paths start; null in a scene file (its top)
    const std::vector<GameObject*>* sceneRoots;  // where "/" paths start; null: the whole live scene
    // Inside a copy of a template placed in the file, relative paths and template paths work as
    // in that template; messages still name `file` and the path from `fileRoot` (null: the top).
    const SourceFile& templatesFrom;
    GameObject* fileRoot;
};

// Fills the component's authored fields from its data through its Reflect; throws DataError
// naming the file, object, component and field.
void ReadFields(Component& component, const ComponentData& data, const ReadContext& context);

}  // namespace engine
