/*
 * Builds the HTML table of a person's immediate family: birth parents and siblings, the person's
 * unions with their facts and children, then other sets of parents. ExpandImmedFamToken drives the
 * work and joins rows from the helpers, whose cells and colspans must add up to seven columns in
 * each row. Citations travel through context.FamilyCited: child rows and fact rows add to it, and
 * the evidence row at the end of a union's facts lists what was gathered. A union's child rows
 * must therefore be built before its fact rows, although they are placed after them in the page.
 */
#include "web/web_immediate_family.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "web/web_ancestors.h"
#include "web/web_common_tokens.h"
#include "web/web_evidence.h"
#include "web/web_name_index.h"
#include "web/web_pictures.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace kestrin {

namespace {

// A parent family counts as the birth family only when both relations have this value.
constexpr int32_t BirthRelation = 0;
// Lies above OtherRelation on purpose, so a missing relation is clamped to it and reads "Other",
// yet can't be mistaken for a birth relation.
constexpr int32_t UnknownRelation = 6;
// Relation codes above this one all read "Other".
constexpr int32_t OtherRelation = 5;

// The union facts shown, in their order: every family fact type and the
// family's User ID.
constexpr std::array<int32_t, 16> UnionFactOrder = {
    5, 7, 9, 8, 10, 12, 6, 1, 14, 0, 11, 4, 3, 2, FamilyUserIdRowType, 13,
};

// These three cells each fill one column and form the left part of the rows; swapping one for
// another changes the drawn tree but keeps the column count.
constexpr std::string_view DataCell = "<td class=\"immed_data\">&nbsp;</td>";
constexpr std::string_view VerticalCell = "<td class=\"immed_vert\">&nbsp;</td>";
constexpr std::string_view CornerCell = "<td class=\"immed_crnr\">&nbsp;</td>";

std::string LabelHtml(std::string_view key)
{
    return EscapeHtml(GetGeneralStr(key));
}

// A person without a preferred name gives an empty string, so the caller's row still appears, with
// nothing in the name's place.
std::string RelativeName(const WebContext& context, RecordId person)
{
    const GenName* name = GetPreferredName(context.Store.Names, person);
    return name != nullptr ? FormatNameText(*name, MarkupHtml, LinkedNameOptions, &context.Pages)
                           : std::string();
}

// Label and heading go in as they are, so both must already be HTML. The single cell spans all
// seven columns.
void AppendParentLine(std::string& out, std::string_view label, std::string_view heading)
{
    out += "<tr valign=\"top\"><td colspan=\"7\" class=\"immed_data\"><span "
           "class=\"immed_parent\">";
    out += label;
    out += ' ';
    out += heading;
    out += "</span></td></tr>\n";
}

// The word of a parent's relation: Birth, Adoptive, Step, Foster, Sealed,
// Other.
std::string RelationWord(int32_t relation)
{
    // Codes outside 0 to 5 become 5: both -1 and 6 read "Other", while 3 stays 3.
    const int32_t code = relation < 0 || relation > OtherRelation ? OtherRelation : relation;
    const CodeRow* row = Relations().Find(code);
    return row != nullptr ? row->Parent2ChildAbbreviation : std::string();
}

// "Adoptive Parents:", "Birth/Step Parents:", "Other Parents:".
std::string OtherParentsLabel(int32_t toPrime, int32_t toPartner)
{
    const auto clamp = [](int32_t relation) {
        return relation < 0 || relation > OtherRelation ? OtherRelation : relation;
    };
    // Both codes are clamped before they are compared, so 5 and 6 count as the same relation. One
    // "Other" side decides the whole label: 0 with 6 gives "Other Parents:", not a pair of words
    // joined by a slash.
    const int32_t first = clamp(toPrime);
    const int32_t second = clamp(toPartner);
    std::string words;
    if (first == OtherRelation || second == OtherRelation)
        words = RelationWord(OtherRelation);
    else if (first == second)
        words = RelationWord(first);
    else
        words = RelationWord(first) + "/" + RelationWord(second);
    return EscapeHtml(words + " " + GetKinStr("REL_P_PLURAL") + ":");
}

// The child's relation to each partner of a parent family, as its link
// says (6 where the link names no such parent).
struct ParentRelations
{
    // ExpandImmedFamToken dereferences this without a test, so each listed element must carry a
    // family.
    const GenFamily* Family = nullptr;
    int32_t ToPrime = UnknownRelation;
    int32_t ToPartner = UnknownRelation;
};

// Keeps the order of ListParentFamilies, which matters because ExpandImmedFamToken looks for the
// birth family only at the front. A family without a matching child link stays in the list with
// both relations unknown.
std::vector<ParentRelations> ParentFamiliesOf(const RecordStore& store, RecordId person)
{
    ParentFamilyList families;
    ListParentFamilies(store, families, person);
    const std::span<GenChild* const> links = store.LinksOfChild(person);
    std::vector<ParentRelations> list;
    for (const ParentFamily& entry : families) {
        ParentRelations relations{entry.Family, UnknownRelation, UnknownRelation};
        // If several links name the same family, the first one supplies the relations.
        const auto link = std::find_if(links.begin(), links.end(), [&](const GenChild* l) {
            return l->FamilyID == entry.Family->ID;
        });
        if (link != links.end()) {
            // Relations are matched by parent id, not by position in the link. With PrimeID 10 and
            // PartnerID 11, a link whose first parent is 11 (type 2) and second is 10 (type 0)
            // gives ToPrime 0 and ToPartner 2.
            const auto relationTo = [&](RecordId partner) -> int32_t {
                const GenChild& l = **link;
                // Without this test an absent partner would match a link slot whose ParentID is
                // also 0 and take over its type.
                if (partner == 0)
                    return UnknownRelation;
                if (l.Parent1Relation.ParentID == partner)
                    return l.Parent1Relation.Type;
                if (l.Parent2Relation.ParentID == partner)
                    return l.Parent2Relation.Type;
                return UnknownRelation;
            };
            relations.ToPrime = relationTo(entry.Family->PrimeID);
            relations.ToPartner = relationTo(entry.Family->PartnerID);
        }
        list.push_back(relations);
    }
    return list;
}

// Fills the first four columns of a fact or evidence row. The second column carries the line on to
// the next union, so the last union leaves it blank; the fourth carries the line down to the
// children, if there are any.
std::string FactRowPrefix(bool lastUnion, bool hasChildren)
{
    std::string prefix = "<tr valign=\"top\">";
    prefix += DataCell;
    prefix += lastUnion ? DataCell : VerticalCell;
    prefix += DataCell;
    prefix += hasChildren ? VerticalCell : DataCell;
    return prefix;
}

std::string FactLabel(const GenFact& fact)
{
    if (fact.Type == FamilyUserIdRowType)
        return LabelHtml("STR_USERID");
    // A user-defined fact shows its own type name and falls back to the table's label when that
    // name is empty.
    if (fact.Type == codes::FamilyUserDefined) {
        const std::string userType = fact.GetUserType();
        if (!userType.empty())
            return EscapeHtml(userType);
    }
    return EscapeHtml(FamilyFacts().Label(fact.Type));
}

std::string FactDetail(const GenFact& fact)
{
    const std::string detail =
        fact.Type == codes::FamilyUserDefined ? fact.GetDetailText() : fact.Detail;
    std::string text = fact.Place;
    // The separator appears only between two non-empty parts: a place alone or a detail alone is
    // shown without a slash.
    if (!fact.Place.empty() && !detail.empty())
        text += " / ";
    text += detail;
    const std::string html = MarkupToHtml(text, true);
    // An empty result becomes a non-breaking space so that the table cell has content.
    return html.empty() ? std::string("&nbsp;") : html;
}

} // namespace

std::string FormatCoupleHeading(WebContext& context, const GenFamily& family, bool withUnionDate)
{
    std::string heading =
        FormatFamilyName(context.Store, family.ID, MarkupHtml, LinkedCoupleOptions, &context.Pages);
    if (withUnionDate) {
        // UnionStarts is read just below, so the run's dates have to be prepared first.
        PrepareRunDates(context);
        const std::string date = DateHtml(context.UnionStarts, family.ID);
        if (!date.empty())
            heading += "<span class=\"supp_dates\">[" + LabelHtml("STR_MARRYABBREV") + ": " + date +
                       "]</span>";
    }
    return heading;
}

// Leaves out the person by id and adds no evidence marks, so these rows don't touch FamilyCited.
std::string BuildSiblingRows(WebContext& context, RecordId family, RecordId person)
{
    PrepareRunDates(context);
    std::string out;
    for (const GenChild* link : ListFamilyChildLinksInOrder(context.Store, family)) {
        if (link->PersonID == person)
            continue;
        out += "<tr valign=\"top\">";
        out += DataCell;
        out += CornerCell;
        out += "<td colspan=\"5\" class=\"immed_data\">";
        out += RelativeName(context, link->PersonID);
        out += FormatLifeDatesSpan(context, link->PersonID);
        out += "</td></tr>\n";
    }
    return out;
}

// Besides returning rows, this adds the notes and sources of the child links to FamilyCited. The
// caller also takes an empty result to mean that the union has no children.
std::string BuildChildRows(WebContext& context, RecordId family, bool lastUnion)
{
    PrepareRunDates(context);
    std::string out;
    for (const GenChild* link : ListFamilyChildLinksInOrder(context.Store, family)) {
        out += "<tr valign=\"top\">";
        out += DataCell;
        out += lastUnion ? DataCell : VerticalCell;
        out += DataCell;
        out += CornerCell;
        out += "<td colspan=\"3\" class=\"immed_data\">";
        out += RelativeName(context, link->PersonID);
        out += EvidenceMark(context, link->NoteID, link->SourceID, context.FamilyCited);
        out += FormatLifeDatesSpan(context, link->PersonID);
        out += "</td></tr>\n";
    }
    return out;
}

std::string BuildUnionFactRows(WebContext& context, RecordId familyId, bool lastUnion,
                               bool hasChildren)
{
    const GenFamily* family = context.Store.Families.Find(familyId);
    if (family == nullptr)
        return {};
    const std::string prefix = FactRowPrefix(lastUnion, hasChildren);
    WebContext::CitedEvidence& cited = context.FamilyCited;
    // The family's own note and source get no mark beside a row; they enter the set directly and
    // show only in the evidence row.
    if (family->NoteID != 0)
        cited.Notes.insert(family->NoteID);
    if (family->SourceID != 0)
        cited.Sources.insert(family->SourceID);
    // Must run before the evidence row is built, because the album link is added there only when
    // the album page exists.
    MakeFamilyAlbum(context, familyId);

    // Grouping by type lets the loop below follow UnionFactOrder. A type missing from that array
    // is collected here but gets no row, so a new type code needs an entry there.
    std::map<int32_t, std::vector<const GenFact*>> byType;
    for (const auto& [owner, fact] : context.Store.FamilyFacts.Range(familyId))
        byType[fact.Type].push_back(&fact);
    // Declared outside the condition because byType keeps a pointer to it until the rows are
    // written.
    GenFact userId;
    if (!family->UserID.empty()) {
        userId.ReferenceID = familyId;
        userId.Type = FamilyUserIdRowType;
        userId.Detail = family->UserID;
        userId.Flags = GenFact::FamilyFactFlag;
        byType[FamilyUserIdRowType].push_back(&userId);
    }

    std::string out;
    for (const int32_t type : UnionFactOrder) {
        const auto found = byType.find(type);
        if (found == byType.end())
            continue;
        std::vector<const GenFact*>& facts = found->second;
        // Within one type, facts run by date; the stable sort keeps facts with equal sort values
        // in store order.
        std::stable_sort(facts.begin(), facts.end(), [](const GenFact* a, const GenFact* b) {
            return a->Date.GetSortValue() < b->Date.GetSortValue();
        });
        for (const GenFact* fact : facts) {
            const std::string date = FormatDateText(fact->Date, MarkupHtml);
            out += prefix;
            out += "<td class=\"immed_fact\">";
            out += FactLabel(*fact);
            out += EvidenceMark(context, fact->NoteID, fact->SourceID, cited);
            // Without a date the detail spans two columns, so the row still has seven: four from
            // the prefix, one for the label and two here.
            if (date.empty()) {
                out += "</td><td colspan=\"2\" class=\"immed_data\">";
            } else {
                out += "</td><td class=\"immed_when\" nowrap>";
                out += date;
                out += "</td><td class=\"immed_data\">";
            }
            out += FactDetail(*fact);
            out += "</td></tr>\n";
        }
    }
    // Comes after the loop because the marks written there complete the set. The set is then
    // emptied through the reference, which clears context.FamilyCited itself.
    out += BuildFamilyEvidenceRow(context, familyId, lastUnion, hasChildren);
    cited = {};
    return out;
}

std::string BuildFamilyEvidenceRow(WebContext& context, RecordId family, bool lastUnion,
                                   bool hasChildren)
{
    // The sets are copied: writing a note's page may expand another table.
    const WebContext::CitedEvidence cited = context.FamilyCited;
    const std::string albumPage = RecordPageName(context.Settings, 'F', family, "A");
    const std::string list = BuildEvidenceList(context, cited, albumPage, "STR_ALBUM_FAM");
    // With nothing cited and no album to link, the whole row is dropped, label included.
    if (list.empty())
        return {};
    std::string row = FactRowPrefix(lastUnion, hasChildren);
    row += "<td class=\"immed_fact\">";
    row += LabelHtml("STR_EVIDENCE");
    row += "</td><td colspan=\"2\" class=\"immed_data\">";
    row += list;
    row += "</td></tr>\n";
    return row;
}

std::string ExpandImmedFamToken(WebContext& context, RecordId person)
{
    const RecordStore& store = context.Store;
    PrepareRunDates(context);
    const std::string birthLabel = LabelHtml("STR_BIRTHPARENTS") + ":";

    // 2-3: the birth family first, when the person is a birth child of both.
    std::vector<ParentRelations> parents = ParentFamiliesOf(store, person);
    // Taken before the birth family is erased below; otherwise a person with only birth parents
    // and no unions would end up as having no family recorded.
    const bool hasParents = !parents.empty();
    std::string body;
    if (hasParents && parents.front().ToPrime == BirthRelation &&
        parents.front().ToPartner == BirthRelation) {
        const GenFamily& birth = *parents.front().Family;
        AppendParentLine(body, birthLabel, FormatCoupleHeading(context, birth, true));
        body += BuildSiblingRows(context, birth.ID, person);
        // What remains in the list is exactly what the other parents' section shows, so the birth
        // family doesn't appear twice.
        parents.erase(parents.begin());
    } else {
        AppendParentLine(body, birthLabel, LabelHtml("STR_NOTDEFINED"));
    }

    // 4: the person's own unions by union date.
    const std::vector<const GenFamily*> unions = PartnerFamilies(context, person);
    for (size_t i = 0; i < unions.size(); ++i) {
        const GenFamily& family = *unions[i];
        // For three unions this is true at index 2 only, which ends the vertical line and omits
        // the spacer after that union.
        const bool last = i + 1 == unions.size();
        body += "<tr valign=\"top\">";
        body += DataCell;
        body += CornerCell;
        body += "<td colspan=\"5\" class=\"immed_data\"><span class=\"immed_partner\">";
        body += FormatCoupleHeading(context, family, false);
        body += "</span></td></tr>\n";
        // Each union starts with an empty set, so its evidence row lists only its own citations.
        context.FamilyCited = {};
        // Built first for two reasons: the fact rows need to know whether children follow, and the
        // evidence row must include what the child links cite.
        const std::string children = BuildChildRows(context, family.ID, last);
        body += BuildUnionFactRows(context, family.ID, last, !children.empty());
        body += children;
        if (!last) {
            body += "<tr valign=\"top\">";
            body += DataCell;
            body += VerticalCell;
            body += "<td colspan=\"5\" class=\"immed_data\">&nbsp;</td></tr>\n";
        }
    }

    // 5-6: the other parents, then the closing spacer.
    std::string spacer = "<tr valign=\"top\">";
    // Six plain cells and one wide cell make the seven columns; the wide one takes up the spare
    // width so that the others stay narrow.
    for (int cell = 0; cell < 6; ++cell)
        spacer += DataCell;
    spacer += "<td class=\"immed_data\" width=\"90%\">&nbsp;</td></tr>\n";
    if (!parents.empty()) {
        body += spacer;
        for (const ParentRelations& other : parents) {
            AppendParentLine(body, OtherParentsLabel(other.ToPrime, other.ToPartner),
                             FormatCoupleHeading(context, *other.Family, true));
            body += BuildSiblingRows(context, other.Family->ID, person);
        }
    }
    body += spacer;

    // The body can't be tested for emptiness, since it holds at least the birth parents line and a
    // spacer. With neither parents nor unions it is discarded for a short text.
    if (!hasParents && unions.empty())
        return LabelHtml("STR_NONE_REC") + "\n<p>";

    // 7-8: the key in front of the wrapped table.
    std::string out = "<div style=\"margin:0; width:100%;\"><!-- KLUDGE: IE 100% width bug "
                      "fix -->\n<table width=\"10%\" border=\"0\" cellspacing=\"0\"><tr "
                      "valign=\"top\"><td colspan=\"5\" class=\"immed_data\"><b>";
    out += LabelHtml("STR_KEY_UC");
    out += "</b></td></tr>\n<tr valign=\"top\"><td colspan=\"5\" class=\"immed_data\"><span "
           "class=\"immed_parent\"><b>";
    out += EscapeHtml(GetKinStr("REL_P_PLURAL"));
    out += "</b></span></td></tr>\n<tr valign=\"top\">";
    out += DataCell;
    out += CornerCell;
    out += "<td colspan=\"3\" class=\"immed_data\">";
    out += EscapeHtml(GetKinStr("REL_SIB_PLURAL"));
    out += "...</td></tr>\n<tr valign=\"top\">";
    out += DataCell;
    out += CornerCell;
    out += "<td colspan=\"3\" class=\"immed_data\"><span class=\"immed_partner\"><b>";
    out += EscapeHtml(GetKinStr("REL_SELF"));
    out += "&nbsp;&amp;&nbsp;";
    out += LabelHtml("STR_PARTNER");
    out += "</b></span></td></tr>\n<tr valign=\"top\">";
    // The key has its own five-column table: three blank cells, a corner and the text here,
    // against a blank cell, a corner and a span of three in the rows above.
    out += DataCell;
    out += DataCell;
    out += DataCell;
    out += CornerCell;
    out += "<td class=\"immed_data\">";
    out += EscapeHtml(GetKinStr("REL_C_PLURAL"));
    out += "...</td></tr></table>\n\n<p>";
    out += "<table width=\"100%\" border=\"0\" cellspacing=\"0\">";
    out += body;
    out += "</table>\n</div><!-- End of IE 100% kludge-->";
    return out;
}

void InstallImmediateFamilyTokens(WebTokenHandlers& handlers)
{
    // The token's id is taken as the person's id; the handler's last argument isn't used.
    handlers.Set(WebToken::IMMEDFAM, [](WebContext& context, uint32_t id, int32_t) {
        return ExpandImmedFamToken(context, id);
    });
}

} // namespace kestrin
