#pragma once

// The immediate-family pop-up's rows: the current person's siblings,
// partners or children with a birth or union date, and the person a row
// chooses.

#include "model/access.h"
#include "model/display_texts.h"
#include "model/record_store.h"
#include "text/str_utils.h"

#include <string>
#include <variant>

namespace kestrin {

// 0 siblings, 1 partners, 2 children.
using ImmediateRelatives = std::variant<PersonList, FamilyList, ChildLinkList>;

struct ImmediateRow
{
    RecordId PersonId = 0; // 0: nobody to show (a union without partner, a broken link)
    std::string Name;      // "Undefined" for a partner row without a partner
    std::string DatePart;  // "  - b:1900", "  - m:1925" or empty
    int BirthSex = 0;
};

int ImmediateRowCount(const ImmediateRelatives& relatives);
// A partner family's row shows the partner other than personId, the person
// whose relatives the list holds. Names show the ids as the display settings
// do.
ImmediateRow ImmediateFamilyRow(const RecordStore& store, const DisplaySettings& display,
                                const ImmediateRelatives& relatives, int row, RecordId personId);
// The row's text: the name fitted to the width less the date part, then the
// whole date part.
std::string FitImmediateRowText(const ImmediateRow& row, const TextMeasurer& measurer, int width);

} // namespace kestrin
