/*
 * Describes the fields of a favorite and checks submitted favorites against the same limits. The
 * two halves are tied together by position: CheckFavorite reads the inputs by index 0 to 8, so a
 * field added or moved in BuildFields needs the same change there and in whatever fills
 * FavoriteInputs. Checking stops at the first broken rule by throwing HostError. Names are
 * compared across the whole list through one shared set, while tags, platforms and exit codes are
 * compared within one favorite.
 */
#include "devhost/settings_host/favorites_schema.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace wexen::devhost {
namespace {

SettingSchema Favorite(std::string key, std::string type, std::string help, std::string value = "") {
    return MakeField("favorite", std::move(key), std::move(type), std::move(help), std::move(value));
}

std::vector<SettingSchema> BuildFields() {
    std::vector<SettingSchema> fields;
    fields.push_back(Favorite("name", "text", "Label of the entry in the picker."));
    fields.push_back(Favorite("description", "text", "Second column of the entry; leave empty for none."));
    fields.push_back(Favorite("program", "text", "Program to start, such as pwsh.exe or /usr/bin/htop."));
    auto args = Favorite("args", "arguments", "Arguments passed to the program, in order.");
    // These limits appear again as plain numbers in CheckFavorite, as do those for tags and exit
    // codes; change both places together.
    args.maximumItems = 256;
    args.maximumItemBytes = 16384;
    fields.push_back(std::move(args));
    fields.push_back(Favorite("working_directory", "text", "Folder the program starts in, or inherit for the pane's own.",
                              "inherit"));
    auto tags = Favorite("tags", "arguments", "Extra words that the picker's filter matches.");
    tags.maximumItems = 32;
    tags.maximumItemBytes = 64;
    fields.push_back(std::move(tags));
    fields.push_back(Favorite("platforms", "platforms", "Platforms that list this favorite; none means all of them.",
                              "[]"));
    auto exit = Favorite("exit_behavior", "choice", "What the pane does when the program exits.", "close");
    exit.choices = {"close", "wait-for-key"};
    fields.push_back(std::move(exit));
    auto wait = Favorite("wait_for_key_on", "wait-condition",
                         "When the pane waits for a key after the program exits; needs exit behavior wait-for-key.");
    wait.maximumItems = 256;
    fields.push_back(std::move(wait));
    return fields;
}

icu::UnicodeString Unicode(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// White space as Unicode's White_Space property defines it.
std::string Trimmed(const std::string& text) {
    // Indexes count UTF-16 units, so char32At and moveIndex32 are used to step over whole code
    // points without splitting a surrogate pair.
    auto unicode = Unicode(text);
    int32_t start = 0, end = unicode.length();
    while (start < end && u_isUWhiteSpace(unicode.char32At(start))) start = unicode.moveIndex32(start, 1);
    while (end > start) {
        // end is exclusive, so the code point before it is tested. For "  Build  " the loops stop
        // at start 2 and end 7.
        int32_t previous = unicode.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(unicode.char32At(previous))) break;
        end = previous;
    }
    return Utf8(unicode.tempSubStringBetween(start, end));
}

// Full lower-case mapping, final sigma included.
std::string Folded(const std::string& text) {
    auto unicode = Unicode(text);
    unicode.toLower(icu::Locale::getRoot());
    return Utf8(unicode);
}

// The favorite must hold all nine fields, since position is used as it is.
const SubmittedField& Input(const FavoriteInputs& favorite, std::size_t position) { return favorite[position]; }

std::vector<std::string> Items(const FavoriteInputs& favorite, std::size_t position) {
    // An absent list counts as an empty one.
    return Input(favorite, position).items.value_or(std::vector<std::string>{});
}

[[noreturn]] void Refuse(const std::string& message) { throw HostError(message); }

void CheckFavorite(const FavoriteInputs& favorite, std::set<std::string>& names) {
    const std::string& name = Input(favorite, 0).input;
    const std::string trimmed = Trimmed(name);
    const std::string who = "favorite " + trimmed;
    // Comes before the messages that start with who, which would otherwise name nobody.
    if (trimmed.empty()) Refuse("favorite name must not be empty");
    // Lengths are counted in bytes of the untrimmed text: "ΣΑΣ" counts as 6, and surrounding
    // spaces count too.
    if (name.size() > 256) Refuse(who + " name exceeds 256 UTF-8 bytes");
    if (Input(favorite, 1).input.size() > 1024) Refuse(who + " description exceeds 1024 UTF-8 bytes");
    // insert reports false when an earlier favorite left the same folded name, so "Build" and "
    // build" collide.
    if (!names.insert(Folded(trimmed)).second) Refuse("duplicate favorite name " + trimmed);

    const std::string& program = Input(favorite, 2).input;
    auto args = Items(favorite, 3);
    if (program.empty()) Refuse(who + " command is invalid: program must not be empty");
    if (program.size() > 4096) Refuse(who + " command is invalid: program exceeds 4096 bytes");
    if (args.size() > 256) Refuse(who + " command is invalid: command exceeds 256 arguments");
    for (const auto& arg : args)
        if (arg.size() > 16384) Refuse(who + " command is invalid: command argument exceeds 16384 bytes");

    const std::string& folder = Input(favorite, 4).input;
    if (folder.empty()) Refuse(who + " working_directory must not be empty");
    if (folder.size() > 4096) Refuse(who + " working_directory exceeds 4096 UTF-8 bytes");

    auto tags = Items(favorite, 5);
    if (tags.size() > 32) Refuse(who + " exceeds 32 tags");
    std::set<std::string> seenTags;
    for (const auto& tag : tags) {
        auto trimmedTag = Trimmed(tag);
        if (trimmedTag.empty()) Refuse(who + " tags must not be empty");
        if (tag.size() > 64) Refuse(who + " tag exceeds 64 UTF-8 bytes");
        // "Git" and " git" both fold to "git"; the message shows the tag as submitted, spaces
        // included.
        if (!seenTags.insert(Folded(trimmedTag)).second) Refuse(who + " contains duplicate tag " + tag);
    }

    // With exceptions turned off, text that is not JSON gives a discarded value, which is no
    // array, so the loop is skipped.
    auto platforms = nlohmann::json::parse(Input(favorite, 6).input, nullptr, false);
    std::set<std::string> seenPlatforms;
    if (platforms.is_array())
        for (const auto& platform : platforms) {
            // An entry that is not a string becomes an empty word and is refused below. The
            // comparison is case-sensitive, so "Windows" is refused too.
            auto word = platform.is_string() ? platform.get<std::string>() : std::string();
            if (word != "windows" && word != "linux" && word != "macos")
                Refuse(who + " platform must be one of: windows, linux, macos");
            if (!seenPlatforms.insert(word).second) Refuse(who + " contains duplicate platform " + word);
        }

    const bool waits = Input(favorite, 7).input == "wait-for-key";
    const std::string& condition = Input(favorite, 8).input;
    const std::string needsWait = "wait_for_key_on requires exit_behavior = \"wait-for-key\"";
    // A leading bracket marks the condition as a list of exit codes; the codes themselves come
    // from the items, not from this text.
    if (condition.starts_with("[")) {
        auto codes = Items(favorite, 8);
        if (codes.size() > 256) Refuse(who + " has an invalid exit policy: wait_for_key_on exceeds 256 exit codes");
        std::set<std::string> seenCodes;
        for (const auto& code : codes) {
            // Drops leading zeros so that "007" and "7" count as the same code. For "000" nothing
            // but zeros is found, and the min falls back to the last index, 2, which leaves "0".
            auto digits = code.substr(std::min(code.find_first_not_of('0'), code.size() - 1));
            if (!seenCodes.insert(digits).second)
                Refuse(who + " has an invalid exit policy: wait_for_key_on contains duplicate exit code " + digits);
        }
    }
    // Without wait-for-key only an empty condition passes. A list, "failure" or "success" gets
    // this message, and "always" gets the shorter one below.
    if (!waits && !condition.empty() && condition != "always")
        Refuse(who + " has an invalid exit policy: " + needsWait);
    if (!waits && condition == "always") Refuse(who + ": " + needsWait);
}

} // namespace

const std::vector<SettingSchema>& FavoriteFields() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<SettingSchema> fields = BuildFields();
    return fields;
}

void CheckFavorites(const std::vector<FavoriteInputs>& favorites) {
    // The count is checked before any entry, so a list that is too long gets this message even if
    // an entry is bad as well.
    if (favorites.size() > static_cast<std::size_t>(kMaximumFavorites))
        Refuse("favorites exceed the maximum of " + std::to_string(kMaximumFavorites) + " entries");
    std::set<std::string> names;
    for (const auto& favorite : favorites) CheckFavorite(favorite, names);
}

} // namespace wexen::devhost
