#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A scene or template file that cannot be used. The message is one line:
//   <file>: <object path>: <component type>: <field>: <what is wrong>
// with the parts that do not apply left out.
class DataError : public std::runtime_error {
public:
    // Joins the non-empty parts with ": ".
    explicit DataError(std::initializer_list<std::string_view> parts);
};

// Text from a file, quoted in a message.
inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace engine
