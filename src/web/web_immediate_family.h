#pragma once

// The immediate family table of a person page (IMMEDFAM): a key, then the
// birth parents and siblings, each union by union date with its facts,
// evidence and children, and the other parents (adoptive, step and the
// like) with the siblings from those families, joined by connector cells.

#include "model/records.h"
#include "web/web_context.h"

#include <cstdint>
#include <string>

namespace kestrin {

// Type code of the family's User ID row, which exists only on the page.
inline constexpr int32_t FamilyUserIdRowType = 0x7FFFFFFF - 2;

std::string ExpandImmedFamToken(WebContext& context, RecordId person);

// The couple's linked names, with withUnionDate followed by "[m: date]".
std::string FormatCoupleHeading(WebContext& context, const GenFamily& family, bool withUnionDate);

// One row per child of the family other than the person.
std::string BuildSiblingRows(WebContext& context, RecordId family, RecordId person);

// One row per child of the family, with the evidence of each child link;
// lastUnion draws no line on to a later union.
std::string BuildChildRows(WebContext& context, RecordId family, bool lastUnion);

// The union's fact rows and its evidence row. Has the family's album made
// first so that the evidence row can link it.
std::string BuildUnionFactRows(WebContext& context, RecordId family, bool lastUnion,
                               bool hasChildren);

// The union's evidence row from the context's family evidence; empty when
// there is nothing to list.
std::string BuildFamilyEvidenceRow(WebContext& context, RecordId family, bool lastUnion,
                                   bool hasChildren);

// Sets the handler of IMMEDFAM.
void InstallImmediateFamilyTokens(WebTokenHandlers& handlers);

} // namespace kestrin
