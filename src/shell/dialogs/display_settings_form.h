#pragma once
// The rules of the display-settings dialog, which edits how the tracked
// stimulus and the agents' index numbers are drawn (The_Display). The Qt
// dialog shows this state and forwards the user's actions; The_Display
// changes only on Ok.
#include <cstdint>
#include <map>
#include <string>

namespace volmi {

class DisplaySettingsForm {
public:
    // Results the dialog ends with.
    static constexpr int okResult = 1;
    static constexpr int quitResult = 2;
    // Characters of a size field that are read.
    static constexpr std::size_t sizeLimit = 2;

    // Fills the controls from The_Display, as the dialog opens.
    DisplaySettingsForm() { setUpWindow(); }

    // Check boxes id_ShowValue, id_ShowColour and id_ShowIndex; other ids
    // are not check boxes: never checked, and setting them does nothing.
    bool isChecked(int id) const;
    void setChecked(int id, bool checked);

    // The selected colour button, id_Red, id_Green or id_Blue; 0 for none.
    int selectedColour() const { return selectedColour_; }
    // Selects one of the colour buttons; other ids are ignored.
    void selectColour(int id);

    // Size fields id_StimSize and id_IndexSize; other ids have no text.
    const std::string& text(int id) const;
    // Keeps the first sizeLimit characters of `text`.
    void setText(int id, const std::string& text);

    // Ok: writes the controls into The_Display and answers okResult.
    int ok2();
    // Quit: changes nothing and answers quitResult.
    int quit() const { return quitResult; }

private:
    void setUpWindow();
    static bool isColour(int id);
    // A size field's text as a number, kept in a byte as the record holds it.
    std::uint8_t sizeOf(int id) const;

    std::map<int, bool> checks_;
    std::map<int, std::string> texts_;
    int selectedColour_ = 0;
};

} // namespace volmi
