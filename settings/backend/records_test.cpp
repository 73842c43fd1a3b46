/*
 * Checks what SettingsField computes from its draft: the id, the save form for each kind of field,
 * the failure of a list without items, and the JSON state. The Field helper supplies the section
 * "shell" and the key "args" unless told otherwise, and the expected values rely on these
 * defaults.
 */
#include <gtest/gtest.h>

#include "settings/backend/errors.h"
#include "settings/backend/records.h"

namespace wexen::settings {
namespace {

SettingsField Field(NullableText type, NullableText input, std::optional<TextArray> items,
                    NullableText section = "shell", NullableText key = "args") {
    // An absent type gives a null kind, not a kind with a null type, so the NoKind case covers the
    // null pointer branch.
    auto kind = type ? std::make_shared<SettingsKind>(std::move(type), std::nullopt) : nullptr;
    return SettingsField(std::move(section), std::move(key), std::move(kind), "help", std::move(input),
                         std::move(items), std::nullopt, std::nullopt);
}

TEST(SettingsField, IdJoinsSectionAndKeyWithAbsentPartsEmpty) {
    // The braces stand for absent items, not for an empty list.
    EXPECT_EQ(Field("text", "", {}, "terminal", "font_family").Id(), "terminal.font_family");
    EXPECT_EQ(Field("text", "", {}, std::nullopt, "k").Id(), ".k");
    EXPECT_EQ(Field("text", "", {}, "s", std::nullopt).Id(), "s.");
}

struct ToInputCase {
    const char* name;
    NullableText type;
    NullableText input;
    std::optional<TextArray> items;
    NullableText sentInput;
    std::optional<TextArray> sentItems;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ToInputCase& c, std::ostream* out) { *out << c.name; }

class ToInputTable : public testing::TestWithParam<ToInputCase> {};

TEST_P(ToInputTable, BuildsTheSaveForm) {
    const auto& c = GetParam();
    // The comparison tells an absent list from an empty one, and a null text from an empty text.
    EXPECT_EQ(Field(c.type, c.input, c.items).ToInput(), FieldInput("shell", "args", c.sentInput, c.sentItems));
}

const TextArray kItems{"-l", "x"};

// Cases that pass kItems but expect nullopt show that items are dropped when the field is not sent
// as a list. The "ignored" text shows that an arguments field never sends its input. The case
// names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Records, ToInputTable,
    testing::Values(
        ToInputCase{"ArgumentsSendItems", "arguments", "ignored", kItems, "", kItems},
        ToInputCase{"ArgumentsEmptyItems", "arguments", std::nullopt, TextArray{}, "", TextArray{}},
        ToInputCase{"WaitListSendsItems", "wait-condition", "[1, 2]", kItems, "[]", kItems},
        ToInputCase{"WaitTextSendsInput", "wait-condition", "any-key", kItems, "any-key", std::nullopt},
        ToInputCase{"WaitAbsentInput", "wait-condition", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        ToInputCase{"OtherCaseIsNoList", "Arguments", "x", kItems, "x", std::nullopt},
        ToInputCase{"TextField", "text", "hello", std::nullopt, "hello", std::nullopt},
        ToInputCase{"NoKind", std::nullopt, "v", kItems, "v", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsField, ListFieldWithoutItemsFailsNamingTheField) {
    // A lone "[" already makes the wait condition a list, since the text is not parsed.
    for (auto field : {Field("arguments", "", std::nullopt), Field("wait-condition", "[", std::nullopt)}) {
        try {
            field.State();
            ADD_FAILURE() << "no failure";
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.Message(), "Missing array items for shell.args.");
        }
        EXPECT_THROW(field.ToInput(), InvalidDataError);
        EXPECT_FALSE(field.Items); // the field stays as it was
    }
}

TEST(SettingsField, StateFollowsTheDraft) {
    SettingsField field = Field("arguments", "", TextArray{"a", "b"});
    const std::string state = field.State();
    EXPECT_EQ(state, R"({"section":"shell","key":"args","input":"","items":["a","b"]})");
    EXPECT_EQ(field.State(), state);
    // Order counts, so swapping two items changes the state, and swapping them back restores the
    // very same text.
    field.Items = TextArray{"b", "a"};
    EXPECT_NE(field.State(), state);
    field.Items = TextArray{"a", "b"};
    EXPECT_EQ(field.State(), state);
}

} // namespace
} // namespace wexen::settings
