/*
 * Holds the fixed prompts and labels of the experiment dialogs and hands them out by number. A
 * text's number is its position in the table, so inserting one in the middle renumbers those after
 * it. The table is private to this file and GetStr is the way to reach it. Some texts end in a
 * space, so that more can be put after them.
 */
#include "experiments/manager/exp_manager.h"

#include <array>

namespace volmi {

namespace {

// Texts 1 to 24; entry 0 answers any other number.
const std::array<std::string, 25> strings = {
    "",
    "This species is non-polygynous AND you already have a queen. Would you like TO make it "
    "polygynous ?",
    "This is a predefined file. You could have chosen the \"Load Predefined\" command.",
    "This is a seed file. All the simulation files (\"simulXXX.exp\") are based on it. They will "
    "be overwritten, unless you save it under a new name in the save dialog",
    "This is a simulation file. All subsequent files will be overwritten, unless you turn off the "
    "\"Increment Index\" option in the save dialog",
    "Save this nest for a future use ? (8 char. max.)",
    "A nest with the same name already exists. Overwrite it ?",
    "Do you want to save your simulation ? If you don't, your data could be out of phase.",
    "Type here the name of your experiment",
    "Type here any comment you wish. Maximum length 255 char (~ 4 lines).",
    "...computing environment",
    "EXPERIMENT: ",
    " ; FILE: ",
    "Save as a predefined experiment ? (8 char. max)",
    "A predefined experiment with the same name already exists. Overwrite it ?",
    "...next experiment",
    "Please forgive me, but...",
    "You have forgotten to provide a short name (directory name)",
    "Overwrite existing experiment ?",
    "An experiment with the same short name already exists. Would you like to overwrite it ?",
    "You have selected a seed file. You can: overwrite the existing simulation files (ask YES), "
    "OR continue your simulations (ask NO).",
    "Overwrite simulation files ?",
    "You have selected a simulation file. Next ones will be reloaded from the seed file. Is it "
    "OK ? (IF you want TO run this experiment as a NEW one, just give it another short name)",
    "You have forgotten to provide a frequency for saving the ",
    "The maximum number of cycles you have entered is less than the number of cycles already "
    "done in this experiment",
};

} // namespace

// The reference points into the table itself, which lasts until the program ends, so nothing is
// copied here. The table is filled during static initialization, so initializers of globals in
// other files must not count on it.
const std::string& GetStr(int id) {
    // The range is tested while id is still signed: -1 and 25 both fall back to 0, and 24 is the
    // last number accepted.
    const bool known = id >= 1 && id < static_cast<int>(strings.size());
    return strings[known ? id : 0];
}

} // namespace volmi
