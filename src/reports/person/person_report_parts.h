#pragma once

// Pieces shared by the progeny, Ahnentafel and digest reports: a person's
// families and a family's children in report order (read without touching
// the records), the dotted generation heading, and translated RTF notes
// filled with the checked formatter; the small RTF helpers of the summary
// and family group reports.

#include "model/record_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class RtfWriter;
struct ReportContext;

// The families in which the person is a partner, by the date of their union
// (families without one first), equal dates in stored order.
std::vector<const GenFamily*> PartnerFamiliesByUnionDate(const RecordStore& store,
                                                         RecordId personId);

// The facts of one type among facts, undated first, then by date (equal
// dates in the order given).
std::vector<const GenFact*> FactsOfType(const std::vector<const GenFact*>& facts, int32_t type);

// A family's child links in their stored order, or by birth date (equal
// dates in stored order) when storedOrder is false.
std::vector<const GenChild*> FamilyChildLinks(const RecordStore& store, RecordId familyId,
                                              bool storedOrder);

// Whether the person is a parent of any child link, whatever the relation.
bool HasAnyChild(const RecordStore& store, RecordId personId);

// Whether either parent named by the link is not a birth parent.
bool HasNonBirthParent(const GenChild& link);

// The dotted heading line over a generation: " Generation III " and the
// given addition, escaped.
std::string GenerationHeading(int generation, std::string_view addition);

// A translated RTF text (RTF_ keys) filled with one text argument; the
// English text when the translation would break the document.
std::string FormatRtfMessage(std::string_view key, std::string_view argument);

// A general text (STR_ keys), escaped for RTF.
std::string GeneralRtf(std::string_view key);

// The "Place/Detail" column title, escaped for RTF.
std::string PlaceDetailTitleRtf();

// A portrait document, streamed to the context's output when it has one.
RtfWriter OpenPortraitDocument(const ReportContext& context);

// The cell padding of a table row.
inline constexpr std::string_view TableRowPadding =
    "\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28\\trpaddfr3\\trpaddr28\n";

} // namespace kestrin
