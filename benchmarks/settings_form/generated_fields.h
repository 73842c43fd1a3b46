#pragma once
// The fields that the settings benchmark serves: all in the "window" section,
// so that the first page shows every one of them, cycling through the simple
// editor kinds.

#include <string>

namespace wexen::bench {

struct Field {
    std::string key;        // setting_17
    std::string label;      // Setting 17, as the settings window labels the key
    std::string type;       // "text", "optional-text", "boolean" or "choice"
    std::string help;
    std::string input;
    std::string searchText; // what the search looks at: id, label and help
};

inline Field GeneratedField(int index) {
    static const char* const kTypes[] = {"text", "optional-text", "boolean", "choice"};
    Field field;
    const std::string number = std::to_string(index);
    field.key = "setting_" + number;
    field.label = "Setting " + number;
    field.type = kTypes[index % 4];
    field.help = "Generated setting number " + number + ", which wraps onto a second line when the window is narrow.";
    field.input = field.type == "boolean" ? "true" : field.type == "choice" ? "second" : "value " + number;
    field.searchText = "window." + field.key + " " + field.label + " " + field.help;
    return field;
}

} // namespace wexen::bench
