#pragma once
// Reading members of the picker's messages without trusting their shape.
#include <nlohmann/json.hpp>
#include <string>

namespace wexen::devhost {

// The member's value; null when it is missing or `object` is no object.
inline nlohmann::json member(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() ? *it : nlohmann::json();
}

// The member's text; empty when it is missing or not a string.
inline std::string text_member(const nlohmann::json& object, const char* name) {
    nlohmann::json value = member(object, name);
    return value.is_string() ? value.get<std::string>() : std::string();
}

} // namespace wexen::devhost
