#include "kernel/tasks/primitive.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace volmi;

namespace {

struct PrimitiveLineCase {
    std::string line;
    std::string name;
    bool iterFlag;
    std::vector<std::pair<std::string, int>> args; // argument and its coefficient
};

// The argument arrays have slots beyond numArgs, so the loop stops at numArgs. Slot i of coefs
// belongs to slot i of args: "food -light" gives {"food", 1} and {"light", -1}.
std::vector<std::pair<std::string, int>> argumentsOf(const TPrimitive& p) {
    std::vector<std::pair<std::string, int>> args;
    for (int i = 0; i < p.numArgs; ++i) args.emplace_back(p.args[i].str(), p.coefs[i]);
    return args;
}

} // namespace

TEST(PrimitiveLine, ParsesNameKindAndSignedArguments) {
    const std::vector<PrimitiveLineCase> cases = {
        {"\t\trepeat follow(food -light)", "follow", true, {{"food", 1}, {"light", -1}}},
        {"\t\tdo move()", "move", false, {}},
        // A one-character argument list names nothing, like an empty one.
        {"do kill(x)", "kill", false, {}},
        {"do kill(xy)", "kill", false, {{"xy", 1}}},
        {"do   carry(  egg    larva  )", "carry", false, {{"egg", 1}, {"larva", 1}}},
        {"do follow(-food)", "follow", false, {{"food", -1}}},
        // "repeat" anywhere in the line makes it iterative, case-sensitively.
        {"do repeater(ab)", "repeater", true, {{"ab", 1}}},
        {"Repeat wait(ab)", "wait", false, {{"ab", 1}}},
        // Without a space or without "(" there is no name; arguments are read all the same.
        {"do", "", false, {}},
        {"do move", "", false, {}},
        {"do(food)", "", false, {{"food", 1}}},
        // Arguments run to the first ")" only.
        {"do follow(food) (egg)", "follow", false, {{"food", 1}}},
        // An unclosed list runs to the end of the line.
        {"do follow(food egg", "follow", false, {{"food", 1}, {"egg", 1}}},
        {"do abcdefghijklmnopqrstuvwxyz0123456789(ab)", "abcdefghijklmnopqrstuvwxyz0123", false,
         {{"ab", 1}}},
    };
    for (const PrimitiveLineCase& c : cases) {
        // The loop shares its checks between the cases, so a failure is traceable to its case only
        // through this line.
        SCOPED_TRACE(c.line);
        TPrimitive p;
        p.fileIn(c.line);
        EXPECT_EQ(p.name.str(), c.name);
        EXPECT_EQ(p.iterFlag, c.iterFlag);
        EXPECT_EQ(argumentsOf(p), c.args);
    }
}

TEST(PrimitiveLine, KeepsTheFirstTenArgumentsAndCutsLongOnes) {
    TPrimitive p;
    // Thirteen arguments are given; a11, a12 and the long one fall outside the ten slots. The
    // minus sign goes into coefs and is dropped from the text.
    p.fileIn("do follow(a1 -a2 a3 a4 a5 a6 a7 a8 a9 -a10 a11 a12 "
             "abcdefghijklmnopqrstuvwxyz0123456789)");
    ASSERT_EQ(p.numArgs, TPrimitive::maxArgs);
    EXPECT_EQ(p.args[0].str(), "a1");
    EXPECT_EQ(p.coefs[1], -1);
    EXPECT_EQ(p.args[9].str(), "a10");
    EXPECT_EQ(p.coefs[9], -1);

    p.fileIn("do follow(abcdefghijklmnopqrstuvwxyz0123456789)");
    ASSERT_EQ(p.numArgs, 1);
    // The argument has 36 characters and 30 are kept: the 26 letters and "0123".
    EXPECT_EQ(p.args[0].str(), "abcdefghijklmnopqrstuvwxyz0123");
}

TEST(PrimitiveLine, ParsingAgainForgetsThePreviousPrimitive) {
    TPrimitive p;
    p.fileIn("repeat follow(food -light egg)");
    p.fileIn("do move()");
    EXPECT_FALSE(p.iterFlag);
    EXPECT_EQ(p.numArgs, 0);
    // Slots past the new numArgs are cleared too: slot 0 held "food" and slot 1 the -1 of "light".
    EXPECT_EQ(p.args[0].str(), "");
    EXPECT_EQ(p.coefs[1], 0);
}

TEST(PrimitiveLine, WritesTheLineItWasReadFrom) {
    for (const std::string line :
         {"\t\trepeat follow(food -light)", "\t\tdo move()", "\t\tdo carry(-egg larva -cocoon)"}) {
        TPrimitive p;
        p.fileIn(line);
        std::ostringstream out;
        p.fileOut(out);
        // The two leading tabs and the CR LF come from fileOut.
        EXPECT_EQ(out.str(), line + "\r\n");
    }
}

// Names are numbered in order of first use: reading a primitive numbers none
// of its arguments, and an argument takes its number when first asked, the
// one every other reader of the name gets, and keeps it after the primitive
// is copied.
TEST(PrimitiveArguments, TakeTheirNumbersAtFirstUse) {
    TPrimitive p;
    p.fileIn("\t\trepeat follow(argumentSeenFirst argumentSeenSecond)");
    const NameId before = nameIdOf("argumentNamedInBetween");
    const NameId second = p.args[1].id();
    const TPrimitive copy = p;
    EXPECT_EQ(second, before + 1);
    EXPECT_EQ(copy.args[0].id(), before + 2);
    EXPECT_EQ(p.args[0].id(), copy.args[0].id());
    EXPECT_EQ(nameIdOf("argumentSeenSecond"), second);
    EXPECT_EQ(nameOfId(p.args[0].id()), TKey("argumentSeenFirst"));
}
