#pragma once

// The colours by birth sex of the merge and relationship windows: names in
// blue, red, green or brown, and the pale panel behind a person's column.

#include "model/birth_sex_colour.h"

#include <QColor>

namespace kestrin {

inline QColor SexTextColour(int sex)
{
    const BirthSexRgb colour = BirthSexNameColour(sex);
    return {colour.Red, colour.Green, colour.Blue};
}

// Invalid for an unknown sex: the window's own button face.
inline QColor SexPanelColour(int sex)
{
    switch (sex) {
    case 1:
        return {247, 247, 255};
    case 2:
        return {255, 247, 247};
    case 3:
        return {247, 255, 247};
    default:
        return {};
    }
}

} // namespace kestrin
