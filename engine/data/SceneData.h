#pragma once
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ComponentTypes.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/ObjectData.h"
#include "engine/data/SceneTemplate.h"

namespace engine {

// A scene file and the templates it uses, parsed and checked once and kept for the whole
// run: every reload builds from it again. Copies share the same data.
class SceneData {
public:
    // Construct the scene with these: Scene scene(data.Settings());
    const SceneSettings& Settings() const;
    const std::vector<ObjectData>& Objects() const;
    // A template the scene loaded, by a path written as in the scene file; nullptr when none.
    const SceneTemplate* FindTemplate(std::string_view path) const;
    // The scene file and every template it uses, as absolute paths: the scene file first,
    // then the templates in path order.
    std::vector<std::filesystem::path> Files() const;

    // Builds the scene's objects: all objects and components first, then their fields and
    // references, then every component's creation steps in creation order.
    void Build(Scene& scene) const;
    // For Scene::Load; it keeps this data, and so the templates the scene's fields point at,
    // alive as long as the scene builds from it.
    Scene::Builder Builder() const;

private:
    struct Contents;
    explicit SceneData(std::shared_ptr<Contents> contents) : contents_(std::move(contents)) {}
    friend SceneData LoadSceneString(std::string_view, const std::filesystem::path&, const ComponentTypes&);

    std::shared_ptr<Contents> contents_;
};

// Reads, parses and checks a scene file and every template it uses, before anything runs;
// the first problem found throws DataError.
SceneData LoadSceneFile(const std::filesystem::path& file, const ComponentTypes& types);
// The same for text in memory; `name` stands for its file in messages and relative paths.
SceneData LoadSceneString(std::string_view text, const std::filesystem::path& name, const ComponentTypes& types);

}  // namespace engine
