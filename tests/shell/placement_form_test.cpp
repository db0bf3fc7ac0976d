/*
 * Drives the number field of a placement dialog without a window: setNumberText puts text in,
 * doRandom or doHere reads it, and creationNumber gives the number that was read. The checks cover
 * the cut of the opening value, the reading of odd text and the moment at which the field is read.
 */
#include "shell/dialogs/placement_form.h"

#include "shell/simulation/control_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace volmi {
namespace {

TEST(PlacementForm, OpensShowingTheValueCutToTheField) {
    EXPECT_EQ(PlacementForm().numberText(), "5");
    EXPECT_EQ(PlacementForm(0).numberText(), "0");
    EXPECT_EQ(PlacementForm(65535).numberText(), "6553");
}

struct TypedCase {
    std::string typed;
    bool randomly;
    std::int32_t number;
    int result;
};

TEST(PlacementForm, PlacementButtonsReadTheFieldAndAnswerTheirResult) {
    // "12345" loses its fifth character and reads as 1234. A leading blank is skipped, yet a
    // trailing one makes the whole text read as 0, as letters do.
    const std::vector<TypedCase> cases = {
        {"12", true, 12, id_Random}, {"5", false, 5, id_Here},  {"12345", false, 1234, id_Here},
        {"-3", true, -3, id_Random}, {" 7", false, 7, id_Here}, {"7 ", false, 0, id_Here},
        {"abc", true, 0, id_Random}, {"", false, 0, id_Here},   {"0", true, 0, id_Random},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        PlacementForm form;
        form.setNumberText(c.typed);
        EXPECT_EQ(c.randomly ? form.doRandom() : form.doHere(), c.result);
        EXPECT_EQ(form.creationNumber(), c.number);
    }
}

TEST(PlacementForm, NumberIsReadOnlyWhenAPlacementButtonIsChosen) {
    PlacementForm form;
    form.setNumberText("12");
    EXPECT_EQ(form.creationNumber(), 0);

    form.doHere();
    form.setNumberText("30");
    EXPECT_EQ(form.creationNumber(), 12);
}

} // namespace
} // namespace volmi
