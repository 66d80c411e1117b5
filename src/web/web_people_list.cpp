/*
 * Builds the people list as one HTML table and registers the handlers that put it and the
 * statistics into template pages. A first pass over the store's people collects entries, a stable
 * sort puts them in name order, and a second pass writes a row for each with name, birth, death
 * and partners. The entries point at names inside the store, so the store's names must stay
 * unchanged until the last row is written.
 */
#include "web/web_people_list.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/progress.h"
#include "reports/analysis/statistics_html.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "web/web_common_tokens.h"
#include "web/web_name_index.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr uint16_t ListSortName = name_options::Familiar | name_options::TitleSuffix;
constexpr uint16_t ListLinkedName = name_options::BoldSurname | name_options::Familiar |
                                    name_options::TitleSuffix | name_options::Link;

struct ListEntry
{
    RecordId Person = 0;
    const GenName* Name = nullptr;
    std::string SortKey;
};

// An unset date gives an empty string, which AppendCell turns into a non-breaking space and
// PartnerCell into no bracket at all.
std::string ListDatesHtml(const WebIndexDates::List& dates, RecordId id)
{
    const GenDate& date = WebIndexDates::Find(dates, id);
    return date.IsSet() ? FormatDateText(date, MarkupHtml) : std::string();
}

std::string PartnerCell(const WebContext& context, const WebIndexDates& dates, RecordId person,
                        const std::string& marriedPrefix)
{
    if (context.Store.FamiliesOfPartner(person).empty())
        return {};
    const std::vector<const GenFamily*> families = PartnerFamilies(context.Store, dates, person);
    std::string cell;
    int position = 0;
    for (const GenFamily* family : families) {
        if (position > 0)
            cell += "<br>";
        ++position;
        // Numbers appear only when there are several families: two give "1:" and "2:" on separate
        // lines, a single one stands without a number.
        if (families.size() > 1)
            cell += std::to_string(position) + ":&nbsp;";
        cell += FormatPersonName(&context.Store.Names, OtherPartner(*family, person), MarkupHtml,
                                 ListLinkedName, &context.Pages);
        // marriedPrefix opens the square bracket that is closed here, so both are written together
        // or, without a date, not at all.
        const std::string married = ListDatesHtml(dates.UnionStarts, family->ID);
        if (!married.empty())
            cell += marriedPrefix + married + "]";
    }
    return cell;
}

void AppendCell(std::string& out, std::string_view cssClass, const std::string& content)
{
    out += "<td class=\"";
    out += cssClass;
    out += "\">";
    // Both branches are views so that the conditional has one type without copying the content.
    out += content.empty() ? std::string_view("&nbsp;") : std::string_view(content);
    out += "</td>";
}

} // namespace

std::string ExpandPeopleListToken(WebContext& context)
{
    std::string out = "<table border=\"0\" cellspacing=\"0\">";
    out += "<tr valign=\"top\"><td class=\"ppll_keyname\">" +
           EscapeHtml(GetGeneralStr("STR_NAME")) + "</td><td class=\"ppll_keydate\">" +
           EscapeHtml(GetGeneralStr("STR_BORN")) + "</td><td class=\"ppll_keydate\">" +
           EscapeHtml(GetGeneralStr("STR_DIED")) + "</td><td class=\"ppll_keyprtn\">" +
           EscapeHtml(GetGeneralStr("STR_PARTNER")) + "</td></tr>\n";

    const WebIndexDates& dates = RunIndexDates(context);
    std::vector<ListEntry> entries;
    entries.reserve(context.Store.People.size());
    for (const auto& [id, person] : context.Store.People) {
        const GenName* name = GetPreferredName(context.Store.Names, id);
        // People without a surname are not listed.
        if (name == nullptr || UpperSurname(name->Surname).empty())
            continue;
        entries.push_back({id, name, TrimLeft(name->GetText(ListSortName))});
    }
    // The keys were built once per person, so comparisons need not format names again. Stability
    // keeps people with equal keys in the store's order.
    std::stable_sort(entries.begin(), entries.end(), [](const ListEntry& a, const ListEntry& b) {
        return NameSortLess(a.SortKey, b.SortKey);
    });

    // 200 bytes per row is only an estimate to save reallocations; longer rows still grow the
    // string.
    out.reserve(out.size() + entries.size() * 200);
    const std::string marriedPrefix = " [" + EscapeHtml(GetGeneralStr("STR_MARRYABBREV")) + ": ";
    for (const ListEntry& entry : entries) {
        ProcessPendingEvents();
        out += "<tr valign=\"top\">";
        AppendCell(out, "ppll_name",
                   FormatNameText(*entry.Name, MarkupHtml, ListLinkedName, &context.Pages));
        AppendCell(out, "ppll_date", ListDatesHtml(dates.Births, entry.Person));
        AppendCell(out, "ppll_date", ListDatesHtml(dates.Deaths, entry.Person));
        AppendCell(out, "ppll_prtn", PartnerCell(context, dates, entry.Person, marriedPrefix));
        out += "</tr>\n";
    }
    out += "</table>\n";
    return out;
}

void InstallPeopleListTokens(WebTokenHandlers& handlers)
{
    handlers.Set(WebToken::PEOPLELIST, [](WebContext& context, uint32_t, int32_t) {
        return ExpandPeopleListToken(context);
    });
    handlers.Set(WebToken::STATISTICS, [](WebContext& context, uint32_t, int32_t) {
        // The guard lives until the handler returns, so it covers the whole build.
        const WaitCursorGuard cursor(context.Cursor);
        return BuildStatisticsHtml(context.Store, context.Display, context.Pages, context.Messages);
    });
}

} // namespace kestrin
