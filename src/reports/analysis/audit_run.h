#pragma once

// What the checks of the database audit share for one run: the options, the
// birth, death and union dates of everybody worked out once, the name word
// sets, and the issue table's row counter, which sets the shading of every
// row whichever check writes it.
//
// Every row is one five-column issue row: a kind letter, the record's id, a
// name that is RTF already, the issue and related information that is RTF
// already. Texts that come from the database or the language file are
// escaped by the code that builds the cells.

#include "model/preferred_names.h"
#include "reports/analysis/report_dates.h"
#include "reports/framework/report_options.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace kestrin {

// The thresholds of AuditThresholds by index.
enum AuditThreshold : int {
    AuditYoungUnion = 0,
    AuditOldUnion = 1,
    AuditAgeDifference = 2,
    AuditYoungMother = 3,
    AuditOldMother = 4,
    AuditMotherChildren = 5,
    AuditYoungFather = 6,
    AuditOldFather = 7,
    AuditFatherChildren = 8,
    AuditChildSpan = 9,
    AuditLateFirstChild = 10,
    AuditUnionCount = 11,
    AuditOldAge = 12,
    AuditLateEvent = 13,
};

// The switches of AuditThresholds by index.
enum AuditSwitch : int {
    AuditChildSurnames = 0,
    AuditSurnameSpelling = 1,
    AuditNonGregorian = 2,
    AuditAttachments = 3,
    AuditIgnorePosthumousLds = 4,
};

class AuditRun
{
  public:
    // Fills the date tables from the store's facts, the preferred names from
    // its names and the name word sets from the language's texts.
    AuditRun(const RecordStore& store, const AuditThresholds& options,
             std::filesystem::path databaseFolder = {});

    const RecordStore& Store() const { return store_; }
    int Threshold(AuditThreshold which) const { return thresholds_[static_cast<size_t>(which)]; }
    bool Switch(AuditSwitch which) const { return options_.Switches[static_cast<size_t>(which)]; }
    const std::filesystem::path& DatabaseFolder() const { return databaseFolder_; }

    // The dates of a person or family; an empty date when there is none.
    const GenDate& Birth(RecordId person) const { return lives_.Birth(person); }
    const GenDate& Death(RecordId person) const { return lives_.Death(person); }
    const GenDate& UnionStart(RecordId family) const { return unions_.Birth(family); }
    const GenDate& UnionEnd(RecordId family) const { return unions_.Death(family); }
    // What GetPreferredName gives for the person.
    const GenName* PreferredName(RecordId person) const { return names_.Of(person); }
    const PreferredNames& Names() const { return names_; }

    const std::set<std::string>& AlternativeWords() const { return alternativeWords_; }
    const std::set<std::string>& DescriptiveWords() const { return descriptiveWords_; }

    // Rows written so far in this run.
    int32_t Rows() const { return rows_; }

    // Appends one issue row to out, shaded by the row counter, and counts
    // it. name and info are RTF; kind and issue are text and escaped here.
    void WriteRow(std::string& out, std::string_view kind, RecordId id, std::string_view name,
                  std::string_view issue, std::string_view info);

  private:
    const RecordStore& store_;
    AuditThresholds options_;
    // The numbers of the thresholds, read once: the dialog is closed while
    // the report runs.
    std::array<int, AuditThresholdCount> thresholds_{};
    std::filesystem::path databaseFolder_;
    // Flat tables by id: maps of a million nodes each took a fifth of a
    // large run to build and free.
    BirthDeathTable lives_;
    BirthDeathTable unions_;
    PreferredNames names_;
    std::set<std::string> alternativeWords_;
    std::set<std::string> descriptiveWords_;
    int32_t rows_ = 0;
};

// Related information of one line, "{label: value}", and of two,
// "{label: value\line label: value}". Labels are text (escaped here),
// values RTF.
std::string AuditInfo(std::string_view label, std::string_view value);
std::string AuditInfo(std::string_view label, std::string_view value, std::string_view label2,
                      std::string_view value2);
// The same with labels that are RTF already (formatted names).
std::string AuditInfoRtf(std::string_view label, std::string_view value, std::string_view label2,
                         std::string_view value2);

// A date's text as RTF; empty for a date that is not set.
std::string AuditDateText(const GenDate& date);
// " {b:birth, d:death}" with "---" for a date that is not set.
std::string AuditLifeDates(const GenDate& birth, const GenDate& death);
// The calendars of a date, "Julian date" or "Julian/Gregorian date", with
// the lower-cased text of the key after them (STR_DATE or STR_NAMEDATE).
std::string AuditCalendarText(const GenDate& date, std::string_view wordKey);
bool HasOtherCalendar(const GenDate& date);
// Both dates set and the first earlier.
inline bool DateBefore(const GenDate& first, const GenDate& second)
{
    return first.IsSet() && second.IsSet() && first < second;
}

} // namespace kestrin
