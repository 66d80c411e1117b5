/*
 * Turns the substitution flags into RTF through the writer: the opening text, then a line for each
 * set flag in the fixed order birth, death, marriage, or no output and false when no flag is set.
 */
#include "reports/framework/substitute_footnote.h"

#include "reports/framework/report_context.h"

namespace kestrin {

bool WriteSubstituteFootnote(RtfWriter& writer, const SubstitutedDates& dates,
                             std::string_view openingKey)
{
    if (!dates.Any())
        return false;
    writer.Raw(RtfText(openingKey));
    if (dates.Birth)
        writer.Raw(RtfText("RTF_FNSUBSTITUTE_BIRTH"));
    if (dates.Death)
        writer.Raw(RtfText("RTF_FNSUBSTITUTE_DEATH"));
    if (dates.Marriage)
        writer.Raw(RtfText("RTF_FNSUBSTITUTE_MARRY"));
    return true;
}

} // namespace kestrin
