// The launcher's preview of a chosen file: its kind, species, elapsed time,
// demography and nest. A damaged file shows what the readers manage to read;
// what they cannot read is left empty rather than showing another file's.
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/nest_file.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"
#include "kernel/global_time.h"
#include "shell/launch/launch_rules.h"
#include "shell/nest_view/nest_bitmap.h"
#include "shell/simulation/time_texts.h"

namespace volmi {

void LaunchRules::previewFile() {
    fillDemographyControls();
    fillTimeControls();
    fillSpeciesName();
    growDownToShow();
    fillNestPreview();
}

void LaunchRules::fillLoadFileComment() {
    show(id_LoadFileComment);
    show(id_LoadFileCommentTitle);
    // Texts 2 to 4 describe a predefined, a seed and a simulation file.
    const int kind = The_Manager->getFileType(expFileName_);
    texts_[id_LoadFileComment] = kind >= 1 && kind <= 3 ? GetStr(kind + 1) : "";
}

void LaunchRules::fillSpeciesName() {
    show(id_SpeciesName);
    show(id_SpeciesNameTitle);
    texts_[id_SpeciesName] =
        The_Manager->getSpeciesName(idToAnswer_ == id_Create ? speciesFileName_ : expFileName_);
}

void LaunchRules::fillTimeControls() {
    // The reader also sets globalTime, which loading sets again.
    const bool read = The_Manager->getExpGlobalTime(expFileName_) >= 0;
    const TimeTexts time = read ? timeInDayAndHour(globalTime) : TimeTexts{};
    texts_[id_TimeDay] = time.day;
    texts_[id_TimeHour] = time.hour;
    texts_[id_TimeCycle] = time.cycle;
}

void LaunchRules::fillDemographyControls() {
    int queens = 0, ants = 0, cocoons = 0, larvae = 0, eggs = 0;
    const bool read =
        The_Manager->getAgentNumber(expFileName_, queens, ants, cocoons, larvae, eggs);
    const std::pair<int, int> counts[] = {{id_DemoQueen, queens},
                                          {id_DemoAnt, ants},
                                          {id_DemoCocoon, cocoons},
                                          {id_DemoLarva, larvae},
                                          {id_DemoEgg, eggs}};
    for (const auto& [id, count] : counts)
        texts_[id] = read ? Si(count) : "";
}

void LaunchRules::fillNestPreview() {
    show(id_NestPreview);
    show(id_NestPreviewTitle);
    // Both readers replace the nest in memory, which loading sets again.
    const bool read = idToAnswer_ == id_Create ? loadNestFile(nestFileName_, nullptr)
                                               : The_Manager->getNest(expFileName_);
    nestPicture_ =
        read ? NestPicture{The_Display.envirWidth, The_Display.envirHeight, createNestBitmap()}
             : NestPicture{};
}

} // namespace volmi
