#include "engine/data/JsonFile.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// Deep enough for any level; shallow enough that nothing that walks the tree can run out of stack.
constexpr int kMaxDepth = 128;

// "[json.exception.parse_error.101] parse error at line 2, column 5: syntax error ..."
// becomes "line 2, column 5: syntax error ...".
std::string_view Reason(std::string_view what) {
    if (size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    constexpr std::string_view prefix = "parse error at ";
    if (what.starts_with(prefix)) what.remove_prefix(prefix.size());
    return what;
}
}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::error_code error;
    // A NUL would cut the name short and open some other file.
    if (file.native().find('\0') != std::string::npos || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Json ParseJson(std::string_view text, const std::string& shown) {
    std::vector<std::set<std::string>> openObjects;  // keys seen so far in each
    auto check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth > kMaxDepth) throw DataError({shown, "nested deeper than " + std::to_string(kMaxDepth) + " levels"});
        if (event == Json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            openObjects.pop_back();
        } else if (event == Json::parse_event_t::key) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!openObjects.back().insert(key).second) throw DataError({shown, "duplicate key \"" + key + "\""});
        }
        return true;
    };
    try {
        return Json::parse(text, check);
    } catch (const Json::exception& e) {
        throw DataError({shown, Reason(e.what())});
    }
}

}  // namespace engine
