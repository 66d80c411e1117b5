/*
 * Turns the descendant walk of one person into an HTML table that is indented by generation.
 * BuildDescendantTable has GetDescendantList collect the people, settles the cases that give no
 * table, then reads the list from its back and writes rows through AppendDescRow. A descendant and
 * the first partner share a row, while later partners get rows of their own. Linked names come
 * from a cache in the WebContext, which is shared by the pages of a run. The DESC handler enters
 * through ExpandDescToken with the limit from the settings.
 */
#include "web/web_descendants.h"

#include "model/access.h"
#include "model/anc_desc.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "web/web_ancestors.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr uint16_t DescendantName = name_options::BoldSurname | name_options::Familiar |
                                    name_options::TitleSuffix | name_options::Link;
constexpr uint16_t PlainName = name_options::Familiar | name_options::TitleSuffix;

constexpr std::string_view BlankCell = "<td class=\"desc_data\">&nbsp;</td>";
// About what a row holds besides its blank cells: the row tags, the cell
// and one or two linked names.
constexpr size_t DescendantRowAllowance = 320;

// Each generation column is this wide, in percent; the last takes the rest.
constexpr int GenerationColumnWidth = 5;

// Indents with one blank cell per generation and lets the text cell span the rest, so each row
// adds up to columns. With 5 columns, generation 3 gives three blank cells and a colspan of 2. The
// generation must be below columns, or the colspan would drop to 0 or less.
void AppendDescRow(std::string& out, int32_t generation, int32_t columns, std::string_view text)
{
    out += "<tr valign=\"top\">";
    for (int32_t cell = 0; cell < generation; ++cell)
        out += BlankCell;
    out += "<td class=\"desc_data\" colspan=\"";
    out += std::to_string(columns - generation);
    out += "\">";
    out += text;
    out += "</td></tr>\n";
}

} // namespace

const std::string& DescendantLinkedName(WebContext& context, RecordId person)
{
    // One lookup either finds the name or makes its slot, and an empty name is kept like any
    // other. References into an unordered_map survive later insertions, so the returned one stays
    // good until the entry is removed.
    const auto [slot, added] = context.LinkedNames.try_emplace(person);
    if (added)
        slot->second = FormatPersonName(&context.Store.Names, person, MarkupHtml, DescendantName,
                                        &context.Pages);
    return slot->second;
}

std::string BuildDescendantTable(WebContext& context, RecordId personId, int maxGenerations)
{
    const std::string noneRecorded = EscapeHtml(GetGeneralStr("STR_NONE_REC")) + "\n<p>";
    // The person is generation 0 of the walk but counts as the first generation of the limit,
    // hence the minus one below: a limit of 4 walks down to generation 3. A limit of 0 or less is
    // taken as 1.
    maxGenerations = std::max(maxGenerations, 1);
    const NAMEMULTIMAP& names = context.Store.Names;
    const GenPerson* person = context.Store.People.Find(personId);
    if (person == nullptr)
        return noneRecorded;
    const AncDescListPtr list = GetDescendantList(context.Store, person, maxGenerations - 1,
                                                  context.Steps, context.Time, context.Messages);
    if (list->Status == WalkStatus::Aborted)
        return {};
    // Clearing the flag keeps a walk that ran out of time from being taken for one the user
    // aborted; the aborted case above leaves the flag as it is.
    if (list->Status == WalkStatus::TimedOut) {
        // The page is still written, with a note instead of the table.
        SetAnimationAborted(false);
        ++context.TimedOutWalks;
        return WalkTimeLimitNote();
    }
    // The list contains the person too, so a single entry means neither partner nor descendant.
    if (list->size() < 2)
        return noneRecorded;

    const int32_t deepest = list->Depth;
    // One column for each of the generations 0 to deepest, plus a wide last one. With deepest 3
    // that makes 5 columns: four of 5 percent and one of 80. The heading row fills them with the
    // numbers 1 to 4 and the generation label.
    const int32_t columns = deepest + 2;
    const std::string undefinedPartner = EscapeHtml(GetGeneralStr("STR_NDEFPARTNR"));

    // Room for the whole table at once spares copying it while it grows.
    size_t estimate = 1024;
    // A row of generation 3 counts 3 times the 33 characters of a blank cell plus 320, so 419. The
    // sum is only a reservation; a longer text still fits because the string grows.
    for (const AncDesc& entry : *list)
        estimate +=
            static_cast<size_t>(entry.Generation) * BlankCell.size() + DescendantRowAllowance;
    std::string out;
    out.reserve(estimate);
    out += "<div style=\"margin:0; width:100%;\"><!-- KLUDGE: IE 100% width bug "
           "fix -->\n<table width=\"100%\" border=\"0\" cellspacing=\"0\">";
    // The widths are numbers of our own, written directly.
    for (int32_t column = 0; column <= deepest; ++column)
        out += "<COL WIDTH=\"" + std::to_string(GenerationColumnWidth) + "%\">";
    out += "<COL WIDTH=\"" + std::to_string(100 - GenerationColumnWidth * (deepest + 1)) + "%\">";
    out += "\n<tr valign=\"top\">";
    for (int32_t column = 1; column <= deepest + 1; ++column)
        out += "<td class=\"desc_head\">" + std::to_string(column) + "</td>";
    out += "<td class=\"desc_head\" align=\"right\">";
    out += EscapeHtml(GetGeneralStr("STR_GENERATION"));
    out += "</td></tr>\n";

    // The list holds the walk backwards: it is read from the back.
    const ANCDESCLIST& entries = *list;
    bool usedUp = false; // the entry was a first partner, written with its descendant
    // The index is unsigned, so it is compared with 0 before it is lowered; the body sees size - 1
    // down to 0.
    for (size_t back = entries.size(); back-- > 0;) {
        ProcessPendingEvents();
        const AncDesc& entry = entries[back];
        if (usedUp) {
            usedUp = false;
            continue;
        }
        // Number is 0 for a descendant and something else for a partner.
        const bool partner = entry.Number != 0;
        std::string text;
        if (entry.Person == nullptr) {
            text = undefinedPartner;
        } else {
            text = DescendantLinkedName(context, entry.Person->ID);
            if (text.empty())
                text = EscapeHtml(GetGeneralStr("STR_UNNAMED"));
        }
        if (partner) {
            // A second or later partner: the descendant it belongs to goes
            // in front.
            const GenPerson* descendant = FindDescendantEntry(entries, back, entry.Generation);
            const std::string own = descendant != nullptr ? FormatPersonName(&names, descendant->ID,
                                                                             MarkupHtml, PlainName)
                                                          : std::string();
            // Without a name to put in brackets, a general label for a further partner takes its
            // place.
            if (own.empty())
                text = "<i>" + EscapeHtml(GetGeneralStr("STR_PARTNEROTHER1")) +
                       ":</i>&nbsp;&nbsp;" + text;
            else
                text = "<i>[" + own + "]</i>&nbsp;&nbsp;&amp; " + text;
        } else if (back > 0 && entries[back - 1].Number != 0 &&
                   entries[back - 1].Generation >= entry.Generation) {
            // Reading backwards, a first partner comes right after its descendant, at the next
            // lower index. With a descendant at 5, the first partner at 4, a child at 3 and a
            // second partner at 2, entries 5 and 4 make one row, 3 an indented row, and 2 a row
            // with the descendant's name in brackets.
            const AncDesc& first = entries[back - 1];
            text += " &amp; ";
            if (first.Person == nullptr) {
                text += undefinedPartner;
            } else {
                const GenName* name = GetPreferredName(names, first.Person->ID);
                if (name != nullptr)
                    text += FormatNameText(*name, MarkupHtml, DescendantName, &context.Pages);
            }
            usedUp = true;
        }
        AppendDescRow(out, entry.Generation, columns, text);
    }

    out += "<tr valign=\"top\"><td class=\"desc_last\" colspan=\"";
    out += std::to_string(columns);
    out += "\">";
    // The limit note appears when the deepest generation found is the last one the walk was
    // allowed to reach: with a limit of 4, when deepest is 3.
    out +=
        deepest >= maxGenerations - 1 ? GenerationLimitNote(maxGenerations) : std::string("&nbsp;");
    out += "</td></tr>\n</table>\n</div><!-- End of IE 100% kludge-->";
    return out;
}

std::string ExpandDescToken(WebContext& context, RecordId person)
{
    return BuildDescendantTable(context, person, context.Settings.MaxGenDesc);
}

void InstallDescendantTokens(WebTokenHandlers& handlers)
{
    handlers.Set(WebToken::DESC, [](WebContext& context, uint32_t id, int32_t) {
        return ExpandDescToken(context, id);
    });
}

} // namespace kestrin
