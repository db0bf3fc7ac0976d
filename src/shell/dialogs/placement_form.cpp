/*
 * Keeps the number field as text, cut to its first characters, and turns it into a number only
 * when one of the two placement buttons ends the dialog.
 */
#include "shell/dialogs/placement_form.h"

#include "foundations/text_utils.h"
#include "shell/simulation/control_ids.h"

namespace volmi {

PlacementForm::PlacementForm(std::uint16_t value) {
    setNumberText(std::to_string(value));
}

void PlacementForm::setNumberText(const std::string& text) {
    numberText_ = text.substr(0, numberLimit);
}

int PlacementForm::doHere() {
    getNumber();
    return id_Here;
}

int PlacementForm::doRandom() {
    getNumber();
    return id_Random;
}

void PlacementForm::getNumber() {
    creationNumber_ = PCharToInt(numberText_);
}

} // namespace volmi
