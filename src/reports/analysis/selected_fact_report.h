#pragma once

// The selected-fact report: every fact of one chosen type, one row per fact
// with its owner (a person or a couple), date, place and detail and the
// owner's age at the time, optionally only at places holding a text, in
// name, id or date order.

#include "model/gen_date.h"
#include "reports/framework/report_context.h"
#include "reports/framework/report_options.h"

#include <string>
#include <vector>

namespace kestrin {

inline constexpr int SelectedFactReportId = 19;
// The progress window appears above this number of rows.
inline constexpr size_t SelectedFactProgressThreshold = 500;

// The report orders.
inline constexpr int SelectedFactAlphabetic = 0;
inline constexpr int SelectedFactNumeric = 1;
inline constexpr int SelectedFactByDate = 2;

// One row of the report.
struct ChosenFact
{
    RecordId OwnerID = 0; // a person, or a family for a family fact
    std::string NameText; // RTF
    GenDate Date;         // the fact's date; the death date for a cause of death
    std::string FactText; // plain: user type, place and detail
    std::string AgeText;  // plain; empty when no age applies
};

// The rows of the chosen facts whose owner exists and whose place holds the
// filter (letter case ignored; an empty filter takes every fact), sorted by
// the order; rows whose keys are equal stay in owner id order.
std::vector<ChosenFact> CollectChosenFacts(const RecordStore& store, int32_t factType,
                                           bool isFamily, std::string_view placeFilter, int order);

// The whole document; an empty one for a type code outside its table.
ReportDocument BuildSelectedFactReport(ReportContext& context, const SelectFact& choice);

} // namespace kestrin
