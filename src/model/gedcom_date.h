#pragma once

// Dates in GEDCOM text: a lenient reader for the DATE values of files from
// many programs, and the writer of GEDCOM 5.5 date text with calendar
// escapes. Month words and qualifiers are fixed English GEDCOM words, never
// the translated month names of the user interface.

#include "model/gen_date.h"

#include <string>
#include <string_view>

namespace kestrin {

// What reading a DATE value found beside the date itself.
struct GedcomDateReading
{
    // The value was read as a date the program accepts (the date may still be
    // unset, see Incomplete).
    bool Accepted = false;
    // Accepted, but the value held text that gave no date: "190X", "ABT". The
    // date is left unset, and the caller should report the line, so that no
    // date value is dropped in silence.
    bool Incomplete = false;
    // An old-style dual year such as 1748/49 was read as its new-style year.
    bool OldStyleYear = false;
};

// Reads a DATE value. escape is a calendar escape such as "@#DJULIAN@" that
// the caller took off the value, or empty; escapes still inside the value are
// found there. True when the value was accepted; the date is then filled in
// (type, both parts, sort value). On false the date's content is undefined.
bool ParseGedcomDate(GenDate& date, std::string_view value, std::string_view escape,
                     GedcomDateReading* reading = nullptr);
// The same without the shortcut ParseGedcomDate takes for the commonest
// values ("1850", "MAR 1850", "3 MAR 1850"); both give the same results.
bool ParseGedcomDateInFull(GenDate& date, std::string_view value, std::string_view escape,
                           GedcomDateReading* reading = nullptr);

// The GEDCOM text of a date, upper case; empty when the date has nothing
// GEDCOM can carry (a dual date, a range without an end year, no year). The
// warnings are replaced or prefixed with the texts for what the text cannot
// carry, and left alone when there is nothing to report.
std::string FormatGedcomDate(const GenDate& date, std::string& warnings);

// One part of a date; true when the part is within a range and its modifier
// was dropped. Nothing is appended for a part without a year.
bool FormatGedcomDatePart(const DateVal& part, std::string& text, bool withinRange);

// The GEDCOM month word of a month in a calendar, "???" when the calendar's
// year has no such month.
std::string GetGedcomMonthWord(int32_t year, int32_t month, int32_t calendar);

// The new-style year of an old-style dual year text such as "12 FEB 1748/49",
// or -1.
int32_t GetDualYear(std::string_view text);

} // namespace kestrin
