#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/ComponentTypes.h"
#include "engine/data/SceneTemplate.h"

namespace engine {

class GameObject;
class Scene;

// The templates a scene uses, each parsed once (templates may name templates) and kept as
// long as the scene's data.
class TemplateLibrary {
public:
    explicit TemplateLibrary(const ComponentTypes& types) : types_(types) {}
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    const ComponentTypes& Types() const { return types_; }

    // The template in `file`, read and parsed on first use (DataError when it is malformed);
    // nullptr when there is no such file. CheckNew checks its fields and references.
    const SceneTemplate* Load(const SourceFile& file);
    const SceneTemplate* Find(const std::filesystem::path& absolute) const;
    // The absolute paths of the templates loaded, in path order.
    std::vector<std::filesystem::path> Files() const;

    // Builds each template loaded since the last call (and those they load) in `scratch`
    // without running anything; "/" paths must name one of `sceneRoots`.
    void CheckNew(Scene& scratch, const std::vector<GameObject*>& sceneRoots);

private:
    ComponentTypes types_;
    std::map<std::filesystem::path, std::unique_ptr<SceneTemplate>> templates_;
    std::vector<const SceneTemplate*> unchecked_;
    std::set<std::filesystem::path> loading_;  // being parsed now
};

}  // namespace engine
