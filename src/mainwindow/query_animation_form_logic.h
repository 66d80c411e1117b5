#pragma once

// Texts of the working window by the kind of work it stands for.

#include <string>

namespace kestrin {

// Kinds of work the working window is shown for.
enum WorkingMode : int {
    WorkingChildCheck = 1,   // checking a new child's validity
    WorkingRelationship = 2, // calculating a relationship
    WorkingDescendants = 3,  // collecting descendants
    WorkingRelatives = 4,    // collecting relatives for an export
};

struct WorkingTexts
{
    std::string Label;
    std::string Button;
};

// The label and button texts for a mode in the current language; any mode
// not listed above gets "Working" and "Abort".
WorkingTexts WorkingTextsForMode(int mode);

} // namespace kestrin
