#include "engine/data/JsonFile.h"

#include <fstream>
#include <unordered_set>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// Deep enough for any level; shallow enough that nothing that walks the tree can run out of stack.
constexpr size_t kMaxDepth = 128;

// "[json.exception.parse_error.101] parse error at line 2, column 5: syntax error ...; last
// read: '...'" becomes "line 2, column 5: syntax error ...". What the parser last read is left
// out: it is the file's own text, and the file may be anything (a template path can name any).
std::string_view Reason(std::string_view what) {
    if (size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    constexpr std::string_view prefix = "parse error at ";
    if (what.starts_with(prefix)) what.remove_prefix(prefix.size());
    if (size_t read = what.find("; last read: "); read != std::string_view::npos) what = what.substr(0, read);
    return what;
}

// Builds the tree from the parser's events. The library's own checked parse looks through a
// container's elements each time one closes, which made long arrays quadratic; and an ordered
// object searches its keys on every insert. Here each key is checked once against a hash set of
// its object's keys, and then appended.
class TreeSax {
public:
    explicit TreeSax(const std::string& shown) : shown_(shown) {}

    Json root;

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) {
        Open(Json::object());
        keys_.emplace_back();
        return true;
    }
    bool key(Json::string_t& name) {
        Deep();
        if (!keys_.back().insert(name).second) throw DataError({shown_, "duplicate key " + Quoted(name)});
        // The key is new, so it can go straight to the end of the object's list.
        auto& entries = static_cast<Entries&>(open_.back()->get_ref<Json::object_t&>());
        entries.emplace_back(std::move(name), nullptr);
        slot_ = &entries.back().second;
        return true;
    }
    bool end_object() {
        keys_.pop_back();
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Open(Json::array());
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        throw DataError({shown_, Reason(e.what())});
    }

private:
    using Entries = std::vector<std::pair<const Json::string_t, Json>>;

    void Deep() const {
        if (open_.size() > kMaxDepth)
            throw DataError({shown_, "nested deeper than " + std::to_string(kMaxDepth) + " levels"});
    }
    // Where the next value goes: the root, the end of the open array, or the last key's slot.
    Json* Place(Json&& value) {
        Deep();
        if (open_.empty()) return &(root = std::move(value));
        Json& container = *open_.back();
        if (container.is_array()) {
            auto& elements = container.get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }
    void Open(Json&& container) { open_.push_back(Place(std::move(container))); }

    const std::string& shown_;
    std::vector<Json*> open_;  // the containers from the root to the innermost open one
    std::vector<std::unordered_set<std::string>> keys_;  // the keys of each open object
    Json* slot_ = nullptr;
};
}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, const std::string& shown) {
    std::error_code error;
    // A NUL would cut the name short and open some other file.
    if (file.native().find('\0') != std::string::npos || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    auto tooBig = [&](std::uintmax_t bytes) {
        return DataError({shown, "the file is " + std::to_string(bytes) + " bytes; a level or template file may be at most " +
                                     std::to_string(kMaxDataFileBytes >> 20) + " MiB"});
    };
    if (!error && size > kMaxDataFileBytes) throw tooBig(size);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Read no more than the limit allows, in case the file grew since it was measured.
    std::string text;
    text.reserve(error ? 0 : static_cast<size_t>(size));
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxDataFileBytes) throw tooBig(text.size());
    }
    return text;
}

Json ParseJson(std::string_view text, const std::string& shown) {
    TreeSax sax(shown);
    Json::sax_parse(text, &sax);
    return std::move(sax.root);
}

}  // namespace engine
