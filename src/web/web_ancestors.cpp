#include "web/web_ancestors.h"

#include "model/access.h"
#include "model/anc_desc.h"
#include "model/display_texts.h"
#include "model/family_lists.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "web/web_common_tokens.h"

#include <algorithm>

namespace kestrin {

namespace {

// The cell pairs of the chart: blank, a line going on down, the corner of
// a father (the line comes up to him) and of a mother (it goes down).
constexpr std::string_view BB =
    "<td class=\"anc_blank\">&nbsp;</td><td class=\"anc_blank\">&nbsp;</td>";
constexpr std::string_view BV =
    "<td class=\"anc_blank\">&nbsp;</td><td class=\"anc_vert\">&nbsp;</td>";
constexpr std::string_view BU =
    "<td class=\"anc_blank\">&nbsp;</td><td class=\"anc_upcrnr\">&nbsp;</td>";
constexpr std::string_view BD =
    "<td class=\"anc_blank\">&nbsp;</td><td class=\"anc_dncrnr\">&nbsp;</td>";

// About what a row holds besides its cell pairs: the row tags, the data
// cell, a linked name and its dates.
constexpr size_t RowTextAllowance = 256;

// Writes the chart's rows from the ancestor list, which holds each ancestor
// before his father's line and then his mother's: the father's rows go
// above an ancestor's own row and the mother's below, so each subtree is
// read in that order and written as it is met.
class AncestorRows
{
  public:
    AncestorRows(WebContext& context, const ANCDESCLIST& list, int maxGenerations, std::string& out)
        : context_(context), list_(list), maxGenerations_(maxGenerations), out_(out)
    {
    }

    // The rows of the parent the next entry stands for, when it is the
    // father (or mother) of the person of generation and code.
    void ParentRows(int32_t generation, int32_t code, bool father, std::string_view before)
    {
        if (next_ >= list_.size())
            return;
        const AncDesc& entry = list_[next_];
        if (entry.Generation != generation + 1 || entry.Number != code * 2 + (father ? 1 : 0))
            return;
        ++next_;
        const size_t prefixSize = prefix_.size();
        prefix_ += before;
        // A father's line continues down past his row to his mother's rows;
        // a mother's comes up past her father's rows to her own.
        ParentRows(entry.Generation, entry.Number, true, father ? BB : BV);
        out_ += "<tr valign=\"top\">";
        out_ += prefix_;
        out_ += father ? BU : BD;
        AppendDataCell(entry.Generation, PersonName(entry.Person->ID) +
                                             FormatLifeDatesSpan(context_, entry.Person->ID));
        out_ += "</tr>\n";
        ParentRows(entry.Generation, entry.Number, false, father ? BV : BB);
        prefix_.resize(prefixSize);
    }

    void AppendDataCell(int32_t generation, std::string_view text)
    {
        const int span = 2 * (maxGenerations_ - generation) - 1;
        if (span < 2) {
            out_ += "<td class=\"anc_data\">";
        } else {
            out_ += "<td class=\"anc_data\" colspan=\"";
            out_ += std::to_string(span);
            out_ += "\">";
        }
        out_ += text;
        out_ += "</td>";
    }

    std::string PersonName(RecordId person) const
    {
        const GenName* name = GetPreferredName(context_.Store.Names, person);
        return name != nullptr
                   ? FormatNameText(*name, MarkupHtml, LinkedNameOptions, &context_.Pages)
                   : std::string();
    }

  private:
    WebContext& context_;
    const ANCDESCLIST& list_;
    const int maxGenerations_;
    std::string& out_;
    std::string prefix_;
    size_t next_ = 0;
};

} // namespace

std::string WalkTimeLimitNote()
{
    return GetMsgStr("HTM_WALKTIMEOUT") + "<p>\n";
}

std::string GenerationLimitNote(int generations)
{
    return FormatStr(TextTable::Msg, "HTM_ANCDESCLIMIT", generations) + "<p>\n";
}

std::string FormatLifeDatesSpan(WebContext& context, RecordId person)
{
    PrepareRunDates(context);
    const std::string birth = DateHtml(context.BirthDates, person);
    const std::string death = DateHtml(context.DeathDates, person);
    if (birth.empty() && death.empty())
        return {};
    std::string span = "<span class=\"supp_dates\">[";
    if (!birth.empty())
        span += EscapeHtml(GetGeneralStr("STR_BORNABBREV")) + ": " + birth;
    if (!birth.empty() && !death.empty())
        span += ' ';
    if (!death.empty())
        span += EscapeHtml(GetGeneralStr("STR_DIEDABBREV")) + ": " + death;
    span += "]</span>";
    return span;
}

std::string BuildAncestorChart(WebContext& context, RecordId personId, int maxGenerations)
{
    const std::string noneRecorded = EscapeHtml(GetGeneralStr("STR_NONE_REC")) + "\n<p>";
    const GenPerson* person = context.Store.People.Find(personId);
    if (person == nullptr)
        return noneRecorded;
    const BirthParents parents = GetBirthParents(context.Store, personId);
    if (parents.Father == nullptr && parents.Mother == nullptr)
        return noneRecorded;
    maxGenerations = std::max(maxGenerations, 1);

    const AncDescListPtr list = GetAncestorList(context.Store, person, maxGenerations - 1,
                                                context.Steps, context.Time, context.Messages);
    if (list->Status == WalkStatus::Aborted)
        return {};
    if (list->Status == WalkStatus::TimedOut) {
        // The page is still written, with a note instead of the chart.
        SetAnimationAborted(false);
        ++context.TimedOutWalks;
        return WalkTimeLimitNote();
    }

    // A chart of ten generations runs to hundreds of kilobytes: room for all
    // of it at once spares copying it while it grows.
    size_t estimate = 512;
    for (const AncDesc& entry : *list)
        estimate += static_cast<size_t>(entry.Generation + 1) * BB.size() + RowTextAllowance;
    std::string out;
    out.reserve(estimate);
    out += "\n<p><table border=\"0\" cellspacing=\"0\">";
    AncestorRows rows(context, *list, maxGenerations, out);
    rows.ParentRows(0, 0, true, BB);
    out += "<tr valign=\"top\">";
    out += BB;
    rows.AppendDataCell(0, "<span class=\"anc_base\">" + rows.PersonName(personId) + "</span>");
    out += "</tr>\n";
    rows.ParentRows(0, 0, false, BB);
    out += "</table>\n&nbsp;\n<p>";

    int32_t deepest = 0;
    for (const AncDesc& entry : *list)
        deepest = std::max(deepest, entry.Generation);
    if (deepest >= maxGenerations - 1)
        out += GenerationLimitNote(maxGenerations);
    return out;
}

std::string ExpandAncToken(WebContext& context, RecordId person)
{
    return BuildAncestorChart(context, person, context.Settings.MaxGenAnc);
}

void InstallAncestorTokens(WebTokenHandlers& handlers)
{
    handlers.Set(WebToken::ANC, [](WebContext& context, uint32_t id, int32_t) {
        return ExpandAncToken(context, id);
    });
}

} // namespace kestrin
