/*
 * Turns scene text into checked data that can be built into a live scene again and again. Loading
 * parses the settings and objects, with templates gathered in the library along the way, then
 * makes a trial build in a scratch scene so that bad data throws DataError early. A real build
 * takes the same path through AddObjects and then runs the creation steps. Copies of SceneData
 * share one Contents, which owns the parsed objects and the library.
 */
#include "engine/data/SceneData.h"

#include <cstdint>
#include <limits>

#include "engine/data/JsonFile.h"
#include "engine/data/JsonValues.h"
#include "engine/data/ObjectParser.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/data/TreeBuilder.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// A cap on the steps of one frame low enough that a frame always ends.
constexpr int kMaxFixedSteps = 100;

// Starts from the defaults and overwrites what the entry names, so an absent key keeps its
// default. An unknown key throws, which catches misspellings.
SceneSettings ParseSettings(const Json& entry, const std::string& file) {
    SceneSettings settings;
    if (!entry.is_object()) throw DataError({file, "settings", "expected an object"});
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "fixedDelta") {
            // The range tests are negated so that NaN fails them: NaN compares false with both
            // bounds, and each `!` turns that into an error.
            if (!ReadFloat(value, settings.fixedDelta) || !(settings.fixedDelta >= SceneSettings::MinFixedDelta) ||
                !(settings.fixedDelta <= SceneSettings::MaxFixedDelta))
                throw DataError({file, "settings", key, "expected a number of seconds from 0.001 to 0.1"});
        } else if (key == "seed") {
            // The parser marks integers without a minus sign as unsigned, so -1 and 1.0 are
            // refused here. The bound is tested on 64 bits, before narrowing: 4294967296 would
            // otherwise wrap to 0.
            if (!value.is_number_unsigned() || value.get<uint64_t>() > std::numeric_limits<uint32_t>::max())
                throw DataError({file, "settings", key, "expected an integer from 0 to 4294967295"});
            settings.seed = value.get<uint32_t>();
        } else if (key == "maxFixedStepsPerFrame") {
            if (!ReadInt(value, settings.maxFixedStepsPerFrame) || settings.maxFixedStepsPerFrame < 1 ||
                settings.maxFixedStepsPerFrame > kMaxFixedSteps)
                throw DataError({file, "settings", key, "expected an integer from 1 to " + std::to_string(kMaxFixedSteps)});
        } else {
            throw DataError({file, "settings", "unknown key " + Quoted(key)});
        }
    }
    return settings;
}
}  // namespace

// Lives on the heap behind the shared pointer and stays at one address, because each template
// keeps a reference to `library` and each builder one to `file`.
struct SceneData::Contents {
    Contents(const SourceFile& file, const ComponentTypes& types) : file(file), library(types, file.absolute) {}
    // Adds the scene's objects to `scene` and fills their fields; the creation steps are left
    // to the caller. `roots` receives the top objects.
    TreeBuilder AddObjects(Scene& scene, bool checking, std::vector<GameObject*>& roots) {
        TreeBuilder builder(scene, library, file, checking);
        // Every top object is added before Fill runs, so a field of the first object may refer to
        // the last one.
        for (const ObjectData& object : objects) roots.push_back(&builder.Add(object, nullptr));
        builder.Fill(nullptr, &roots);
        // The builder still refers to `scene` and to this Contents, so the caller must finish with
        // it while both exist.
        return builder;
    }

    SourceFile file;
    SceneSettings settings;
    std::vector<ObjectData> objects;
    TemplateLibrary library;
};

const SceneSettings& SceneData::Settings() const { return contents_->settings; }
const std::vector<ObjectData>& SceneData::Objects() const { return contents_->objects; }

const SceneTemplate* SceneData::FindTemplate(std::string_view path) const {
    // Looks up what is already loaded and reads nothing from disk. In /game/levels/one.json the
    // path "../templates/box.json" becomes /game/templates/box.json, the form the library uses as
    // its key.
    return contents_->library.Find(contents_->file.Resolve(path).absolute);
}

std::vector<std::filesystem::path> SceneData::Files() const {
    std::vector<std::filesystem::path> files{contents_->file.absolute};
    for (const auto& file : contents_->library.Files()) files.push_back(file);
    return files;
}

void SceneData::Build(Scene& scene) const {
    std::vector<GameObject*> roots;
    // The temporary builder lasts to the end of this statement, long enough for RunCreation;
    // `roots` served the "/" references and is dropped.
    contents_->AddObjects(scene, false, roots).RunCreation();
}

Scene::Builder SceneData::Builder() const {
    // The capture copies the shared pointer, not the parsed data, so the callback may outlive this
    // SceneData.
    return [data = *this](Scene& scene) { data.Build(scene); };
}

SceneData LoadSceneFile(const std::filesystem::path& file, const ComponentTypes& types) {
    std::optional<std::string> text = ReadTextFile(file, file.string());
    if (!text) throw DataError({file.string(), "cannot open the file"});
    return LoadSceneString(*text, file, types);
}

SceneData LoadSceneString(std::string_view text, const std::filesystem::path& name, const ComponentTypes& types) {
    // If anything below throws, this pointer frees the half-filled contents and the caller gets no
    // SceneData.
    auto contents = std::make_shared<SceneData::Contents>(SourceFile::Named(name), types);
    const std::string file = name.string();
    Json root = ParseJson(text, file);
    if (!root.is_object()) throw DataError({file, "expected an object"});
    // Both keys are optional and may come in either order; `{}` gives default settings and no
    // objects.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "settings") {
            contents->settings = ParseSettings(it.value(), file);
        } else if (it.key() == "objects") {
            Json& objects = it.value();
            if (!objects.is_array()) throw DataError({file, "objects", "expected an array"});
            for (size_t i = 0; i < objects.size(); ++i)
                contents->objects.push_back(
                    ParseObject(objects[i], contents->file, "", "objects[" + std::to_string(i) + "]", contents->library));
        } else {
            throw DataError({file, "unknown key " + Quoted(it.key())});
        }
    }

    // Checking is a build that runs nothing: it fills every field and resolves every reference
    // exactly as the real build will, then the scratch scene is thrown away.
    Scene scratch(contents->settings);
    std::vector<GameObject*> roots;
    // The returned builder is dropped without RunCreation, so no creation step runs in the scratch
    // scene.
    contents->AddObjects(scratch, true, roots);
    // Comes after AddObjects because the templates' "/" paths are looked up among the `roots` it
    // gathered.
    contents->library.CheckNew(scratch, roots);
    return SceneData(std::move(contents));
}

}  // namespace engine
