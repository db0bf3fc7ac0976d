/*
 * Pins the exact text that the number writers produce and checks that rvalue reads it back. Most
 * tests run a table of value and text pairs through one writer: fixed53, propertyValue or
 * foodLevelValue. Two conditions outside the arguments also matter: a living ExactNumbers object
 * changes what fixed53 writes, and the C library's numeric locale must not change any form. Tests
 * that touch either one put it back before they end.
 */
#include "foundations/number_format.h"
#include "foundations/text_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <vector>

namespace volmi {
namespace {

// The text is compared whole, so the leading blank that the exponent forms write where a minus
// sign would stand counts too.
struct FormCase {
    double value;
    std::string text;
};

TEST(NumberForms, Fixed53HasThreeDecimalsInAtLeastFiveCharacters) {
    const std::vector<FormCase> cases = {
        {0.5, "0.500"}, {-0.5, "-0.500"}, {12.25, "12.250"}, {0, "0.000"},
        {1, "1.000"},   {100, "100.000"}, {0.0004, "0.000"},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(fixed53(c.value), c.text) << c.value;
}

TEST(NumberForms, Fixed53WritesEveryDigitOfAHugeValue) {
    // 1E70 is held as 10000000000000000725... (71 digits).
    const std::string text = fixed53(1e70);
    // 71 digits, the point and three decimals make 75 characters, so the point stands at index 71.
    EXPECT_EQ(text.size(), 75u);
    EXPECT_EQ(text.substr(0, 20), "10000000000000000725");
    EXPECT_EQ(text.substr(71), ".000");
}

// The numbers of an agent's record, written exactly for a restart, read
// back as the very float they were; the rounded form again once it ends.
TEST(NumberForms, ExactNumbersReadBackAsTheSameFloatWhileTheyLast) {
    // Three decimals would lose several of these: 30.19348 would come back as 30.193, and 1e-6 as
    // 0.
    const std::vector<float> values = {30.19348f, 4.5853014f, 0.1f, -7.000001f, 1e-6f, 0, 3e7f};
    {
        // Needs a name: an unnamed temporary would end with its own statement, before the loop
        // writes anything.
        const ExactNumbers exact;
        for (float value : values)
            EXPECT_EQ(rvalue(fixed53(value)), value) << fixed53(value);
        {
            const ExactNumbers nested;
        }
        EXPECT_EQ(rvalue(fixed53(0.1f)), 0.1f); // still exact after a nested one
    }
    EXPECT_EQ(fixed53(30.19348f), "30.193");
}

TEST(NumberForms, PropertyValueHasTwoSignificantDigitsRoundedHalfUp) {
    // Ties go away from zero: 1250 gives 1.3E+0003 and -1.25 gives -1.3. A carry moves into the
    // exponent: 99.5 is 9.95E+0001, which rounds to 10.0 and is written 1.0E+0002.
    const std::vector<FormCase> cases = {
        {250, " 2.5E+0002"},   {0, " 0.0E+0000"},    {0.05, " 5.0E-0002"}, {1234, " 1.2E+0003"},
        {1250, " 1.3E+0003"},  {-3, "-3.0E+0000"},   {0.15, " 1.5E-0001"}, {99.5, " 1.0E+0002"},
        {9.96, " 1.0E+0001"},  {1000, " 1.0E+0003"}, {0.7, " 7.0E-0001"},  {-1.25, "-1.3E+0000"},
        {1e-20, " 1.0E-0020"},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(propertyValue(c.value), c.text) << c.value;
        // Sign column, digit, point, digit, E, exponent sign and four exponent digits: 10 in all.
        EXPECT_EQ(propertyValue(c.value).size(), 10u) << c.value;
    }
}

TEST(NumberForms, PropertyValueReadsBackWithTwoSignificantDigits) {
    EXPECT_FLOAT_EQ(rvalue(propertyValue(1234)), 1200);
    EXPECT_FLOAT_EQ(rvalue(propertyValue(250)), 250);
    EXPECT_FLOAT_EQ(rvalue(propertyValue(-0.05)), -0.05f);
}

TEST(NumberForms, FoodLevelValueHas14DecimalsAndFourExponentDigits) {
    const std::vector<FormCase> cases = {
        {39, " 3.90000000000000E+0001"},      {20, " 2.00000000000000E+0001"},
        {40, " 4.00000000000000E+0001"},      {0, " 0.00000000000000E+0000"},
        {-2.5, "-2.50000000000000E+0000"},    {0.001, " 1.00000000000000E-0003"},
        {1.0 / 3, " 3.33333333333333E-0001"},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(foodLevelValue(c.value), c.text) << c.value;
        EXPECT_EQ(foodLevelValue(c.value).size(), 23u) << c.value;
    }
    EXPECT_FLOAT_EQ(rvalue(foodLevelValue(39)), 39);
}

TEST(NumberForms, ExponentFormsWriteAnInfiniteOrUndefinedValueAsZero) {
    // Negative infinity also loses its sign and gets the blank of a plain zero.
    for (double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(propertyValue(value), " 0.0E+0000") << value;
        EXPECT_EQ(foodLevelValue(value), " 0.00000000000000E+0000") << value;
    }
}

// A front end may switch the C library to the user's locale; the files must
// keep the decimal point all the same.
TEST(NumberForms, WrittenAndReadWithADecimalPointWhateverTheLocale) {
    // A null locale only queries. The name is copied because later setlocale calls may overwrite
    // the returned string.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Results are gathered under the comma locale and compared once the previous one is back.
    const std::string fixed = fixed53(0.5);
    const std::string food = foodLevelValue(20);
    const float read = rvalue("0.25");
    std::setlocale(LC_NUMERIC, previous.c_str());

    EXPECT_EQ(fixed, "0.500");
    EXPECT_EQ(food, " 2.00000000000000E+0001");
    EXPECT_FLOAT_EQ(read, 0.25f);
}

} // namespace
} // namespace volmi
