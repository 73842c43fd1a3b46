#pragma once
// What the stand-in backend tells the editor about a document: the same
// shapes the editor reads from a snapshot, a font catalog and a font preview.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wexen::devhost {

// A request the backend refuses: the message goes back as the response's
// error text, and nothing is written.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct NumericLimits {
    double minimum = 0;
    double maximum = 0;
    double step = 1;
    bool slider = false;
};

struct FieldState {
    std::string section;
    std::string key;
    std::string type;                                 // the control type word
    std::optional<std::vector<std::string>> choices;  // choice list, or a platforms selection
    std::string help;
    std::string input;
    std::optional<std::vector<std::string>> items;
    std::optional<int> maximumItems;
    std::optional<NumericLimits> range;

    std::string Id() const { return section + "." + key; }
};

struct FavoriteState {
    std::int64_t id = 0;
    std::vector<FieldState> fields;
};

struct ThemeColors {
    std::string id;
    std::string name;
    std::string foreground;
    std::string background;
    std::string cursor;
    std::vector<std::string> ansi;  // 16 entries
};

struct DocumentSnapshot {
    static constexpr int kVersion = 6;
    std::string path;
    std::vector<std::string> sections;
    std::vector<FieldState> fields;
    std::string document;  // "terminal" or "picker"
    std::string pickerPath;
    std::optional<std::vector<FavoriteState>> favorites;
    std::optional<std::vector<FieldState>> favoriteTemplate;
    std::optional<int> maximumFavorites;
    std::optional<std::vector<ThemeColors>> themePreviews;
};

struct FontFamily {
    std::string family;
    std::string label;
    std::vector<int> weights;
    bool bundled = false;
};

struct RenderedPreview {
    std::string family;
    bool available = false;
    int effectiveWeight = 400;
    int width = 0;
    int height = 0;
    bool clipped = false;
    std::string png;  // base64
};

// One field as a save request carries it.
struct SubmittedField {
    std::string section;
    std::string key;
    std::string input;
    std::optional<std::vector<std::string>> items;
};

struct SubmittedFavorite {
    std::int64_t id = 0;
    std::vector<SubmittedField> fields;
};

} // namespace wexen::devhost
