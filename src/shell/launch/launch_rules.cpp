/*
 * Holds the launcher's state and reacts to its controls. A mode (load, predefined or create) is
 * entered through doLoad, doPredefined or doCreate, which resize the window, swap the groups of
 * controls and forget the earlier choice. choose then passes a list entry to its handler, which
 * stores the path, shows the preview and brings up OK. Last, ok2 copies the check boxes into the
 * shared settings and startExperiment loads the stored paths, according to idToAnswer_.
 */
#include "shell/launch/launch_rules.h"

#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/text_utils.h"
#include "shell/simulation/app_state.h"
#include "shell/launch/experiment_start.h"

#include <algorithm>
#include <utility>

namespace volmi {

namespace fs = std::filesystem;

namespace {

// Names of the regular files of `dir` whose names end with `extension`, in
// any case, sorted; none when the directory cannot be read.
std::vector<std::string> filesEndingWith(const fs::path& dir, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a directory that cannot be opened gives an end iterator instead of an
    // exception, so the list stays empty.
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // The length is tested first because the subtraction would wrap for a name shorter than
        // the extension. Only the name is put in lower case, so callers must pass the extension in
        // lower case.
        if (entry.is_regular_file(error) && name.size() >= extension.size() &&
            lowerCase(name.substr(name.size() - extension.size())) == extension)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> subdirectories(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.is_directory(error))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Entries of 4 characters or fewer cannot name a file with its extension.
const char* const unreadablePredefined =
    "This file cannot be read as an experiment: it ends before its settings (it may have been "
    "cut short). OK says where it goes wrong.";

// Also turns away the empty name that selectedName gives when nothing is selected.
bool tooShort(const std::string& name) {
    return name.size() <= 4;
}

} // namespace

// Any index outside the entries, such as -1 for no selection, gives an empty name.
std::string LaunchList::selectedName() const {
    return selected >= 0 && selected < static_cast<int>(entries.size()) ? entries[selected]
                                                                        : std::string();
}

LaunchRules::LaunchRules(fs::path programDir) : programDir_(std::move(programDir)) {
    // The shell makes the manager before the launcher; a launcher run on its
    // own (tests, tools) gets one here.
    if (!The_Manager)
        The_Manager = std::make_unique<TExpManager>();
    helpContextId = help_Launcher;
    lists_[id_LoadExpList].entries = subdirectories(programDir_ / "exp");
    lists_[id_ExpList].entries = filesEndingWith(programDir_ / "private", ".exp");
    lists_[id_NestList].entries = filesEndingWith(programDir_ / "nests", ".nst");
    lists_[id_SpeciesList].entries = filesEndingWith(programDir_ / "species", ".spc");
    // Creates the empty list, so that list and choose know this id before a directory has filled
    // it.
    lists_[id_LoadFileList];
    texts_[id_SpeciesName] = The_Manager->getSpeciesName(programDir_ / "species" / "default.spc");
}

const LaunchList& LaunchRules::list(int listId) const {
    static const LaunchList none;
    const auto found = lists_.find(listId);
    return found == lists_.end() ? none : found->second;
}

const std::string& LaunchRules::text(int id) const {
    static const std::string none;
    const auto found = texts_.find(id);
    return found == texts_.end() ? none : found->second;
}

// Answers true once for each request, then clears it, so the focus is not taken again later.
bool LaunchRules::takeOkFocus() {
    return std::exchange(okFocus_, false);
}

void LaunchRules::showRange(int first, int last, bool on) {
    for (int id = first; id <= last; ++id)
        if (on)
            show(id);
        else
            hide(id);
}

void LaunchRules::hideAll(std::initializer_list<int> ids) {
    for (int id : ids)
        hide(id);
}

// Undoes growDownToShow only if it has run; clearing the flag lets the next preview grow the
// window again.
void LaunchRules::shrinkUpIfHasShown() {
    if (!hasShownInfo_)
        return;
    hasShownInfo_ = false;
    shrinkUp();
}

void LaunchRules::growDownToShow() {
    // Each preview comes through here, but only the first after a shrink may grow the window.
    if (hasShownInfo_)
        return;
    hasShownInfo_ = true;
    growDown();
    // The lower panel now serves the preview, so the creation controls, 300 to 307, must not show
    // in it.
    showRange(id_NestList, id_Polygyny, false);
}

// ---- modes ----

void LaunchRules::doLoad() {
    if (idToAnswer_ == id_Load)
        return;
    prepareForLoadExp();
    fillLoadExpControls();
    // Set last, because prepareForLoadExp reads it as the mode being left. The other two modes
    // keep the same order.
    idToAnswer_ = id_Load;
}

void LaunchRules::doPredefined() {
    if (idToAnswer_ == id_Predefined)
        return;
    prepareForExp();
    fillExpControls();
    idToAnswer_ = id_Predefined;
}

void LaunchRules::doCreate() {
    if (idToAnswer_ == id_Create)
        return;
    prepareForCreation();
    fillCreateControls();
    idToAnswer_ = id_Create;
}

void LaunchRules::prepareForLoadExp() {
    // Creation grows the window down without setting hasShownInfo_, so leaving it calls shrinkUp
    // directly; a predefined preview may not have grown it at all.
    if (idToAnswer_ == id_Create)
        shrinkUp();
    else if (idToAnswer_ == id_Predefined)
        shrinkUpIfHasShown();
    // The predefined mode uses the same right panel, so coming from there it is already open.
    if (idToAnswer_ != id_Predefined)
        growRight();
    showRange(id_ExpTextTitle, id_ExpListBox, false);
    showRange(id_LoadExpList, id_LoadFileCommentTitle, true);
}

// The mirror of prepareForLoadExp: from load mode the right panel stays open and only its controls
// change, while from creation or from the start it has to grow.
void LaunchRules::prepareForExp() {
    if (idToAnswer_ == id_Create)
        shrinkUp();
    else if (idToAnswer_ == id_Load)
        shrinkUpIfHasShown();
    if (idToAnswer_ != id_Load)
        growRight();
    showRange(id_LoadExpList, id_LoadFileCommentTitle, false);
    showRange(id_ExpTextTitle, id_ExpListBox, true);
}

void LaunchRules::prepareForCreation() {
    // At the start neither panel is open, so there is nothing to shrink. Shrinking before growDown
    // also leaves hasShownInfo_ false, as creation needs.
    if (idToAnswer_ == id_Load || idToAnswer_ == id_Predefined) {
        shrinkLeft();
        shrinkUpIfHasShown();
    }
    growDown();
    showRange(id_NestList, id_Polygyny, true);
}

// Entering a mode hides its previews and OK, so it also forgets what was
// chosen in it before: choosing the same entry again shows it again, and a
// program directory with one experiment or one species can still be chosen
// after a look at another mode.
void LaunchRules::fillLoadExpControls() {
    hideAll({id_Ok2, id_LoadExpComment, id_LoadExpCommentTitle, id_LoadFileComment,
             id_LoadFileCommentTitle, id_LoadFileList, id_LoadFileTitle});
    previousLoadExp_.clear();
    LaunchList& directories = lists_[id_LoadExpList];
    // The first directory is marked, but nothing is read or previewed until choose is called.
    directories.selected = directories.entries.empty() ? -1 : 0;
}

void LaunchRules::fillExpControls() {
    hideAll({id_ExpText, id_ExpTextTitle, id_Ok2});
    previousExp_.clear();
    LaunchList& experiments = lists_[id_ExpList];
    experiments.selected = experiments.entries.empty() ? -1 : 0;
}

void LaunchRules::fillCreateControls() {
    hideAll({id_Ok2, id_NestPreview, id_NestPreviewTitle, id_SpeciesName, id_SpeciesNameTitle,
             id_NestEdit, id_Polygyny});
    // With both names forgotten, OK stays hidden until a species and a nest have each been chosen
    // again.
    previousSpecies_.clear();
    previousNest_.clear();
}

// ---- selections ----

void LaunchRules::choose(int listId, int index) {
    const auto found = lists_.find(listId);
    if (found == lists_.end())
        return;
    // The index is stored unchecked; one out of range becomes an empty name, which every handler
    // below turns away.
    found->second.selected = index;
    const std::string name = found->second.selectedName();
    switch (listId) {
    case id_ExpList:
        return doExpList(name);
    case id_LoadExpList:
        return doLoadExpList(name);
    case id_LoadFileList:
        return doLoadFileList(name);
    case id_NestList:
        return doNestList(name);
    case id_SpeciesList:
        return doSpeciesList(name);
    }
}

void LaunchRules::setChecked(int checkBoxId, bool on) {
    // Other ids are ignored, so the set holds no number but these two.
    if (checkBoxId != id_NestEdit && checkBoxId != id_Polygyny)
        return;
    if (on)
        checked_.insert(checkBoxId);
    else
        checked_.erase(checkBoxId);
}

void LaunchRules::doExpList(const std::string& name) {
    if (tooShort(name) || name == previousExp_)
        return;
    previousExp_ = name;
    const fs::path path = programDir_ / "private" / name;
    if (!fileExists(path))
        return;
    show(id_ExpText);
    show(id_ExpTextTitle);
    // Must be set before previewFile, which reads the time, counts, species and nest from it.
    expFileName_ = path;
    // A file without a manager block (one cut short, say) has no comment:
    // the description says so, and OK lets the load say where it goes wrong.
    show(id_Ok2);
    texts_[id_ExpText] =
        The_Manager->getExpComment(path) ? The_Manager->expComment : unreadablePredefined;
    previewFile();
}

void LaunchRules::doLoadExpList(const std::string& name) {
    if (name == previousLoadExp_)
        return;
    previousLoadExp_ = name;
    const fs::path dir = programDir_ / "exp" / name;
    // An empty name would make dir the exp folder itself, which exists, so it needs its own test.
    if (name.empty() || !fileExists(dir))
        return;
    shrinkUpIfHasShown();
    // The description of the previous directory's file goes too; it comes
    // back with the preview of this directory's first file.
    hideAll({id_Ok2, id_LoadFileComment, id_LoadFileCommentTitle});
    // Takes the folder from previousLoadExp_, so that must be set by now. It also previews the
    // first file, which can bring back the OK hidden just above.
    fillLoadFileControls();
    if (fileExists(dir / "seed.exp"))
        The_Manager->getExpComment(dir / "seed.exp");
    show(id_LoadExpComment);
    show(id_LoadExpCommentTitle);
    texts_[id_LoadExpComment] = The_Manager->expComment;
}

void LaunchRules::fillLoadFileControls() {
    show(id_LoadFileList);
    show(id_LoadFileTitle);
    LaunchList& files = lists_[id_LoadFileList];
    files.entries = filesEndingWith(programDir_ / "exp" / previousLoadExp_, ".exp");
    files.selected = files.entries.empty() ? -1 : 0;
    // Called directly, so the first file is previewed without a click; in a directory without .exp
    // files the name is empty and OK stays hidden.
    doLoadFileList(files.selectedName());
}

void LaunchRules::doLoadFileList(const std::string& name) {
    // There is no test for a repeated name here: two directories can both hold a seed.exp, and the
    // second must be read too.
    if (name.empty())
        return;
    const fs::path path = programDir_ / "exp" / previousLoadExp_ / name;
    if (!fileExists(path))
        return;
    show(id_Ok2);
    expFileName_ = path;
    fillLoadFileComment();
    previewFile();
}

void LaunchRules::doSpeciesList(const std::string& name) {
    if (tooShort(name) || name == previousSpecies_)
        return;
    previousSpecies_ = name;
    const fs::path path = programDir_ / "species" / name;
    if (!fileExists(path))
        return;
    speciesFileName_ = path;
    show(id_Polygyny);
    // Reads speciesFileName_ because idToAnswer_ is id_Create by the time a species can be picked.
    fillSpeciesName();
    // Species and nest may be chosen in either order; whichever comes second shows OK. Only this
    // handler also asks for the focus.
    if (!previousNest_.empty()) {
        show(id_Ok2);
        okFocus_ = true;
    }
}

void LaunchRules::doNestList(const std::string& name) {
    if (tooShort(name) || name == previousNest_)
        return;
    previousNest_ = name;
    const fs::path path = programDir_ / "nests" / name;
    if (!fileExists(path))
        return;
    nestFileName_ = path;
    show(id_NestEdit);
    fillNestPreview();
    if (!previousSpecies_.empty())
        show(id_Ok2);
}

// ---- OK ----

int LaunchRules::ok2() {
    // Comes before startExperiment: createExperiment keeps the nestCreation set here, while a
    // successful load clears it.
    the_Species->polygyny = isChecked(id_Polygyny);
    nestCreation = isChecked(id_NestEdit);
    return idToAnswer_;
}

bool LaunchRules::startExperiment(std::string* error) const {
    switch (idToAnswer_) {
    case id_Load:
    case id_Predefined:
        return loadExperiment(expFileName_, idToAnswer_ == id_Predefined, error);
    case id_Create:
        return createExperiment(speciesFileName_, nestFileName_, error);
    }
    // Reached when idToAnswer_ is none of the three modes, as before a first choice; nothing has
    // been loaded then.
    if (error)
        *error = "No way to begin has been chosen yet.";
    return false;
}

} // namespace volmi
