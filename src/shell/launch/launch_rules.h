#pragma once
// The launcher's rules: the mode chosen so far, which controls and panels
// each mode shows, what the lists hold, what each selection previews, and
// the files chosen when OK is pressed. The dialog shows this state and
// forwards the user's actions; nothing here knows a toolkit.
#include "shell/launch/launch_ids.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace volmi {

// A drop-down list: its entries and the one selected (-1 for none).
struct LaunchList {
    std::vector<std::string> entries;
    int selected = -1;

    // The selected entry, or the empty text.
    std::string selectedName() const;
};

// The nest preview: one palette index per place, row by row from the top;
// no pixels when there is nothing to draw.
struct NestPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

class LaunchRules {
public:
    // Fills the lists from the program directory's species/, nests/,
    // private/ and exp/ folders.
    explicit LaunchRules(std::filesystem::path programDir);

    // The three mode buttons; the button of the current mode does nothing.
    void doLoad();
    void doPredefined();
    void doCreate();

    // The user chose entry `index` of list `listId`.
    void choose(int listId, int index);
    // The user ticked or cleared check box 303 or 307.
    void setChecked(int checkBoxId, bool on);

    // OK: the polygyny of the_Species and nestCreation follow the check
    // boxes; answers the mode chosen.
    int ok2();
    // Loads the chosen situation file, or creates a new experiment from the
    // chosen species and nest. False, with `error` saying what was wrong and
    // in which file, when that fails; the launcher then stays open.
    bool startExperiment(std::string* error) const;

    int idToAnswer() const { return idToAnswer_; }
    // The lower panel is uncovered to preview a file of the Load or
    // Predefined mode.
    bool hasShownInfo() const { return hasShownInfo_; }
    bool rightPanelUncovered() const { return rightUncovered_; }
    bool lowerPanelUncovered() const { return lowerUncovered_; }
    // Whether control `id` is shown (and enabled); it is seen only when its
    // panel is uncovered.
    bool isShown(int id) const { return !hidden_.contains(id); }
    // Lists 218, 222, 223, 300 and 304.
    const LaunchList& list(int listId) const;
    // Read-only texts 217, 224, 225, 251 and numbers 263 to 270.
    const std::string& text(int id) const;
    bool isChecked(int checkBoxId) const { return checked_.contains(checkBoxId); }
    const NestPicture& nestPicture() const { return nestPicture_; }
    // True once after OK became the control that should take the keyboard.
    bool takeOkFocus();

    const std::filesystem::path& expFileName() const { return expFileName_; }
    const std::filesystem::path& speciesFileName() const { return speciesFileName_; }
    const std::filesystem::path& nestFileName() const { return nestFileName_; }

private:
    void show(int id) { hidden_.erase(id); }
    void hide(int id) { hidden_.insert(id); }
    void hideAll(std::initializer_list<int> ids);
    void showRange(int first, int last, bool on);
    void growDown() { lowerUncovered_ = true; }
    void growRight() { rightUncovered_ = true; }
    void shrinkUp() { lowerUncovered_ = false; }
    void shrinkLeft() { rightUncovered_ = false; }
    void shrinkUpIfHasShown();
    void growDownToShow();

    void prepareForLoadExp();
    void prepareForExp();
    void prepareForCreation();
    void fillLoadExpControls();
    void fillExpControls();
    void fillCreateControls();

    void doExpList(const std::string& name);
    void doLoadExpList(const std::string& name);
    void doLoadFileList(const std::string& name);
    void doNestList(const std::string& name);
    void doSpeciesList(const std::string& name);

    void fillLoadFileControls();
    void fillLoadFileComment();
    void fillSpeciesName();
    void fillTimeControls();
    void fillDemographyControls();
    void fillNestPreview();
    void previewFile();

    std::filesystem::path programDir_;
    int idToAnswer_ = launch_None;
    bool hasShownInfo_ = false;
    std::string previousExp_;
    std::string previousLoadExp_;
    std::string previousNest_;
    std::string previousSpecies_;
    bool rightUncovered_ = false;
    bool lowerUncovered_ = false;

    std::set<int> hidden_{id_Ok2};
    std::set<int> checked_;
    std::map<int, LaunchList> lists_;
    std::map<int, std::string> texts_;
    NestPicture nestPicture_;
    bool okFocus_ = false;

    std::filesystem::path expFileName_;
    std::filesystem::path speciesFileName_;
    std::filesystem::path nestFileName_;
};

} // namespace volmi
