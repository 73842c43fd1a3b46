/*
 * Pins the accepted grammar, the range limits and the exact output of the number and colour
 * conversions. Most tests walk a table of inputs and expected results, with the text as the trace
 * so that a failure names its row. In the reader tables an empty optional means that the text must
 * be rejected. The locale test changes state of the whole process, so it saves the locale first
 * and restores it at the end.
 */
#include "settings/ui/editors/invariant_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace wexen::settings;

namespace {

// The value is compared exactly, without a tolerance, so each accepted text must give the very
// double that the literal gives.
struct NumberCase {
    const char* text;
    std::optional<double> value;
};

TEST(InvariantText, ReadNumberAcceptsSignsPointsAndExponentsOnly) {
    const NumberCase cases[] = {
        {"50", 50.0},
        {"+50", 50.0},
        {"050", 50.0},
        {"-7.25", -7.25},
        {"50.0", 50.0},
        {"5e1", 50.0},
        {"1.", 1.0},
        {".75", 0.75},
        {"-.5", -0.5},
        {"2.5e0", 2.5},
        {"1E-3", 0.001},
        {"1e+3", 1000.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"0.1", 0.1},
        // not numbers in the documents' grammar
        {"", std::nullopt},
        {" 50", std::nullopt},
        {"50 ", std::nullopt},
        {"\t50", std::nullopt},
        {"0,75", std::nullopt},
        {"1,000", std::nullopt},
        {"1_000", std::nullopt},
        {"(1)", std::nullopt},
        {"$1", std::nullopt},
        {"0x10", std::nullopt},
        {"NaN", std::nullopt},
        {"nan", std::nullopt},
        {"Infinity", std::nullopt},
        {"inf", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1e5.5", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"-+1", std::nullopt},
        {"1..2", std::nullopt},
        {"\xD9\xA1", std::nullopt}, // an Arabic-Indic digit one
        // a value past the double range is not finite; one below it is zero
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"0.000001e400", std::nullopt},
        {"1e-400", 0.0},
        {"10000e-404", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadNumber(c.text), c.value);
    }
    // Negative zero compares equal to zero, so the table above could not tell the two apart; the
    // sign bit has to be checked separately.
    auto negativeZero = ReadNumber("-1e-400");
    ASSERT_TRUE(negativeZero);
    EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(InvariantText, ReadNumberIgnoresTheProcessLocale) {
    // Qt applications run with the environment's locale; a comma locale must
    // change nothing. The test passes where no such locale is installed too.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The returned pointer may refer to storage that a later setlocale call overwrites, so the
    // name is copied before the switch.
    std::string saved = previous ? previous : "C";
    // The second name is tried only when the first is not installed. If both fail the locale stays
    // as it was, and the checks below still run.
    bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_EQ(ReadNumber("1.5"), 1.5);
    EXPECT_EQ(ReadNumber("1,5"), std::nullopt);
    EXPECT_EQ(FormatGeneral(1.5), "1.5");
    EXPECT_EQ(FormatRounded(1.25, 3), "1.25");
    // The checks above are EXPECTs, which do not leave the test on failure, so this line is still
    // reached and later tests do not inherit a comma locale.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched) GTEST_LOG_(INFO) << "no comma locale installed; checked under the C locale";
}

// The largest and smallest 64-bit values are paired with their neighbours one step outside, so a
// wrap or a clamp at either end would show. "1.0" and "1e2" are whole in value but are still
// rejected, because the rule concerns the text.
TEST(InvariantText, ReadWholeNumberTakesOnlyASignAndDigits) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"50", 50},
        {"+50", 50},
        {"-50", -50},
        {"050", 50},
        {"-0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1.0", std::nullopt},
        {"1.", std::nullopt},
        {"1e2", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"0x1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadWholeNumber(c.text), c.value);
    }
}

// "0004294967295" is longer than the limit's own text yet accepted: the limit applies to the
// value, not to the number of digits. A plus sign is refused here, though ReadWholeNumber takes
// one.
TEST(InvariantText, ReadExitCodeTakesDigitsUpToTheUnsigned32BitLimit) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"0", 0u},
        {"007", 7u},
        {"4294967295", 4294967295u},
        {"0004294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,000", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadExitCode(c.text), c.value);
    }
}

TEST(InvariantText, FormatGeneralIsTheShortestRoundTripInGeneralLayout) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {0.5, "0.5"},
        {100.0, "100"},
        {3.0, "3"},
        {-12.75, "-12.75"},
        {0.1, "0.1"},
        {1000000.0, "1000000"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e300, "1.5E+300"},
        {-2.5e-10, "-2.5E-10"},
        {4294967295.0, "4294967295"},
        {0.30000000000000004, "0.30000000000000004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatGeneral(c.value), c.text);
        EXPECT_EQ(ReadNumber(c.text), c.value); // and it reads back
    }
}

TEST(InvariantText, FormatRoundedRoundsHalfAwayFromZeroAndTrimsZeros) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.3456, 3, "2.346"},
        {2.0, 3, "2"},
        {2.5, 3, "2.5"},
        {2.10, 3, "2.1"},
        {7.0, 0, "7"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {1.4999, 0, "1"},
        {0.30000000000000004, 3, "0.3"},
        {0.1 + 0.7, 3, "0.8"},
        {1.0005, 3, "1.001"}, // the decimal text rounds, not the binary value below it
        {999.9996, 3, "1000"},
        {9.9995, 3, "10"},
        {0.0006, 3, "0.001"},
        {0.0004, 3, "0"},
        {-0.0004, 3, "0"},
        {-0.0, 0, "0"},
        {1e20, 0, "100000000000000000000"},
        {123456.789, 3, "123456.789"},
        {-1.25, 3, "-1.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatRounded(c.value, c.decimals), c.text);
    }
}

// Many of the rejected texts are exactly seven bytes long, so they pass the length check and test
// the later ones: "FFFFFFF" lacks the hash, "#0x1234" has a prefix, and the two-byte letter in the
// last row fills two of the six places.
TEST(InvariantText, ColorTextsAreHashAndSixHexDigits) {
    const struct {
        const char* text;
        std::optional<RgbColor> color;
    } cases[] = {
        {"#FFFFFF", RgbColor{255, 255, 255}},
        {"#000000", RgbColor{0, 0, 0}},
        {"#1a2B3c", RgbColor{0x1A, 0x2B, 0x3C}},
        {"#abcdef", RgbColor{0xAB, 0xCD, 0xEF}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#FFF", std::nullopt},
        {"FFFFFF", std::nullopt},
        {"FFFFFFF", std::nullopt},
        {"#FFFFFFF", std::nullopt},
        {"#FFFFFFFF", std::nullopt},
        {"#FFFFFG", std::nullopt},
        {"#+FFFFF", std::nullopt},
        {"#-FFFFF", std::nullopt},
        {"# FFFFF", std::nullopt},
        {"#FFFFF ", std::nullopt},
        {" #FFFFF", std::nullopt},
        {"#0x1234", std::nullopt},
        {"#\xC3\xA9""FFFF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadColorText(c.text), c.color);
    }
    EXPECT_EQ(FormatColorText({0x1A, 0x2B, 0x3C}), "#1A2B3C");
    // The 9 must come out as "09"; dropping its leading zero would shorten the text and make it
    // unreadable to ReadColorText.
    EXPECT_EQ(FormatColorText({255, 0, 9}), "#FF0009");
}

} // namespace
