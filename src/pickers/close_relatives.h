#pragma once

// The close-relatives browser's list: the person, the parents, the siblings,
// and each union's partner followed by that union's children, every row with
// its role. The roles are kept in the rows; no record is marked.

#include "model/display_texts.h"
#include "model/record_store.h"
#include "text/str_utils.h"

#include <string>
#include <vector>

namespace kestrin {

enum class CloseRole { Person, Parent, Sibling, Partner, Child };

struct CloseRelativeRow
{
    CloseRole Role = CloseRole::Person;
    RecordId PersonId = 0; // 0: a partner row of a union without a (new) partner
};

struct CloseRelativesList
{
    std::vector<CloseRelativeRow> Rows;
    bool NoParentsShown = true;
};

// The walk store: listing families leaves run-time marks. Empty for a
// person who is not stored.
CloseRelativesList BuildCloseRelativesList(const RecordStore& store, RecordId personId);

// The columns of the rows, measured in the list's font.
struct CloseRelativeOffsets
{
    int Margin = 2;
    int X1 = 0;   // parent names, sibling labels
    int Half = 0; // partner labels
    int X2 = 0;   // partner names, child labels
    int SiblingName = 0;
    int ChildName = 0;
};
CloseRelativeOffsets MeasureCloseRelativeOffsets(const TextMeasurer& measurer);

// One row as it is drawn: its label and name with their offsets from the
// row's left edge, and the birth sex that colours the name (-1 brown: the
// empty partner row).
struct CloseRelativeRowText
{
    std::string Label;
    int LabelX = 0;
    std::string Name;
    int NameX = 0;
    int BirthSex = -1;
};
// Names show the ids as the display settings do.
CloseRelativeRowText CloseRelativeRowLayout(const RecordStore& store,
                                            const DisplaySettings& display,
                                            const CloseRelativeRow& row,
                                            const CloseRelativeOffsets& offsets,
                                            bool noParentsShown, const TextMeasurer& measurer);

// "Select a close relative of name" ("Select a close relative" without a
// person), before it is fitted to the group box.
std::string CloseRelativesCaption(const RecordStore& store, const DisplaySettings& display,
                                  RecordId personId);

} // namespace kestrin
