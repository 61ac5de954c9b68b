/*
 * Reads scene templates on demand and caches them by absolute path, so a repeated Load returns the
 * same object. Load can recurse: ParseObject is handed this library, and a template named inside
 * the file is stored before the one that names it. Each new template also waits in unchecked_
 * until CheckNew builds it.
 */
#include "engine/data/TemplateLibrary.h"

#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectParser.h"

namespace engine {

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
        // A failed parse must clear the mark too, or a later Load of this file would report a
        // self-copy instead of the real error.
        loading_.erase(file.absolute);
        throw;
    }
    loading_.erase(file.absolute);
    auto added = std::make_unique<SceneTemplate>(*this, file, std::move(parsed));
    // Taken before the move below empties `added`; the template itself stays at this address.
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
        // Popped before Check, which may load further templates and push them onto the same
        // vector; the loop then takes those as well.
        unchecked_.pop_back();
        next->Check(scratch, sceneRoots);
    }
}

}  // namespace engine
