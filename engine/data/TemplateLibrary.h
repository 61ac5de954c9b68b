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

// The folder of the game's own data (levels, templates), which any scene's template paths may
// reach; set once by the program. Empty: none.
void SetGameDataFolder(std::filesystem::path folder);

// The error for a template path that leads where Reaches says no.
std::string OutsideMessage(const SourceFile& file);

// The templates a scene uses, each parsed once (templates may name templates) and kept as
// long as the scene's data.
class TemplateLibrary {
public:
    // `scene`: the absolute path of the scene file whose template paths lead here; empty for
    // a library the caller fills with files of its own choosing.
    explicit TemplateLibrary(const ComponentTypes& types, const std::filesystem::path& scene = {});
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    const ComponentTypes& Types() const { return types_; }

    // Whether a template path written in the scene or its templates may lead to `file`: only
    // inside the game's data folder or the scene file's own tree (its folder; for a level in a
    // set's `levels/` folder, the set's folder, `templates/` beside it). A level may come from
    // anyone, and must not open the player's other files (symbolic links are followed first).
    bool Reaches(const SourceFile& file) const;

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
    std::filesystem::path tree_;  // resolved; empty: any file
    std::map<std::filesystem::path, std::unique_ptr<SceneTemplate>> templates_;
    std::vector<const SceneTemplate*> unchecked_;
    std::set<std::filesystem::path> loading_;  // being parsed now
};

}  // namespace engine
