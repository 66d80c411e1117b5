#pragma once

// The three index lists of the reports menu, each the whole database as one
// table: people (id, name, sex, birth and death dates, birth parents),
// families (id, both partners, union date) and name records. The research
// lists use the person rows of this file.

#include "reports/framework/report_context.h"
#include "reports/framework/substitute_footnote.h"

#include <string>
#include <vector>

namespace kestrin {

// One person row of the person index and the research lists. The dates are
// copies, so nothing outlives the run but the store's own records.
struct PersonIndexEntry
{
    const GenPerson* Person = nullptr;
    const GenName* Name = nullptr; // the preferred name; null without one
    GenDate Birth;                 // not set when the person has none
    GenDate Death;
};

// The orders of the three reports (the report's Variant).
inline constexpr int PersonIndexNumeric = 0;
inline constexpr int PersonIndexAlphabetic = 1;
inline constexpr int PersonIndexBirthDate = 2;
inline constexpr int PersonIndexDeathDate = 3;
inline constexpr int FamilyIndexNumeric = 0;
inline constexpr int FamilyIndexFirstPartner = 1;
inline constexpr int FamilyIndexSecondPartner = 2;
inline constexpr int FamilyIndexUnionDate = 3;
inline constexpr int NameIndexPersonId = 0;
inline constexpr int NameIndexAlphabetic = 1;

// The progress window appears above these numbers of rows.
inline constexpr size_t PersonIndexProgressThreshold = 400;
inline constexpr size_t FamilyIndexProgressThreshold = 700;
inline constexpr size_t NameIndexProgressThreshold = 400;

// Report ids.
inline constexpr int PersonIndexReportId = 0;
inline constexpr int FamilyIndexReportId = 1;
inline constexpr int NameIndexReportId = 2;

ReportDocument BuildPersonIndexReport(ReportContext& context, int order);
ReportDocument BuildFamilyIndexReport(ReportContext& context, int order);
ReportDocument BuildNameIndexReport(ReportContext& context, int order);

// Entries for the people the filter keeps (every person when it is empty),
// in id order, with their preferred names and birth and death dates.
std::vector<PersonIndexEntry>
CollectPersonIndexEntries(const RecordStore& store,
                          const std::function<bool(const GenPerson&)>& keep = {});

// Sorts entries by the plain name (options 6) with CompareText; entries
// whose names are equal keep their order. Each key is made once.
void SortPersonEntriesByName(std::vector<PersonIndexEntry>& entries);

// The sex letter of a person: the first character of the male, female or
// intersex abbreviation, "?" for an unknown sex.
std::string SexLetter(uint8_t birthSex);

// The person rows' cells without the parents: id, name, sex, birth and
// death. Marks substituted dates in notes.
struct PersonRowTexts
{
    std::string Id;
    std::string NameRtf;
    std::string Sex;
    std::string Birth;
    std::string Death;
};
PersonRowTexts MakePersonRowTexts(const PersonIndexEntry& entry, uint16_t nameOptions,
                                  SubstitutedDates& notes);

// The notes on substituted dates after a person table, when any was shown;
// then the footer.
void WriteSubstituteNotes(RtfWriter& writer, const SubstitutedDates& notes);

} // namespace kestrin
