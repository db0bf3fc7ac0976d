#pragma once
// The rules of the placement dialog, which asks how many agents of a class
// to create and whether on the clicked place or at random places. The Qt
// dialog shows this state and forwards the user's actions.
#include <cstdint>
#include <string>

namespace volmi {

class PlacementForm {
public:
    // Characters of the number field that are read.
    static constexpr std::size_t numberLimit = 4;

    // The field shows `value` in decimal when the dialog opens.
    explicit PlacementForm(std::uint16_t value = 5);

    const std::string& numberText() const { return numberText_; }
    // Keeps the first numberLimit characters of `text`.
    void setNumberText(const std::string& text);

    // "Right here" and "Randomly": read the number and answer the result the
    // dialog ends with, id_Here or id_Random.
    int doHere();
    int doRandom();

    // The number read by the last placement button; 0 before one was chosen
    // (a cancelled dialog reads nothing). The placement decides what 0 or a
    // negative number means.
    std::int32_t creationNumber() const { return creationNumber_; }

private:
    void getNumber();

    std::string numberText_;
    std::int32_t creationNumber_ = 0;
};

} // namespace volmi
