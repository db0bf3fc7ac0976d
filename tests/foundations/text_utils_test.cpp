/*
 * Checks the text helpers: cutting a line into words, trimming, lower-casing, escaping for
 * display, and turning text into numbers and back. Most tests walk a table that pairs an input
 * with its expected result, so a new case is one more row. The tests share no state and can run in
 * any order. Many rows sit on an edge, such as empty text, a trailing separator, a carriage return
 * or a value one past the range.
 */
#include "foundations/text_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace volmi {
namespace {

using namespace std::string_literals;

// The rows are filled by position, so the last word comes before the first one in each of them.
struct WordCase {
    std::string line;
    std::string last;
    std::string first;
};

// In these rows space, equals sign, carriage return and line feed end both words. A line that ends
// in a separator has an empty last word ("Age 12 "), and one that starts with a separator has an
// empty first word ("=5").
TEST(Words, LastAndFirstWordFollowTheirSeparatorSets) {
    const std::vector<WordCase> cases = {
        {"Age 12", "12", "Age"},
        {"Age 12 ", "", "Age"},
        {"weight=0.5", "0.5", "weight"},
        {"ENDTASKS", "ENDTASKS", "ENDTASKS"},
        {"CURRENTTASK", "CURRENTTASK", "CURRENTTASK"},
        // TAB ends the last word but not the first one.
        {"task\tfollow\t", "", "task\tfollow\t"},
        {"\tdo move(x)", "move(x)", "\tdo"},
        {"\ttask\tforage", "forage", "\ttask\tforage"},
        {"value\r", "", "value"},
        {"key\nrest", "rest", "key"},
        {" Age", "Age", ""},
        {"=5", "5", ""},
        {"", "", ""},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(lastWord(c.line), c.last) << "lastWord of \"" << c.line << "\"";
        EXPECT_EQ(firstWord(c.line), c.first) << "firstWord of \"" << c.line << "\"";
    }
}

// Trimming stops at the first character that is not a blank: in "\n task \t\r" the closing
// carriage return shields the space and tab before it.
TEST(Words, TrimBlanksRemovesTabLineFeedAndSpaceButKeepsCarriageReturn) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\t\tdo move(x) ", "do move(x)"},
        {"endclass\r", "endclass\r"},
        {"\n task \t\r", "task \t\r"},
        {" \t\n ", ""},
        {"", ""},
        {"a b", "a b"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(trimBlanks(text), trimmed) << "trimBlanks of \"" << text << "\"";
}

TEST(Words, LowerCaseTurnsOnlyAToZAndEndsAtTheFirstNul) {
    EXPECT_EQ(lowerCase("ActivityLevelDecrement"), "activityleveldecrement");
    EXPECT_EQ(lowerCase("END_Tasks-2 \xC9T\xC9"), "end_tasks-2 \xC9t\xC9");
    // The s suffix keeps the NUL and the "Cd" behind it in the string; a plain literal would be
    // cut before lowerCase saw it.
    EXPECT_EQ(lowerCase("Ab\0Cd"s), "ab");
}

// Escapes are written byte by byte, so the two-byte U+009B becomes two of them, while a lone lead
// byte passes unchanged. The literals are split before "2J" because a hex escape would take in the
// 2.
TEST(Words, PrintableEscapesEveryControlCharacterAndKeepsTheRest) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"trial", "trial"},
        {"\x1b[2Jgone", "\\x1b[2Jgone"},
        {"a\rb\nc\td", "a\\x0db\\x0ac\\x09d"},
        {"del\x7f", "del\\x7f"},
        {"nul"s + '\0' + "x", "nul\\x00x"},
        // U+009B, a control character in UTF-8; U+00E9 and U+00A0 are not.
        {"\xc2\x9b" "2J", "\\xc2\\x9b" "2J"},
        {"fourmili\xc3\xa8re\xc2\xa0", "fourmili\xc3\xa8re\xc2\xa0"},
        {"\xc2", "\xc2"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(printable(text), shown);
        EXPECT_EQ(quoted(text), "\"" + shown + "\"");
    }
}

// Leading spaces are skipped, but a trailing space or a leading tab spoils the number. A value
// outside 32 bits gives 0, not the nearest limit, so a result of 0 does not tell "0" from a bad
// text.
TEST(Numbers, IvalueReadsOnlyAWholeDecimalIntegerOf32Bits) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {" 12", 12},
        {"12 ", 0},
        {"12.5", 0},
        {"-3", -3},
        {"+7", 7},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"12a", 0},
        {"\t12", 0},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ivalue(text), value) << "ivalue of \"" << text << "\"";
    EXPECT_EQ(PCharToInt("42\0junk"s), 42);
}

TEST(Numbers, RvalueReadsADecimalNumberWithFractionAndExponent) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"0.25", 0.25f},
        {"abc", 0},
        {"1.5E3", 1500},
        {"1.5e3", 1500},
        {"-0.5", -0.5f},
        {" 2.5E+0002", 250},
        {" 5.0E-0002", 0.05f},
        {"2", 2},
        {"", 0},
        {"1.5 ", 0},
        {"1E", 0},
        {".", 0},
        {"inf", 0},
        {"nan", 0},
        {"0x10", 0},
        // Beyond the range of the single-precision result.
        {"1E39", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_FLOAT_EQ(rvalue(text), value) << "rvalue of \"" << text << "\"";
}

// Unlike rvalue, a text that is no number gives nullopt here, distinct from 0. Too large a number
// becomes a signed infinity and too small a one 0, yet both still count as numbers, whereas the
// word "inf" does not.
TEST(Numbers, RealValueTellsANumberFromATextThatIsNone) {
    const double huge = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"2.5E+0002", 250},    {"0", 0},
        {"-0.5", -0.5},        {"1E39", 1e39},
        {"1e400", huge},       {"-1e400", -huge},
        {"1e-400", 0},         {"fast", std::nullopt},
        {"", std::nullopt},    {"0,5", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(realValue(text), value) << "realValue of \"" << text << "\"";
}

// The width counts the sign, and the zeros go in front of it: -5 at width 4 gives "00-5". A longer
// text is not cut.
TEST(Numbers, IntegerTexts) {
    EXPECT_EQ(Si(-40), "-40");
    EXPECT_EQ(Si(0), "0");
    const std::vector<std::tuple<std::int64_t, int, std::string>> padded = {
        {5, 3, "005"}, {7, 3, "007"},   {1234, 2, "1234"},
        {0, 1, "0"},   {-5, 4, "00-5"}, {-12, 3, "-12"},
    };
    for (const auto& [value, width, text] : padded)
        EXPECT_EQ(IntToPChar(value, width), text) << value << " width " << width;
}

// Adding 0.5 and rounding down would turn 2.5 into 3; here the even neighbour 2 wins, and 3.5 goes
// to 4.
TEST(Numbers, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.49, 2}, {2.51, 3},
        // About 2^51, where halves are the finest fractions left.
        {2251799813685247.5, 2251799813685248}, {-2251799813685247.5, -2251799813685248},
        {2251799813685248.5, 2251799813685248}, {4503599627370495.5, 4503599627370496},
    };
    for (const auto& [x, rounded] : cases)
        EXPECT_EQ(roundHalfEven(x), rounded) << x;
}

} // namespace
} // namespace volmi
