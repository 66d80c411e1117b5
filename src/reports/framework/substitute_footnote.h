#pragma once

// The footnote under a report that showed substitute dates (a baptism for a
// birth, a burial for a death, an engagement for a marriage): an opening,
// then a line for each kind of date that was substituted.

#include "model/gen_date.h"
#include "reports/framework/rtf_writer.h"

#include <string_view>

namespace kestrin {

// Which kinds of shown date were substitutes.
struct SubstitutedDates
{
    bool Birth = false;
    bool Death = false;
    bool Marriage = false;
    bool Any() const { return Birth || Death || Marriage; }
};

// Whether a shown date is a substitute: set, and marked as one.
inline bool IsSubstitute(const GenDate& date)
{
    return date.IsSet() && (date.Flags & GenDate::SubstituteFlag) != 0;
}

// The opening that starts a footnote of its own, and the one that carries on
// another footnote's sentence.
inline constexpr std::string_view SubstituteNoteOpening = "RTF_FNSUBSTITUTE_BASIC";
inline constexpr std::string_view SubstituteNoteContinued = "RTF_FNSUBSTITUTE_PLAIN";

// Writes the opening and the lines of the kinds substituted; nothing when
// none was (false then). The caller ends the paragraph, as the notes around
// it need.
bool WriteSubstituteFootnote(RtfWriter& writer, const SubstitutedDates& dates,
                             std::string_view openingKey = SubstituteNoteOpening);

} // namespace kestrin
