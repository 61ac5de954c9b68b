/*
 * Loads template files on demand, keeps one parsed copy per absolute path, and decides which files
 * a scene's template paths may reach. Parsing a template can call back into Load for the templates
 * it copies, so a set of files in progress detects cycles. Newly parsed templates wait in a list
 * until CheckNew builds them in a scratch scene. The game data folder is shared by every library
 * in the process.
 */
#include "engine/data/TemplateLibrary.h"

#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectParser.h"

namespace engine {

namespace {
namespace fs = std::filesystem;

fs::path& GameData() {
    static fs::path folder;
    return folder;
}

// The tail of the path need not exist. A failure gives an empty path, which Inside refuses.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? fs::path() : resolved;
}

// Compares whole path components, not text: from /game, the file /game2/a.json is
// "../game2/a.json" and so outside, while /game/levels/a.json is "levels/a.json" and inside.
bool Inside(const fs::path& file, const fs::path& folder) {
    if (file.empty() || folder.empty()) return false;
    const fs::path inside = file.lexically_relative(folder);
    return !inside.empty() && *inside.begin() != "..";
}
}  // namespace

void SetGameDataFolder(fs::path folder) { GameData() = folder.empty() ? fs::path() : Resolved(folder); }

// For /sets/one/levels/a.json the tree is /sets/one; for /sets/one/a.json it is the same folder,
// with no step up.
TemplateLibrary::TemplateLibrary(const ComponentTypes& types, const fs::path& scene) : types_(types) {
    if (scene.empty()) return;
    fs::path tree = Resolved(scene.parent_path());
    if (tree.filename() == "levels") tree = tree.parent_path();
    // A scene whose folder cannot be resolved reaches only the game's data.
    tree_ = tree.empty() ? fs::path("/nonexistent") : tree;
}

std::string OutsideMessage(const SourceFile& file) {
    return "template file " + Quoted(file.shown.string()) + " lies outside the level's folders and the game's data";
}

bool TemplateLibrary::Reaches(const SourceFile& file) const {
    if (tree_.empty()) return true;
    const fs::path resolved = Resolved(file.absolute);
    return Inside(resolved, tree_) || Inside(resolved, GameData());
}

// A file enters `templates_` only after it parsed completely, so Find does not return a half-read
// template.
const SceneTemplate* TemplateLibrary::Load(const SourceFile& file) {
    if (const SceneTemplate* known = Find(file.absolute)) return known;
    std::optional<std::string> text = ReadTextFile(file.absolute, file.shown.string());
    if (!text) return nullptr;
    const std::string shown = file.shown.string();
    nlohmann::ordered_json root = ParseJson(*text, shown);
    // A template may copy others, but not itself, however indirectly.
    if (!loading_.insert(file.absolute).second) throw DataError({shown, "the template copies itself"});
    ObjectData parsed;
    try {
        parsed = ParseObject(root, file, "", "", *this);
    } catch (...) {
        // Without this, a later Load of the same file would be reported as a template copying
        // itself.
        loading_.erase(file.absolute);
        throw;
    }
    loading_.erase(file.absolute);
    auto added = std::make_unique<SceneTemplate>(*this, file, std::move(parsed));
    // Taken before the move below empties `added`; the object itself stays put as the map grows.
    const SceneTemplate* result = added.get();
    templates_.emplace(file.absolute, std::move(added));
    unchecked_.push_back(result);
    return result;
}

const SceneTemplate* TemplateLibrary::Find(const std::filesystem::path& absolute) const {
    auto it = templates_.find(absolute);
    return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::filesystem::path> TemplateLibrary::Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& [path, loaded] : templates_) files.push_back(path);
    return files;
}

void TemplateLibrary::CheckNew(Scene& scratch, const std::vector<GameObject*>& sceneRoots) {
    while (!unchecked_.empty()) {
        const SceneTemplate* next = unchecked_.back();
        // Removed before Check runs, since a check may load further templates and append to this
        // list; the loop then takes those too.
        unchecked_.pop_back();
        next->Check(scratch, sceneRoots);
    }
}

}  // namespace engine
