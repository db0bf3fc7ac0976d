/*
 * Moves the drawing settings of The_Display into maps keyed by control number and back. The
 * constructor fills the maps through setUpWindow, the setters change only these copies, and ok2
 * writes them out, so leaving by quit needs no undoing. Numbers that belong to no control are
 * dropped on writing and read back as unchecked or empty.
 */
#include "shell/dialogs/display_settings_form.h"

#include "foundations/display.h"
#include "foundations/text_utils.h"
#include "shell/simulation/control_ids.h"

namespace volmi {

void DisplaySettingsForm::setUpWindow() {
    checks_ = {{id_ShowValue, The_Display.showIntensity},
               {id_ShowColour, The_Display.showColor},
               {id_ShowIndex, The_Display.displayIndex}};
    // A stored colour that matches none of the three buttons becomes 0, and ok2 then leaves
    // stimColor as it was.
    selectedColour_ = isColour(The_Display.stimColor) ? The_Display.stimColor : 0;
    texts_.clear();
    setText(id_StimSize, std::to_string(The_Display.stimSize));
    setText(id_IndexSize, std::to_string(The_Display.indexSize));
}

bool DisplaySettingsForm::isChecked(int id) const {
    auto box = checks_.find(id);
    return box != checks_.end() && box->second;
}

void DisplaySettingsForm::setChecked(int id, bool checked) {
    auto box = checks_.find(id);
    if (box != checks_.end())
        box->second = checked;
}

void DisplaySettingsForm::selectColour(int id) {
    if (isColour(id))
        selectedColour_ = id;
}

const std::string& DisplaySettingsForm::text(int id) const {
    // Returned by reference for an unknown id, so it has to outlive the call.
    static const std::string none;
    auto field = texts_.find(id);
    return field == texts_.end() ? none : field->second;
}

void DisplaySettingsForm::setText(int id, const std::string& text) {
    if (id == id_StimSize || id == id_IndexSize)
        texts_[id] = text.substr(0, sizeLimit);
}

int DisplaySettingsForm::ok2() {
    The_Display.showIntensity = isChecked(id_ShowValue);
    The_Display.showColor = isChecked(id_ShowColour);
    The_Display.displayIndex = isChecked(id_ShowIndex);
    if (selectedColour_ != 0)
        The_Display.stimColor = static_cast<std::uint8_t>(selectedColour_);
    The_Display.stimSize = sizeOf(id_StimSize);
    The_Display.indexSize = sizeOf(id_IndexSize);
    return okResult;
}

bool DisplaySettingsForm::isColour(int id) {
    return id == id_Red || id == id_Green || id == id_Blue;
}

std::uint8_t DisplaySettingsForm::sizeOf(int id) const {
    // setText keeps two characters, so digits give 99 at most, which fits the byte.
    return static_cast<std::uint8_t>(PCharToInt(text(id)));
}

} // namespace volmi
