/*
 * Turns one person's records into the RTF fragments of a summary, from the name banner through
 * facts, names, parents, partners and children to endnotes and a picture. BuildPersonSummaryBody
 * calls the section writers in page order, and the table sections share one key row and one data
 * row template. Making a marker or a picture also records its note or source id in NoteIds and
 * SourceIds. The endnote writers read those sets, so they must run after the sections that mark.
 * Nothing here empties the sets, so a caller wanting fresh endnotes for the next person calls
 * ClearEvidence first.
 */
#include "reports/person/summary_sections.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/family_lists.h"
#include "model/file_utils.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Cell properties belong to the next \cellx, so these strings must be added before it. The line is
// 10 twips (half a point) wide, and \brdrcf8 is an index into the colour table, which the
// enclosing document has to define.
constexpr std::string_view TopRule = "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8";
constexpr std::string_view BottomRule = "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8";
// \clpadfr3 gives the unit of the margin, twips; without it a reader ignores the 142.
constexpr std::string_view CellPadding = "\\clpadfr3\\clpadr142";

// Escaped for direct use in a cell or in running text. Texts handed to SummarySectionTitleRtf are
// fetched with GetKinStr or GetGeneralStr instead, because that function escapes its title itself
// and would escape these twice.
std::string Kin(std::string_view key)
{
    return TextToRtf(GetKinStr(key));
}

std::string Msg(std::string_view key)
{
    return TextToRtf(GetMsgStr(key));
}

std::string DateText(const GenDate& date)
{
    return TextToRtf(date.GetText());
}

// The first Marriage or Union of a family, in stored order.
const GenFact* FirstUnionFact(const RecordStore& store, RecordId familyId)
{
    for (const auto& [owner, fact] : store.FamilyFacts.Range(familyId)) {
        if (fact.Type == codes::FamilyMarriage || fact.Type == codes::FamilyUnion)
            return &fact;
    }
    // A family without such a fact is still listed by BuildSummaryPartnersTable, with blank date
    // and place cells.
    return nullptr;
}

// A stored note or source text as an endnote detail: trailing blanks and
// control characters cut, a text of several lines started on a line of its
// own, the inline markup turned into RTF.
std::string EndnoteDetail(std::string_view detail)
{
    // The cast matters: where char is signed, the bytes of a UTF-8 letter are negative and would
    // pass as control characters, cutting a text that ends in an accented letter.
    while (!detail.empty() && static_cast<unsigned char>(detail.back()) <= ' ')
        detail.remove_suffix(1);
    std::string text(detail);
    if (text.find('\n') != std::string::npos)
        text.insert(text.begin(), '\n');
    // Escaping comes first. Done after the markup step, it would also escape the backslashes and
    // braces of the control words that step has just put in.
    return MarkupTagsToRtf(TextToRtf(text));
}

// Spelled out as ASCII ranges rather than with isalnum, whose answer depends on the locale and
// could let accented bytes into a link unencoded.
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

// Writes the title row of a table. RTF wants the complete row definition first, with a \cellx for
// each column, and then as many \cell contents; both loops run over the columns so that the two
// counts agree whatever number of titles is passed.
std::string SummaryKeyRowRtf(std::string_view tableName, std::span<const SummaryColumn> columns,
                             std::span<const std::string> titles, bool topRule)
{
    // The \* marks a destination that a reader may skip if it does not know the word, so the table
    // name stays in the file without being printed.
    std::string row = "{\\*\\nevracomment ";
    row += tableName;
    // \trhdr makes the row repeat at the top of each page the table runs on to.
    row += "}\n\\trowd\\trhdr";
    row += TableRowPadding;
    for (const SummaryColumn& column : columns) {
        if (topRule)
            row += TopRule;
        row += BottomRule;
        row += "\\clcbpat5";
        if (column.Padded)
            row += CellPadding;
        // \cellx closes the definition of one cell, so the borders, shading and padding above must
        // precede it. The value is the right edge measured from the left, not a width: edges 1810
        // and 3440 make the second column 1630 twips wide.
        row += "\\cellx" + std::to_string(column.RightEdge) + "\n";
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        row += columns[i].Right ? "\\pard\\intbl\\fs18 \\qr{" : "\\pard\\intbl\\fs18 \\ql{";
        // An untitled column (the sheet's indent) stays an empty group.
        if (i < titles.size() && !titles[i].empty())
            row += "\\b " + titles[i] + "\\b0";
        row += "}\\cell\n";
    }
    row += "\\row\n";
    return row;
}

// Has no top rule of its own: the bottom rule of the row above serves as the separator. The
// columns should be the ones given to the key row, or the cells will not line up under their
// titles.
std::string SummaryDataRowRtf(std::span<const SummaryColumn> columns,
                              std::span<const std::string> cells)
{
    std::string row = "\\trowd";
    row += TableRowPadding;
    for (const SummaryColumn& column : columns) {
        row += BottomRule;
        if (column.Padded)
            row += CellPadding;
        row += "\\cellx" + std::to_string(column.RightEdge) + "\n";
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        row += columns[i].Right ? "\\pard\\intbl\\fs18 \\qr{" : "\\pard\\intbl\\fs18 \\ql{";
        // A short list of cells leaves the remaining columns empty, and cells beyond the last
        // column are dropped, so the row keeps its shape either way.
        if (i < cells.size())
            row += cells[i];
        row += "}\\cell\n";
    }
    row += "\\row\n";
    return row;
}

// The title is a shaded paragraph rather than a table row. The closing \tab runs to the right tab
// stop at 9630, the right edge the summary tables also use, and \pard\plain then resets the
// formatting so that the shading and borders do not carry into what follows.
std::string SummarySectionTitleRtf(std::string_view title, SummaryTitleRule rule)
{
    std::string row = "\\ltrpar\\tqr\\tx9630\\fs20\\fi28\\cbpat4\\cb4";
    if (rule == SummaryTitleRule::TopAndBottom)
        row += "\\brdrt\\brdrs\\brdrw10\\brdrcf8";
    if (rule != SummaryTitleRule::None)
        row += "\\brdrb\\brdrs\\brdrw10\\brdrcf8";
    row += "{\\b " + TextToRtf(title) + "\\b0}\\tab\\par \\pard\\plain\\fs18\n";
    return row;
}

std::string PictureFileLink(const std::filesystem::path& absolutePath)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string link = "file://";
    // The generic form uses forward slashes on every platform, which is what a link needs.
    const std::string path = absolutePath.generic_string();
    if (path.empty() || path.front() != '/')
        link += '/';
    for (const char c : path) {
        // Unsigned, so that a byte of 0x80 or more gives an index from 0 to 15 below instead of a
        // negative one.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte) || byte == '/') {
            link += c;
        } else {
            link += '%';
            // High half first, then low half. A blank is 0x20 and becomes %20; the two bytes of a
            // UTF-8 letter such as C3 A9 become %C3%A9.
            link += Hex[byte >> 4];
            link += Hex[byte & 0x0F];
        }
    }
    return link;
}

bool IsReadablePicture(const std::filesystem::path& path)
{
    // GetFileMimeType opens regular files only and never waits on a pipe.
    return GetFileMimeType(path).starts_with("image/");
}

ParentFamilyList ListParentFamiliesOf(const RecordStore& store, RecordId personId)
{
    ParentFamilyList families;
    ListParentFamilies(store, families, personId);
    return families;
}

// The store is kept by reference and must outlive this object. The settings are copied, so later
// changes to the caller's settings have no effect here.
SummarySections::SummarySections(const RecordStore& store, const ReportSettings& settings,
                                 std::filesystem::path folder)
    : store_(store), settings_(settings), folder_(std::move(folder))
{
}

uint16_t SummarySections::IndexOption() const
{
    // 0 sets no bit, so callers can OR the result into their options unconditionally.
    return settings_.Option(RptWordProcessorIndex) ? name_options::IndexEntry : 0;
}

uint16_t SummarySections::ParentNameOptions() const
{
    uint16_t options = 7 | IndexOption();
    if (settings_.Option(RptIncludeIds))
        options |= name_options::PersonId;
    return options;
}

std::string SummarySections::PartnerName(const GenFamily& family, RecordId personId) const
{
    // Takes the other side of the family. The person is expected to be one of the two; for anyone
    // else the result is PrimeID.
    const RecordId partner = family.PrimeID == personId ? family.PartnerID : family.PrimeID;
    // An id of 0 means that no partner is recorded, and a fixed wording stands in for the name.
    if (partner == 0)
        return GeneralRtf("STR_NDEFPARTNR");
    return FormatPersonName(&store_.Names, partner, MarkupRtf, ParentNameOptions());
}

std::string SummarySections::PlaceAndDetail(std::string_view place, std::string_view detail)
{
    std::string text = TextToRtf(place);
    if (!place.empty() && !detail.empty())
        text += " / ";
    text += TextToRtf(detail);
    return text;
}

std::string SummarySections::FactLabel(const GenFact& fact)
{
    const bool family = fact.IsFamilyFact();
    // Personal and family facts have separate codes for "user-defined", so the kind of fact
    // decides which code to compare with and, below, which table supplies the label. A
    // user-defined fact with an empty type name falls through to the table's label.
    if (fact.Type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined)) {
        const std::string userType = fact.GetUserType();
        if (!userType.empty())
            return TextToRtf(userType);
    }
    return TextToRtf((family ? FamilyFacts() : PersonalFacts()).Label(fact.Type));
}

std::string SummarySections::FactDetail(const GenFact& fact)
{
    const bool family = fact.IsFamilyFact();
    // A user-defined fact is read through GetDetailText, the counterpart of GetUserType in
    // FactLabel; other facts use the stored Detail as it is.
    if (fact.Type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined))
        return PlaceAndDetail(fact.Place, fact.GetDetailText());
    return PlaceAndDetail(fact.Place, fact.Detail);
}

// Builds the bare marker text and, as a side effect, enters the ids in the sets from which the
// endnotes are written. Text made but then discarded would still produce an endnote. An id of 0
// means no reference and is not entered.
std::string SummarySections::MarkerText(RecordId noteId, RecordId sourceId)
{
    std::string text;
    if (noteId != 0) {
        NoteIds.insert(noteId);
        text = GeneralRtf("STR_NOTEABBREV") + std::to_string(noteId);
    }
    if (sourceId != 0) {
        SourceIds.insert(sourceId);
        if (!text.empty())
            text += ',';
        text += GeneralRtf("STR_SOURCEABBREV") + std::to_string(sourceId);
    }
    return text;
}

std::string SummarySections::InlineMarker(RecordId noteId, RecordId sourceId)
{
    const std::string text = MarkerText(noteId, sourceId);
    // Empty text is returned without the group, so a cell with no reference gets no stray raised
    // blank. The \~ is a blank at which the line cannot break, which keeps the marker next to its
    // word.
    return text.empty() ? text : "{\\super{\\~" + text + "}}";
}

std::string SummarySections::RaisedMarker(RecordId noteId, RecordId sourceId)
{
    const std::string text = MarkerText(noteId, sourceId);
    return text.empty() ? text : "{\\fs14{\\*\\updnprop10000}\\up11{\\~" + text + "}}";
}

// Writes two shaded paragraphs, the name above and title, suffix and person id below. The marker
// belongs to the person record itself; references on the name record are marked by
// BuildSummaryNamesTable.
std::string SummarySections::BuildSummaryNameBanner(RecordId personId)
{
    const GenPerson* person = store_.People.Find(personId);
    if (person == nullptr)
        return {};
    std::string name;
    std::string title;
    std::string suffix;
    // A person without a name still gets a banner, with the name, title and suffix left blank and
    // the id shown.
    if (const GenName* preferred = GetPreferredName(store_.Names, personId)) {
        name = FormatNameText(*preferred, MarkupRtf, name_options::Familiar | IndexOption());
        title = TextToRtf(preferred->Title);
        suffix = TextToRtf(preferred->Suffix);
    }
    std::string banner = "\\pard\\plain\\fs32\\cbpat7\\cb7\\tqr\\tx9580\\brdrt\\brdrs\\brdrw15"
                         "\\cf6\n\\fi58{\\b ";
    banner += name + "\\b0 " + RaisedMarker(person->NoteID, person->SourceID);
    banner += "}\\tab\\par \\pard\\fs18\\cbpat7\\cb7\\tx3100\\tqr\\tx9580\\brdrb\\brdrs\\brdrw15\n"
              "\\fi58{";
    banner += GeneralRtf("STR_NAMETITLE") + ": " + title + "}\\tab{";
    banner += GeneralRtf("STR_NAMESUFFIX") + ": " + suffix + "}\\tab{";
    banner += GeneralRtf("STR_PIDABBREV") + ": " + std::to_string(personId);
    banner += "}\n\\par \\pard\\plain\\fs18\n";
    return banner;
}

// Formats one line of the facts table. The own flag says that the row was made by
// BuildSummaryFactsTable, in which case the three special types hold a detail that is already RTF
// and must not be escaped again. An own birth or death row takes the default branch like a stored
// fact.
std::string SummarySections::FactRow(const GenFact& fact, bool own)
{
    static constexpr SummaryColumn Columns[] = {{1810}, {3440, true, true}, {9630}};
    std::string label;
    std::string detail;
    // A stored fact never takes the labels of the section's own rows, even
    // when a damaged file gave it one of their codes.
    switch (own ? fact.Type : codes::PersonalBirth) {
    case SummaryBirthSexType:
        label = GeneralRtf("STR_BIRTHSEX");
        detail = fact.Detail; // escaped when the row was made
        break;
    case SummaryUserIdType:
        label = GeneralRtf("STR_USERID");
        detail = fact.Detail;
        break;
    case SummaryDeathAgeType:
        label = GeneralRtf("STR_DEATHAGE");
        detail = fact.Detail;
        break;
    default:
        label = FactLabel(fact);
        detail = FactDetail(fact);
        break;
    }
    const std::string cells[] = {"\\b " + label + "\\b0" + InlineMarker(fact.NoteID, fact.SourceID),
                                 DateText(fact.Date), detail};
    return SummaryDataRowRtf(Columns, cells);
}

// Gathers the stored facts and the section's own rows in one list, then picks from it by type in
// the two display orders, so the order of the rows comes from those lists and not from the order
// in which facts were gathered.
std::string SummarySections::BuildSummaryFactsTable(RecordId personId)
{
    const GenPerson* person = store_.People.Find(personId);
    if (person == nullptr)
        return {};
    std::vector<const GenFact*> facts;
    bool hasBirth = false;
    bool hasDeath = false;
    for (const auto& [owner, fact] : store_.PersonalFacts.Range(personId)) {
        facts.push_back(&fact);
        hasBirth = hasBirth || fact.Type == codes::PersonalBirth;
        hasDeath = hasDeath || fact.Type == codes::PersonalDeath;
    }
    // The section's own rows, never stored. Their details are RTF already.
    std::vector<GenFact> own;
    // At most five rows are added: birth, death, birth sex, user id and age at death.
    own.reserve(5);
    const auto addOwn = [&](int32_t type, std::string detail) {
        GenFact fact;
        fact.Type = type;
        fact.Detail = std::move(detail);
        fact.ReferenceID = personId;
        own.push_back(std::move(fact));
    };
    if (!hasBirth)
        addOwn(codes::PersonalBirth, {});
    if (!hasDeath)
        addOwn(codes::PersonalDeath, {});
    addOwn(SummaryBirthSexType, GeneralRtf(BirthSexWordKey(person->BirthSex)));
    if (!person->UserID.empty())
        addOwn(SummaryUserIdType, TextToRtf(person->UserID));
    const std::string deathAge = FormatAgeAtDeath(store_, personId);
    if (!deathAge.empty())
        addOwn(SummaryDeathAgeType, TextToRtf(deathAge));
    // Pointers are taken after the last addOwn, because a push that makes the vector grow moves
    // its elements and would leave earlier pointers dangling. Nothing may be added to own from
    // here on.
    for (const GenFact& fact : own)
        facts.push_back(&fact);

    // The same three edges as in FactRow; change both together or the data cells will not stand
    // under their titles.
    static constexpr SummaryColumn Columns[] = {{1810}, {3440, true, true}, {9630}};
    std::string table;
    bool firstPart = true;
    for (const auto& order : {std::span<const int32_t>(SummaryVitalFactOrder),
                              std::span<const int32_t>(SummaryOtherFactOrder)}) {
        bool keyWritten = false;
        for (const int32_t type : order) {
            for (const GenFact* fact : FactsOfType(facts, type)) {
                // The key row waits for the first fact of its part, so a part without facts leaves
                // no bare titles behind.
                if (!keyWritten) {
                    const std::string titles[] = {
                        GeneralRtf(firstPart ? "STR_LFACT" : "STR_OTHFACT"), GeneralRtf("STR_DATE"),
                        PlaceDetailTitleRtf()};
                    table += SummaryKeyRowRtf("Summary Facts Table", Columns, titles, firstPart);
                    keyWritten = true;
                }
                // Compared by address and not by type, because a stored fact may carry the same
                // type as an own row and must still be escaped and labelled as stored.
                const bool isOwn = std::any_of(own.begin(), own.end(),
                                               [fact](const GenFact& o) { return &o == fact; });
                table += FactRow(*fact, isOwn);
            }
        }
        firstPart = false;
    }
    if (table.empty())
        return {};
    return SummarySectionTitleRtf(GetGeneralStr("STR_FACT_PLURAL"), SummaryTitleRule::None) +
           table + std::string(SummarySectionEnd);
}

// A sole name already stands in the banner, so the table is written from two names upwards. The
// preferred name is listed again here, in italics, among the others.
std::string SummarySections::BuildSummaryNamesTable(RecordId personId)
{
    if (!store_.People.Contains(personId) || store_.Names.Count(personId) < 2)
        return {};
    static constexpr SummaryColumn Columns[] = {{2620}, {3900}, {5030},
                                                {6710}, {8000}, {9630, true}};
    const std::string titles[] = {GeneralRtf("STR_NAME"),         GeneralRtf("STR_TYPE"),
                                  GeneralRtf("STR_NAMETITLE"),    GeneralRtf("STR_NAMESUFFIX"),
                                  GeneralRtf("STR_NAMEFAMILIAR"), GeneralRtf("STR_DATE")};
    std::string table = SummaryKeyRowRtf("Summary Names Table", Columns, titles, true);
    const GenName* preferred = GetPreferredName(store_.Names, personId);
    for (const auto& [owner, name] : store_.Names.Range(personId)) {
        // GetPreferredName points into the same store that is walked here, so equal addresses mean
        // the same record, even where two names read alike.
        const bool italic = &name == preferred;
        const auto wrap = [italic](std::string text) {
            return italic ? "\\i " + text + "\\i0 " : text;
        };
        // The marker stays outside the italics, and making it marks the name's note and source for
        // the endnotes.
        const std::string cells[] = {wrap(FormatNameText(name, MarkupRtf, IndexOption())) +
                                         InlineMarker(name.NoteID, name.SourceID),
                                     wrap(TextToRtf(NameTypes().Label(name.Type))),
                                     wrap(TextToRtf(name.Title)),
                                     wrap(TextToRtf(name.Suffix)),
                                     wrap(TextToRtf(name.Familiar)),
                                     wrap(DateText(name.Date))};
        table += SummaryDataRowRtf(Columns, cells);
    }
    return SummarySectionTitleRtf(GetGeneralStr("STR_NAME_PLURAL"), SummaryTitleRule::None) +
           table + std::string(SummarySectionEnd);
}

std::string SummarySections::BuildSummaryParentsTable(RecordId personId, bool heading)
{
    if (!store_.People.Contains(personId))
        return {};
    const ParentFamilyList families = ListParentFamiliesOf(store_, personId);
    if (families.empty())
        return {};
    static constexpr SummaryColumn Columns[] = {{600}, {3670}, {5115}, {8185}, {9630}};
    const std::string titles[] = {GeneralRtf("STR_FIDABBREV"), Kin("REL_P"),
                                  Kin("REL_RELATIONSHIP"), Kin("REL_P"), Kin("REL_RELATIONSHIP")};
    std::string table = SummaryKeyRowRtf("Summary Parents Table", Columns, titles, true);
    // A missing parent counts as 0, which matches neither test below and so causes no swap by
    // itself.
    const auto sexOf = [this](RecordId id) {
        const GenPerson* person = store_.People.Find(id);
        return person != nullptr ? person->BirthSex : uint8_t{0};
    };
    for (const ParentFamily& listed : families) {
        const GenFamily* family = listed.Family;
        const uint32_t relations = listed.Packed();
        RecordId first = family->PrimeID;
        RecordId second = family->PartnerID;
        // Both codes travel in one number, the PrimeID parent's in the high byte: 515 is 2 * 256 +
        // 3, giving 2 for the first parent and 3 for the second.
        uint32_t firstRelation = relations / 256;
        uint32_t secondRelation = relations % 256;
        // Puts the parents in a steady column order by their sex codes. One matching side is
        // enough, so a family with a single known parent is ordered too. The relation codes must
        // be swapped with the ids, or each parent would be shown with the other's relationship.
        if (sexOf(first) == 2 || sexOf(second) == 1) {
            std::swap(first, second);
            std::swap(firstRelation, secondRelation);
        }
        const auto parent = [this](RecordId id) {
            // An id that names no record is shown like an unrecorded parent.
            if (id == 0 || !store_.People.Contains(id))
                return GeneralRtf("STR_NDEFPARENT");
            return FormatPersonName(&store_.Names, id, MarkupRtf, ParentNameOptions());
        };
        const auto relation = [](uint32_t code) {
            return TextToRtf(Relations().Label(static_cast<int32_t>(code)));
        };
        const std::string cells[] = {std::to_string(family->ID), parent(first),
                                     relation(firstRelation), parent(second),
                                     relation(secondRelation)};
        table += SummaryDataRowRtf(Columns, cells);
    }
    std::string section;
    if (heading)
        section = SummarySectionTitleRtf(GetKinStr("REL_P_PLURAL"), SummaryTitleRule::None);
    return section + table + std::string(SummarySectionEnd);
}

std::string SummarySections::BuildSummaryPartnersTable(RecordId personId, RecordId excludedFamilyId)
{
    if (!store_.People.Contains(personId))
        return {};
    std::vector<const GenFamily*> families = PartnerFamiliesByUnionDate(store_, personId);
    // The count before the removal tells later whether the excluded family was really among them.
    // With three families and one taken out, 2 differs from 3 and the title speaks of other
    // partners; an exclusion that matches nothing keeps the plain title.
    const size_t before = families.size();
    std::erase_if(families, [excludedFamilyId](const GenFamily* family) {
        return excludedFamilyId != 0 && family->ID == excludedFamilyId;
    });
    const bool others = families.size() != before;
    // Also reached when the excluded family was the person's sole one; then no section is written.
    if (families.empty())
        return {};
    static constexpr SummaryColumn Columns[] = {{600}, {3753}, {5115, true, true}, {9630}};
    const std::string titles[] = {GeneralRtf("STR_FIDABBREV"), GeneralRtf("STR_PARTNER"),
                                  GeneralRtf("STR_UNIONDATE"), PlaceDetailTitleRtf()};
    std::string table = SummaryKeyRowRtf("Summary Partners Table", Columns, titles, true);
    for (const GenFamily* family : families) {
        std::string date;
        std::string place;
        if (const GenFact* fact = FirstUnionFact(store_, family->ID)) {
            date = DateText(fact->Date);
            place = FactDetail(*fact);
        }
        const std::string cells[] = {std::to_string(family->ID), PartnerName(*family, personId),
                                     date, place};
        table += SummaryDataRowRtf(Columns, cells);
    }
    return SummarySectionTitleRtf(GetGeneralStr(others ? "STR_PARTNEROTHERS" : "STR_PARTNERPLURAL"),
                                  SummaryTitleRule::None) +
           table + std::string(SummarySectionEnd);
}

// Lists the children family by family. With several families each group of children is headed by a
// line naming the partner; with one family that line is left out and the children start at the
// margin.
std::string SummarySections::BuildSummaryChildrenList(RecordId personId)
{
    if (!store_.People.Contains(personId))
        return {};
    const std::vector<const GenFamily*> families = PartnerFamiliesByUnionDate(store_, personId);
    if (families.empty())
        return {};
    const bool several = families.size() > 1;
    const bool storedOrder = settings_.Option(RptStoredChildOrder);
    // The same flags as ParentNameOptions except for the lowest bit: 6 here, 7 there.
    uint16_t childOptions = 6 | IndexOption();
    if (settings_.Option(RptIncludeIds))
        childOptions |= name_options::PersonId;
    std::string text = "\\pard\\plain\\fs18\n";
    text += SummarySectionTitleRtf(GetKinStr("REL_C_PLURAL"), SummaryTitleRule::Bottom);
    bool anyChild = false;
    bool partnerLineWritten = false;
    for (const GenFamily* family : families) {
        const std::string partner = PartnerName(*family, personId);
        // The hanging indent starts the first line at 600 - 572 = 28 twips, the same left edge as
        // the plain layout for one family, and sets the lines after it in to 600.
        text += several ? "\\pard\\plain \\tx599\\li600\\ri0\\lin600\\rin0\\fi-572\\fs18\n"
                        : "\\pard\\plain \\tx599\\li28\\ri0\\lin28\\rin0\\fs18\n";
        const std::vector<const GenChild*> links =
            FamilyChildLinks(store_, family->ID, storedOrder);
        if (!links.empty() && several) {
            // Ends the paragraph of the family before. The flag is set by the first family that
            // has children, not by the first family, so childless ones at the start leave no blank
            // paragraph.
            if (partnerLineWritten)
                text += "\\par ";
            partnerLineWritten = true;
            text += "\\i " + Msg("MSG_WITH_PARTNER") + "\\i0 : {" + partner + "}\n";
        }
        bool firstChild = true;
        for (const GenChild* link : links) {
            anyChild = true;
            std::string child;
            // A child without a name still gets a line and counts as a child, with the dates alone
            // if there are some.
            if (const GenName* name = GetPreferredName(store_.Names, link->PersonID))
                child = FormatNameText(*name, MarkupRtf, childOptions);
            GenDate birth;
            GenDate death;
            GetBirthDeathDates(store_.PersonalFacts, birth, death, link->PersonID);
            if (birth.IsSet() || death.IsSet()) {
                child += "{ - ";
                if (birth.IsSet())
                    child += GeneralRtf("STR_BORNABBREV") + ":" + DateText(birth);
                if (birth.IsSet() && death.IsSet())
                    child += ", ";
                if (death.IsSet())
                    child += GeneralRtf("STR_DIEDABBREV") + ":" + DateText(death);
                child += "}";
            }
            // Just the first child of a sole family begins without a line break. With several
            // families the partner line stands before the first child, so that one needs a break
            // too.
            text += firstChild && !several ? "{{" + child + "}}\n" : "{\\line {" + child + "}}\n";
            firstChild = false;
        }
    }
    // Families without children have added nothing but headings and paragraph settings, so the
    // text is dropped. BuildPersonSummaryBody reads the empty result as "no children section" when
    // it chooses the title rules.
    if (!anyChild)
        return {};
    text += "\\par ";
    text += SummarySectionEnd;
    return text;
}

// Sets no paragraph format of its own; the caller must write SummaryEndnoteParagraph before it to
// get the hanging number.
std::string SummarySections::BuildNoteEndnotes() const
{
    std::string text;
    const std::string abbreviation = GeneralRtf("STR_NOTEABBREV");
    for (const RecordId id : NoteIds) {
        const GenNote* note = store_.Notes.Find(id);
        if (note == nullptr)
            continue;
        std::string datePart;
        const std::string date = note->Date.GetText();
        if (!date.empty())
            datePart = "\\b " + GeneralRtf("STR_DATE") + ": \\b0 " + TextToRtf(date) + " ";
        text += "{" + abbreviation + std::to_string(id) + ".\\tab }{" + datePart +
                "}{\\b Detail:\\b0  " + EndnoteDetail(note->Detail) + "}\\par\n";
    }
    return text;
}

std::string SummarySections::BuildSourceEndnotes() const
{
    std::string text;
    const std::string abbreviation = GeneralRtf("STR_SOURCEABBREV");
    for (const RecordId id : SourceIds) {
        const GenSource* source = store_.Sources.Find(id);
        if (source == nullptr)
            continue;
        // Repeated for each source, because the lines below the title switch to a paragraph
        // without the hanging indent and the next number needs it back.
        text += SummaryEndnoteParagraph;
        text += "{" + abbreviation + std::to_string(id) + ".\\tab }{\\b " +
                GeneralRtf("STR_SOURCE_TITLE") + "\\b0: " + TextToRtf(source->SourceTitle) +
                "}\\par\n";
        text += "\\pard\\plain \\tx599\\li600\\ri0\\lin600\\rin0\\fs16\n";
        std::string heldBy;
        // A source with HolderID 0 has no holder, even if the lookup should find a record under
        // that id.
        if (const GenHolder* holder = store_.Repositories.Find(source->HolderID);
            holder != nullptr && source->HolderID != 0)
            heldBy = MarkupTagsToRtf(FormatHolderText(*holder, MarkupRtf));
        const std::pair<std::string_view, std::string> lines[] = {
            {"STR_AUTHOR", TextToRtf(source->SourceAuthor)},
            {"STR_SOURCE_LOCN", TextToRtf(source->SourceLocation)},
            {"STR_DATE", TextToRtf(source->Date.GetText())},
            {"STR_DETAIL", EndnoteDetail(source->Detail)},
            {"STR_HELDBY", heldBy}};
        // Lines with an empty value are left out, label included.
        for (const auto& [key, value] : lines) {
            if (!value.empty())
                text += "{\\b " + GeneralRtf(key) + ":\\b0  " + value + "}\\par\n";
        }
    }
    return text;
}

const GenAttach* SummarySections::TaggedPicture(const ATTACHMULTIMAP& attachments,
                                                RecordId ownerId) const
{
    if (ownerId == 0)
        return nullptr;
    for (const auto& [owner, attachment] : attachments.Range(ownerId)) {
        // The first tagged attachment decides: if its file is not a readable picture the result is
        // null, although a later one might be tagged as well.
        if (attachment.Fileinfo.find(ReportPictureTag) == std::string::npos)
            continue;
        // A relative name is read against the database folder. BuildPictureBlock resolves it again
        // in the same way, since the attachment is handed on and not the path; keep the two alike.
        std::filesystem::path path(attachment.Filename);
        if (path.is_relative() && !folder_.empty())
            path = folder_ / path;
        return IsReadablePicture(path) ? &attachment : nullptr;
    }
    return nullptr;
}

std::string SummarySections::BuildPictureBlock(std::span<const GenAttach* const> pictures,
                                               SummaryTitleRule rule)
{
    // Reset on each call, so the count describes this block and not the whole run.
    PictureCount = 0;
    std::string fields;
    for (const GenAttach* picture : pictures) {
        // Null entries are expected: TaggedPicture returns null for an owner without a picture,
        // and callers pass its result on unchecked.
        if (picture == nullptr)
            continue;
        std::filesystem::path path(picture->Filename);
        if (path.is_relative() && !folder_.empty())
            path = folder_ / path;
        // The error_code form does not throw; if the path cannot be made absolute, the link is
        // built from the path as it stands.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        std::string caption = TextToRtf(picture->Detail);
        if (picture->SourceID != 0) {
            // Marks the source, so the block has to be built before BuildSourceEndnotes runs, or
            // the reference would have no endnote.
            SourceIds.insert(picture->SourceID);
            const std::string reference =
                GeneralRtf("STR_SOURCEABBREV") + std::to_string(picture->SourceID);
            if (caption.empty())
                caption = GeneralRtf("STR_SOURCE") + ": " + reference;
            else
                caption += "{\\super{\\~" + reference + "}}";
        }
        if (PictureCount > 0)
            fields += "\\par \\par ";
        // The doubled backslashes reach the RTF as \\, a literal backslash that begins a field
        // switch; a single one would be read as an RTF control word. The field result is empty,
        // and \flddirty asks the reader to update the field and so fetch the picture.
        fields += "{\\field\\flddirty{\\*\\fldinst {INCLUDEPICTURE \"" +
                  EscapeRtfChars(PictureFileLink(error ? path : absolute)) +
                  "\" \\\\* MERGEFORMAT \\\\d }}{\\fldrslt }}\n\\par \\fs16 \\ql{" + caption +
                  "}\n";
        ++PictureCount;
    }
    if (PictureCount == 0)
        return {};
    return SummarySectionTitleRtf(
               GetGeneralStr(PictureCount == 1 ? "STR_PICTURE" : "STR_PICTURE_PLURAL"), rule) +
           fields + std::string(SummarySectionEnd);
}

// Joins the sections in page order. The order also matters for the evidence: the sections above
// mark ids as they are formatted, and the endnotes come after them.
std::string SummarySections::BuildPersonSummaryBody(RecordId personId, RecordId excludedFamilyId,
                                                    bool pictures)
{
    std::string body = BuildSummaryNameBanner(personId);
    body += BuildSummaryFactsTable(personId);
    body += BuildSummaryNamesTable(personId);
    body += BuildSummaryParentsTable(personId, true);
    body += BuildSummaryPartnersTable(personId, excludedFamilyId);
    bool childrenWritten = false;
    // Remembered because the titles further down take a top rule when something stands before
    // them.
    if (excludedFamilyId == 0 && settings_.Option(RptChildrenInSummaries)) {
        const std::string children = BuildSummaryChildrenList(personId);
        childrenWritten = !children.empty();
        body += children;
    }
    // Built now but appended last: its source must be in SourceIds before the source endnotes are
    // written, while the picture itself stands below them.
    std::string pictureBlock;
    if (pictures) {
        // The rule is chosen before the picture's own source is marked.
        const SummaryTitleRule rule = NoteIds.empty() && SourceIds.empty() && !childrenWritten
                                          ? SummaryTitleRule::Bottom
                                          : SummaryTitleRule::TopAndBottom;
        const GenAttach* picture[] = {TaggedPicture(store_.PersonalAttachments, personId)};
        pictureBlock = BuildPictureBlock(picture, rule);
    }
    // With an excluded family the ids marked so far stay in the sets, so the caller can write one
    // set of endnotes for both partners.
    if (excludedFamilyId == 0) {
        if (!NoteIds.empty()) {
            body += SummarySectionTitleRtf(GetGeneralStr("STR_NOTESPERS"),
                                           childrenWritten ? SummaryTitleRule::TopAndBottom
                                                           : SummaryTitleRule::Bottom);
            body += SummaryEndnoteParagraph;
            body += BuildNoteEndnotes();
            body += SummarySectionEnd;
        }
        if (!SourceIds.empty()) {
            body += SummarySectionTitleRtf(GetGeneralStr("STR_SOURCESPERS"),
                                           !NoteIds.empty() || childrenWritten
                                               ? SummaryTitleRule::TopAndBottom
                                               : SummaryTitleRule::Bottom);
            body += BuildSourceEndnotes();
            body += SummarySectionEnd;
        }
    }
    body += pictureBlock;
    return body;
}

} // namespace kestrin
