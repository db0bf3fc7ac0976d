/*
 * Checks how the form of the settings dialog and the global display record pass values to each
 * other. A DisplaySettingsForm takes its controls from The_Display when it is built; changes to
 * the controls stay in the form until ok2 writes them back, and quit drops them. The record
 * therefore has to be set before the form is made, as these tests do.
 */
#include "shell/dialogs/display_settings_form.h"

#include "foundations/display.h"
#include "shell/simulation/control_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace volmi {
namespace {

// Every field of the record, to see exactly what a dialog changed.
auto fieldsOf(const TDisplay& d) {
    // The tuple holds copies, so one taken before an action remains a picture of that moment. The
    // casts to int make a failed comparison print byte-sized fields as numbers and not as
    // characters.
    return std::make_tuple(d.originalSox, d.originalSoy, d.sox, d.soy, d.envirHeight, d.envirWidth,
                           d.displayFlag, d.showIntensity, d.showColor, d.displayIndex, d.showTime,
                           int(d.stimSize), int(d.stimColor), int(d.indexSize), int(d.scale),
                           d.trackedStimulus.str(), d.HWind, d.HPal);
}

// Each test starts from the record's defaults and leaves it as it found it.
class DisplaySettings : public ::testing::Test {
protected:
    void SetUp() override { The_Display = TDisplay{}; }
    void TearDown() override { The_Display = saved_; }

private:
    // Initialised when the fixture is constructed, which googletest does before SetUp, so it holds
    // the record as it was before the reset.
    TDisplay saved_ = The_Display;
};

TEST_F(DisplaySettings, OpensShowingTheDefaults) {
    DisplaySettingsForm form;
    EXPECT_TRUE(form.isChecked(id_ShowValue));
    EXPECT_TRUE(form.isChecked(id_ShowColour));
    EXPECT_FALSE(form.isChecked(id_ShowIndex));
    EXPECT_EQ(form.selectedColour(), id_Green);
    EXPECT_EQ(form.text(id_StimSize), "8");
    EXPECT_EQ(form.text(id_IndexSize), "10");
}

TEST_F(DisplaySettings, OpensShowingOtherSettingsWithSizesCutToTheField) {
    The_Display.showIntensity = false;
    The_Display.showColor = false;
    The_Display.displayIndex = true;
    The_Display.stimColor = id_Red;
    The_Display.stimSize = 100;
    The_Display.indexSize = 255;

    DisplaySettingsForm form;
    EXPECT_FALSE(form.isChecked(id_ShowValue));
    EXPECT_FALSE(form.isChecked(id_ShowColour));
    EXPECT_TRUE(form.isChecked(id_ShowIndex));
    EXPECT_EQ(form.selectedColour(), id_Red);
    // A size field holds two characters, so 100 is shown as 10 and, below, 255 as 25.
    EXPECT_EQ(form.text(id_StimSize), "10");
    EXPECT_EQ(form.text(id_IndexSize), "25");
}

TEST_F(DisplaySettings, QuitAfterChangesLeavesTheRecordAsItWas) {
    const auto before = fieldsOf(The_Display);
    DisplaySettingsForm form;
    form.setChecked(id_ShowValue, false);
    form.setChecked(id_ShowIndex, true);
    form.selectColour(id_Blue);
    form.setText(id_StimSize, "12");
    form.setText(id_IndexSize, "3");

    EXPECT_EQ(form.quit(), DisplaySettingsForm::quitResult);
    EXPECT_EQ(fieldsOf(The_Display), before);
}

TEST_F(DisplaySettings, OkWritesTheControlsAndNothingElse) {
    The_Display.trackedStimulus = "brood";
    The_Display.scale = 40;
    // Copied after the two changes above, so the tracked stimulus and the scale must come through
    // OK unchanged as well.
    TDisplay expected = The_Display;
    expected.showColor = false;
    expected.stimColor = id_Blue;
    expected.stimSize = 12;

    DisplaySettingsForm form;
    form.setChecked(id_ShowColour, false);
    form.selectColour(id_Blue);
    form.setText(id_StimSize, "12");

    EXPECT_EQ(form.ok2(), DisplaySettingsForm::okResult);
    EXPECT_EQ(fieldsOf(The_Display), fieldsOf(expected));
}

TEST_F(DisplaySettings, OkKeepsAColourThatNoButtonShows) {
    The_Display.stimColor = 7;
    DisplaySettingsForm form;
    // 0 means that no button is selected; OK then has no colour to write, and the 7 remains.
    EXPECT_EQ(form.selectedColour(), 0);

    form.ok2();
    EXPECT_EQ(The_Display.stimColor, 7);
}

struct SizeCase {
    std::string typed;
    int size;
};

TEST_F(DisplaySettings, OkReadsEachSizeFieldAsANumberKeptInAByte) {
    // "123" is cut to "12". A space before the digit is accepted, but one after it makes the text
    // no number, which gives 0, as letters and an empty field do. -1 wraps round in a byte to 255.
    const std::vector<SizeCase> cases = {
        {"12", 12}, {"99", 99}, {"123", 12}, {" 7", 7}, {"7 ", 0},
        {"ab", 0},  {"", 0},    {"-1", 255}, {"0", 0},
    };
    for (int field : {id_StimSize, id_IndexSize}) {
        for (const SizeCase& c : cases) {
            SCOPED_TRACE("field " + std::to_string(field) + " typed \"" + c.typed + "\"");
            // Starts each entry from the defaults, so a size written by the entry before cannot
            // pass for this one's result.
            The_Display = TDisplay{};
            DisplaySettingsForm form;
            form.setText(field, c.typed);
            form.ok2();
            const std::uint8_t read =
                field == id_StimSize ? The_Display.stimSize : The_Display.indexSize;
            EXPECT_EQ(int(read), c.size);
        }
    }
}

TEST_F(DisplaySettings, ControlsOfAnotherKindIgnoreTheAction) {
    DisplaySettingsForm form;
    form.setChecked(id_Blue, true);
    form.selectColour(id_ShowValue);
    form.setText(id_ShowIndex, "12");

    EXPECT_FALSE(form.isChecked(id_Blue));
    EXPECT_EQ(form.selectedColour(), id_Green);
    EXPECT_EQ(form.text(id_ShowIndex), "");
}

} // namespace
} // namespace volmi
