/*
 * Fills the details table of one person page. Stored facts and rows made for the page are put into
 * one list, grouped by type and written in the order of two fixed type lists, followed by the
 * other names and one evidence row. While rows are written, their notes and sources collect in the
 * context's PersonCited, which the evidence row then reads, so that row has to come after them.
 * PersonCited is emptied before and after each table so that one person's evidence does not reach
 * another's.
 */
#include "web/web_person_details.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_texts.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "web/web_evidence.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace kestrin {

namespace {

constexpr uint16_t FullNameOptions =
    name_options::BoldSurname | name_options::Familiar | name_options::TitleSuffix;

constexpr int32_t UserDefinedFact = 39;

constexpr std::string_view HeadingRow =
    "<tr valign=\"top\"><td class=\"pdata_head\" colspan=\"3\">";

// One row of the table: a stored fact or one made for the page.
struct DetailRow
{
    const GenFact* Fact = nullptr; // null for a row made for the page
    int32_t Type = 0;
    std::string Detail; // the page's own rows: already HTML
    RecordId NoteID = 0;
    RecordId SourceID = 0;

    // Rows made for the page have no date and sort as 0.
    int32_t SortValue() const { return Fact != nullptr ? Fact->Date.GetSortValue() : 0; }
};

std::string DetailLabelHtml(std::string_view key)
{
    return EscapeHtml(GetGeneralStr(key));
}

std::string BirthSexText(uint8_t sex)
{
    return GetGeneralStr(BirthSexWordKey(sex));
}

// The page's own row types have fixed labels. A user-defined fact shows the type the user gave it,
// and falls back to the table's label for its number when that text is empty.
std::string RowLabel(const DetailRow& row)
{
    switch (row.Type) {
    case FullNameRowType:
        return DetailLabelHtml("STR_FULLNAME");
    case BirthSexRowType:
        return DetailLabelHtml("STR_BIRTHSEX");
    case UserIdRowType:
        return DetailLabelHtml("STR_USERID");
    case DeathAgeRowType:
        return DetailLabelHtml("STR_DEATHAGE");
    default:
        break;
    }
    if (row.Type == UserDefinedFact && row.Fact != nullptr) {
        const std::string userType = row.Fact->GetUserType();
        if (!userType.empty())
            return EscapeHtml(userType);
    }
    return EscapeHtml(PersonalFacts().Label(row.Type));
}

// Place and detail joined by " / " as HTML.
std::string PlaceAndDetail(std::string_view place, std::string_view detail)
{
    // The separator needs both parts: "Oslo" with no detail stays "Oslo", with "farm" it becomes
    // "Oslo / farm".
    std::string text(place);
    if (!place.empty() && !detail.empty())
        text += " / ";
    text += detail;
    return MarkupToHtml(text, true);
}

std::string RowDetail(const DetailRow& row)
{
    std::string detail;
    if (row.Fact == nullptr) {
        detail = row.Detail;
    } else {
        const std::string text =
            row.Type == UserDefinedFact ? row.Fact->GetDetailText() : row.Fact->Detail;
        detail = PlaceAndDetail(row.Fact->Place, text);
    }
    return detail.empty() ? std::string("&nbsp;") : detail;
}

// A row in one of its two forms: without a date the detail takes the date's
// column too.
void AppendRow(std::string& out, std::string_view label, std::string_view mark,
               std::string_view date, std::string_view detail)
{
    out += "<tr valign=\"top\"><td class=\"pdata_fact\" nowrap>";
    out += label;
    out += mark;
    // Both forms fill three columns, one plus a span of two or three single cells, to match the
    // heading's span of three.
    if (date.empty()) {
        out += "</td><td class=\"pdata_detail\" colspan=\"2\">";
    } else {
        out += "</td><td class=\"pdata_date\" nowrap>";
        out += date;
        out += "</td><td class=\"pdata_detail\">";
    }
    out += detail;
    out += "</td></tr>\n";
}

void AppendHeading(std::string& out, std::string_view key)
{
    out += HeadingRow;
    out += DetailLabelHtml(key);
    out += "</td></tr>\n";
}

// Writes the rows whose type is in order, type by type; rows of other types are left out of this
// block. The size is a template parameter so that lists of different lengths can be passed.
template <size_t N>
void AppendFactBlock(WebContext& context, std::string& out, const std::array<int32_t, N>& order,
                     std::map<int32_t, std::vector<const DetailRow*>>& byType,
                     std::string_view headingKey)
{
    bool headed = false;
    for (const int32_t type : order) {
        const auto found = byType.find(type);
        if (found == byType.end())
            continue;
        std::vector<const DetailRow*>& rows = found->second;
        // Sorting works within one type only; facts with equal sort values keep their stored
        // order.
        std::stable_sort(rows.begin(), rows.end(), [](const DetailRow* a, const DetailRow* b) {
            return a->SortValue() < b->SortValue();
        });
        for (const DetailRow* row : rows) {
            // The heading waits for the first row, so a block without rows leaves no trace.
            if (!headed) {
                AppendHeading(out, headingKey);
                headed = true;
            }
            const std::string date =
                row->Fact != nullptr ? FormatDateText(row->Fact->Date, MarkupHtml) : std::string();
            // EvidenceMark also records the row's note and source in PersonCited for the evidence
            // row.
            AppendRow(out, RowLabel(*row),
                      EvidenceMark(context, row->NoteID, row->SourceID, context.PersonCited), date,
                      RowDetail(*row));
        }
    }
}

// For person 12 this gives P12A plus the page extension, the name under which the album page is
// written.
std::string PersonAlbumPage(const WebContext& context, RecordId person)
{
    return RecordPageName(context.Settings, 'P', person, "A");
}

} // namespace

std::string ExpandPerDataToken(WebContext& context, RecordId personId)
{
    const RecordStore& store = context.Store;
    const GenPerson* person = store.People.Find(personId);
    if (person == nullptr)
        return {};

    WebContext::CitedEvidence& cited = context.PersonCited;
    cited = {};
    if (person->NoteID != 0)
        cited.Notes.insert(person->NoteID);
    if (person->SourceID != 0)
        cited.Sources.insert(person->SourceID);
    // Only the first attachment tagged for reports counts, the one the thumbnail is made from; the
    // loop ends there even when it cites no source.
    for (const auto& [owner, attachment] : store.PersonalAttachments.Range(personId)) {
        if (attachment.Fileinfo.find(ReportTag) != std::string::npos) {
            if (attachment.SourceID != 0)
                cited.Sources.insert(attachment.SourceID);
            break;
        }
    }

    // The list has to be complete before byType takes the addresses of its rows, since a later
    // push_back could move them.
    std::vector<DetailRow> rows;
    for (const auto& [owner, fact] : store.PersonalFacts.Range(personId))
        rows.push_back({&fact, fact.Type, {}, fact.NoteID, fact.SourceID});
    const GenName* preferred = GetPreferredName(store.Names, personId);
    DetailRow fullName{nullptr, FullNameRowType, {}, 0, 0};
    if (preferred != nullptr) {
        fullName.Detail = FormatNameText(*preferred, MarkupHtml, FullNameOptions, &context.Pages);
        fullName.NoteID = preferred->NoteID;
        fullName.SourceID = preferred->SourceID;
    }
    // Added even without a preferred name; RowDetail then shows a blank cell.
    rows.push_back(std::move(fullName));
    rows.push_back(
        {nullptr, BirthSexRowType, MarkupToHtml(BirthSexText(person->BirthSex), true), 0, 0});
    if (!person->UserID.empty())
        rows.push_back({nullptr, UserIdRowType, MarkupToHtml(person->UserID, true), 0, 0});
    if (const std::string age = FormatAgeAtDeath(store, personId); !age.empty())
        rows.push_back({nullptr, DeathAgeRowType, MarkupToHtml(age, true), 0, 0});

    std::map<int32_t, std::vector<const DetailRow*>> byType;
    for (const DetailRow& row : rows)
        byType[row.Type].push_back(&row);

    std::string out = "<table border=\"0\" cellspacing=\"0\">";
    AppendFactBlock(context, out, LifeFactOrder, byType, "STR_LFACT_PLURAL");
    AppendFactBlock(context, out, OtherFactOrder, byType, "STR_OTHFACT_PLURAL");
    // These rows come before the evidence row because they add to PersonCited too.
    out += BuildOtherNamesRows(context, personId);
    out += BuildPersonEvidenceRow(context, personId);
    cited = {};
    // An empty closing row gives each column a cell of its own and the detail column 90% of the
    // width.
    out += "<tr valign=\"top\"><td class=\"pdata_fact\">&nbsp;</td><td "
           "class=\"pdata_date\">&nbsp;</td><td class=\"pdata_detail\" "
           "width=\"90%\">&nbsp;</td></tr>\n";
    out += "</table>\n";
    return out;
}

std::string BuildOtherNamesRows(WebContext& context, RecordId personId)
{
    const RecordStore& store = context.Store;
    if (!store.People.Contains(personId) || store.Names.Count(personId) < 2)
        return {};
    const GenName* preferred = GetPreferredName(store.Names, personId);
    std::string out;
    for (const auto& [owner, name] : store.Names.Range(personId)) {
        // Addresses are compared, not contents, so a second name spelled like the preferred one
        // still gets its row.
        if (&name == preferred)
            continue;
        // The empty string doubles as the sign that no heading was written yet.
        if (out.empty())
            AppendHeading(out, "STR_OTHNAME_PLURAL");
        const std::string date =
            name.Date.GetSortValue() != 0 ? FormatDateText(name.Date, MarkupHtml) : std::string();
        std::string detail = FormatNameText(name, MarkupHtml, FullNameOptions, &context.Pages);
        if (detail.empty())
            detail = "&nbsp;";
        AppendRow(out, EscapeHtml(NameTypes().Label(name.Type)),
                  EvidenceMark(context, name.NoteID, name.SourceID, context.PersonCited), date,
                  detail);
    }
    return out;
}

std::string BuildPersonEvidenceRow(WebContext& context, RecordId personId)
{
    // The sets are copied: writing a note's page may expand another table.
    const WebContext::CitedEvidence cited = context.PersonCited;
    const std::string list =
        BuildEvidenceList(context, cited, PersonAlbumPage(context, personId), "STR_ALBUM_PER");
    if (list.empty())
        return {};
    std::string row;
    // With no date passed, the list spans the date and detail columns.
    AppendRow(row, DetailLabelHtml("STR_EVIDENCE"), {}, {}, list);
    return row;
}

void InstallPersonDetailsTokens(WebTokenHandlers& handlers)
{
    handlers.Set(WebToken::PERDATA, [](WebContext& context, uint32_t id, int32_t) {
        return ExpandPerDataToken(context, id);
    });
}

} // namespace kestrin
