/*
 * Turns a family record into the RTF body of its sheet, and wraps one or more such bodies in a
 * document. SheetWriter settles the partners' order first, then appends their summaries, the
 * union, the children and the evidence to one string. Notes and sources gather in the
 * SummarySections object as the earlier parts are built, so the evidence part has to come after
 * them. A run over several families shares that object, and WriteSheet empties it before each
 * body. The row helpers take RTF, so plain text is escaped by whoever calls them.
 */
#include "reports/person/family_group_sheet.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/progress.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "reports/person/person_report_parts.h"
#include "reports/person/summary_sections.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Both tables put the date column's edge at 3440 and the last edge at 9630, which is also the
// right tab of the title band, so union rows and child rows line up. The child table keeps an
// empty strip of 400 on the left.
constexpr SummaryColumn UnionColumns[] = {{1810}, {3440, true, true}, {9630}};
constexpr SummaryColumn ChildColumns[] = {{400}, {1900}, {3440, true, true}, {9630}};

// A message filled with arguments that are RTF already: the message's own
// words are escaped and checked against the English text, never used as
// they stand.
template <class... A> std::string FormatRtfMsg(std::string_view key, const A&... rtfArguments)
{
    const std::string* current = nullptr;
    const std::string* english = nullptr;
    // Both texts are needed, the current one to fill and the English one to check it against. If
    // the key is not found, the marker text is returned in place of the message.
    if (!FindTextStrs(TextTable::Msg, key, current, english))
        return std::string(MissingTextMarker);
    // The arguments go in unescaped, so a caller must pass names through TextToRtf or a formatter
    // that gives RTF.
    return FormatChecked(TextToRtf(*current), TextToRtf(*english), rtfArguments...);
}

// The title band of the sheet's Union, Children and Evidence parts.
std::string TitleBand(std::string_view title, std::string_view marker)
{
    // The title is plain text and is escaped here, while the marker goes in as it stands and must
    // be RTF already. The closing \pard\plain drops the borders and shading, which would otherwise
    // run on into the next paragraph.
    return "\\pard\\plain\\fs32\\cbpat7\\cb7\\tqr\\tx9630\\brdrt\\brdrs\\brdrw15\\brdrb\\brdrs"
           "\\brdrw15\\cf6\\fi58{\\b {" +
           TextToRtf(title) + "}\\b0 " + std::string(marker) + "}\\tab\\par \\pard\\plain\\fs18\n";
}

std::string UnionRow(std::string_view label, std::string_view marker, std::string date,
                     std::string text)
{
    // Bold ends before the marker, so only the label is bold.
    const std::string cells[] = {"\\b " + std::string(label) + "\\b0" + std::string(marker),
                                 std::move(date), std::move(text)};
    return SummaryDataRowRtf(UnionColumns, cells);
}

std::string ChildRow(std::string_view label, std::string date, std::string text)
{
    // The empty first cell makes the indent that sets a child's rows in from the left edge.
    const std::string cells[] = {
        {}, "\\b " + std::string(label) + "\\b0", std::move(date), std::move(text)};
    return SummaryDataRowRtf(ChildColumns, cells);
}

// The first character of a text (a whole UTF-8 sequence), escaped.
std::string FirstCharacter(std::string_view text)
{
    // An empty text gives a question mark, so the child header still has something in its first
    // position.
    if (text.empty())
        return "?";
    size_t end = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence. For "é", stored as C3 A9, end moves
    // from 1 to 2 and both bytes are kept; cutting after the first would leave a broken character.
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return TextToRtf(text.substr(0, end));
}

// Writes one sheet. Body sets first_ and second_ before it calls the other methods, and these rely
// on them for the order of ages and parents. The object holds references only, so the sections
// must outlive it.
class SheetWriter
{
  public:
    explicit SheetWriter(SummarySections& sections)
        : sections_(sections), store_(sections.Store()), settings_(sections.Settings()),
          nameOptions_(6 | sections.IndexOption())
    {
    }

    std::string Body(RecordId familyId);

  private:
    std::string UnionFactsTable(const GenFamily& family);
    std::string AgesRows(const GenFamily& family);
    std::string ChildBlock(const GenChild& link);
    std::string ChildFactsTable(RecordId personId);
    std::string ChildUnionRows(RecordId personId);
    std::string PreferredName(RecordId personId) const
    {
        const GenName* name = GetPreferredName(store_.Names, personId);
        return name != nullptr ? FormatNameText(*name, MarkupRtf, nameOptions_) : std::string();
    }

    SummarySections& sections_;
    const RecordStore& store_;
    const ReportSettings& settings_;
    uint16_t nameOptions_;
    // The partners in the order of the sheet, which can differ from PrimeID and PartnerID in the
    // record. Zero means that the partner is undefined.
    RecordId first_ = 0;
    RecordId second_ = 0;
};

// The order of the steps matters, because the summaries, the union table and the child blocks fill
// the evidence sets that the last part prints. An unknown family gives an empty body.
std::string SheetWriter::Body(RecordId familyId)
{
    const GenFamily* family = store_.Families.Find(familyId);
    if (family == nullptr)
        return {};
    const auto sexOf = [this](RecordId id) {
        const GenPerson* person = store_.People.Find(id);
        return person != nullptr ? person->BirthSex : uint8_t{0};
    };
    first_ = family->PrimeID;
    second_ = family->PartnerID;
    // The partners change places when the first has code 2 or the second has code 1. So 2 and 1
    // become 1 and 2, while 1 and 2 or 1 and 0 stay. Two partners with the same code, 1 and 1 or 2
    // and 2, also change places.
    if (sexOf(first_) == 2 || sexOf(second_) == 1)
        std::swap(first_, second_);

    std::string body;
    for (const RecordId partner : {first_, second_}) {
        if (partner != 0)
            body += sections_.BuildPersonSummaryBody(partner, familyId, false) + "\\par ";
    }
    const bool personalEvidence = settings_.Option(RptPersonalEvidenceInFgs);
    std::string reference;
    // Without personal evidence, the notes and sources collected by the two summaries are not
    // printed here; a reference message takes their place if there were any. The test must come
    // before ClearEvidence, which empties the sets it looks at. From here on the sets collect only
    // what the union, the children and the pictures add.
    if (!personalEvidence) {
        if (!sections_.NoteIds.empty() || !sections_.SourceIds.empty())
            reference = GetMsgStr("MSG_REFER2PSUM");
        sections_.ClearEvidence();
    }

    body += TitleBand(GetGeneralStr("STR_UNION"),
                      sections_.RaisedMarker(family->NoteID, family->SourceID));
    body += SummarySectionTitleRtf(GetGeneralStr("STR_FACT_PLURAL"), SummaryTitleRule::None);
    body += UnionFactsTable(*family);
    body += AgesRows(*family);
    body += "\\pard\\plain\\fs20\n\\par ";

    body += TitleBand(GetKinStr("REL_C_PLURAL"), {});
    const std::vector<const GenChild*> children =
        FamilyChildLinks(store_, familyId, settings_.Option(RptStoredChildOrder));
    // A family without children still gets its band, with a message under it.
    if (children.empty())
        body += "\\pard\\plain\\fs18\n" + TextToRtf(GetMsgStr("MSG_NOKIDS")) + "\\par ";
    for (const GenChild* link : children)
        body += ChildBlock(*link);
    body += "\\pard\\plain\\fs20\n\\par ";

    // Looks at the sets at the moment of the call, so the answer can change between the uses
    // below.
    const auto evidenceEmpty = [this] {
        return sections_.NoteIds.empty() && sections_.SourceIds.empty();
    };
    // Sources that the pictures add do not change the picture title's rule.
    const SummaryTitleRule pictureRule = evidenceEmpty() && reference.empty()
                                             ? SummaryTitleRule::Bottom
                                             : SummaryTitleRule::TopAndBottom;
    const GenAttach* pictures[] = {sections_.TaggedPicture(store_.PersonalAttachments, first_),
                                   sections_.TaggedPicture(store_.PersonalAttachments, second_),
                                   sections_.TaggedPicture(store_.FamilyAttachments, familyId)};
    // The block is built here but appended last. Building it may add sources and sets
    // PictureCount, and both must be known before the evidence band and the source list are
    // written.
    const std::string pictureBlock = sections_.BuildPictureBlock(pictures, pictureRule);

    // A reference message alone does not bring up the band.
    if (!evidenceEmpty() || sections_.PictureCount > 0)
        body += TitleBand(GetGeneralStr("STR_EVIDENCE"), {});
    if (!sections_.NoteIds.empty()) {
        body += SummarySectionTitleRtf(
            GetGeneralStr(personalEvidence ? "STR_NOTE_PLURAL" : "STR_NOTESFAM"),
            SummaryTitleRule::Bottom);
        body += SummaryEndnoteParagraph;
        body += sections_.BuildNoteEndnotes();
        body += SummarySectionEnd;
    }
    if (!sections_.SourceIds.empty()) {
        // The title needs a rule above it only when the notes come before it; as the first section
        // it has the band directly above.
        body += SummarySectionTitleRtf(
            GetGeneralStr(personalEvidence ? "STR_SOURCE_PLURAL" : "STR_SOURCESFAM"),
            sections_.NoteIds.empty() ? SummaryTitleRule::Bottom : SummaryTitleRule::TopAndBottom);
        body += sections_.BuildSourceEndnotes();
        body += SummarySectionEnd;
    }
    if (!reference.empty()) {
        // Put together piece by piece: no looked-up text is used as a format.
        if (!evidenceEmpty())
            body += "\\par ";
        body += "\\pard\\plain\\fs18\n\\b " + GeneralRtf("STR_NOTE") + ":\\b0  " +
                TextToRtf(reference) + "\\par \\pard\\plain\\fs20\n";
    }
    if (sections_.PictureCount > 0)
        body += pictureBlock;
    return body;
}

// Merges the stored facts with up to three facts made here, then prints them in the order of
// SheetUnionFactOrder. A stored fact whose type is not in that list gets no row.
std::string SheetWriter::UnionFactsTable(const GenFamily& family)
{
    std::vector<const GenFact*> facts;
    bool hasUnion = false;
    for (const auto& [owner, fact] : store_.FamilyFacts.Range(family.ID)) {
        facts.push_back(&fact);
        hasUnion =
            hasUnion || fact.Type == codes::FamilyMarriage || fact.Type == codes::FamilyUnion;
    }
    std::vector<GenFact> own;
    own.reserve(3);
    const auto addOwn = [&](int32_t type) {
        GenFact fact;
        fact.Type = type;
        fact.ReferenceID = family.ID;
        fact.Flags = GenFact::FamilyFactFlag;
        own.push_back(std::move(fact));
    };
    // A family with neither a marriage nor a union fact gets a blank union fact to stand for it.
    if (!hasUnion)
        addOwn(codes::FamilyUnion);
    if (family.PrimeID == 0 || family.PartnerID == 0)
        addOwn(SheetUndefinedPartnerType);
    if (!family.UserID.empty())
        addOwn(SheetUserIdType);
    // The pointers are taken only after the last addOwn, since a push_back that grows the vector
    // would move the facts and leave earlier pointers dangling.
    for (const GenFact& fact : own)
        facts.push_back(&fact);

    std::string table;
    for (const int32_t type : SheetUnionFactOrder) {
        for (const GenFact* fact : FactsOfType(facts, type)) {
            // The heading row is made together with the first data row, so a table without rows
            // stays an empty string.
            if (table.empty()) {
                const std::string titles[] = {GeneralRtf("STR_FACT_UNION"), GeneralRtf("STR_DATE"),
                                              PlaceDetailTitleRtf()};
                table = SummaryKeyRowRtf("Summary Facts Table", UnionColumns, titles, true);
            }
            // Compares addresses, not types. A stored fact that happened to carry one of the two
            // special codes would be printed like any other fact.
            const bool isOwn = std::any_of(own.begin(), own.end(),
                                           [fact](const GenFact& o) { return &o == fact; });
            if (isOwn && type == SheetUndefinedPartnerType) {
                table += UnionRow(GeneralRtf("STR_PARTNER"), {}, {}, GeneralRtf("STR_UNDEFINED"));
            } else if (isOwn && type == SheetUserIdType) {
                table += UnionRow(GeneralRtf("STR_USERID"), {}, {}, TextToRtf(family.UserID));
            } else {
                table +=
                    UnionRow(SummarySections::FactLabel(*fact),
                             sections_.InlineMarker(fact->NoteID, fact->SourceID),
                             TextToRtf(fact->Date.GetText()), SummarySections::FactDetail(*fact));
            }
        }
    }
    return table;
}

// Returns no rows when FormatMarriageAges reports failure. Otherwise it gives a row with both ages
// and, if known, one with the years together.
std::string SheetWriter::AgesRows(const GenFamily& family)
{
    std::string firstAge;
    std::string secondAge;
    std::string together;
    if (!FormatMarriageAges(store_, firstAge, secondAge, together, family.ID))
        return {};
    // The ages follow the partners' order on the sheet.
    if (first_ != family.PrimeID)
        std::swap(firstAge, secondAge);
    std::string value;
    if (firstAge.empty() && secondAge.empty()) {
        value = GeneralRtf("STR_UNKNOWN");
    } else {
        const uint16_t options = name_options::Familiar | sections_.IndexOption();
        // With ages "24" and empty, partners A and B give "A: 24; B: ---". The dashes appear only
        // when the other age is known, since two empty ages were handled above.
        for (const auto& [id, age] : {std::pair{first_, firstAge}, std::pair{second_, secondAge}}) {
            const std::string name = FormatPersonName(&store_.Names, id, MarkupRtf, options);
            // An undefined partner has no name to print, and skipping it before the separator
            // avoids a stray semicolon.
            if (name.empty())
                continue;
            if (!value.empty())
                value += "; ";
            value += name + ": " + (age.empty() ? std::string("---") : TextToRtf(age));
        }
    }
    std::string rows = UnionRow(GeneralRtf("STR_AGE_OPTPLURAL"), {}, {}, value);
    if (!together.empty())
        rows += UnionRow(GeneralRtf("STR_YRSTOGETHER"), {}, {}, TextToRtf(together));
    return rows;
}

// Writes a child's header line, vital facts, unions and, where needed, the relationship to both
// parents. If the link names a person who is not in the store, the id becomes 0, so the header has
// no name and the two table methods return nothing.
std::string SheetWriter::ChildBlock(const GenChild& link)
{
    const GenPerson* child = store_.People.Find(link.PersonID);
    const uint8_t sex = child != nullptr ? child->BirthSex : 0;
    const std::string_view key = BirthSexAbbreviationKey(sex);
    const std::string letter = key.empty() ? "?" : FirstCharacter(GetGeneralStr(key));
    const RecordId childId = child != nullptr ? child->ID : 0;
    std::string block = "\\pard\\plain\\fs20\n{\\*\\nevracomment Child Header}\n"
                        "\\tql\\tx400\\tqr\\tx9580\\ltrpar\\fs20\\fi28\\cbpat4\\cb4{" +
                        letter + "}\\tab {\\b {" +
                        (child != nullptr ? PreferredName(childId) : "") + "}\\b0 " +
                        sections_.InlineMarker(link.NoteID, link.SourceID) + "}\\tab {" +
                        GeneralRtf("STR_PIDABBREV") + ": " + std::to_string(childId) + "}\\par\n";
    block += "\\pard\\plain\\fs18\n";
    block += ChildFactsTable(childId);
    block += ChildUnionRows(childId);

    // Both strings are RTF already, as FormatRtfMsg requires.
    struct Parent
    {
        std::string Name;
        std::string Relation;
    };
    bool needsRows = false;
    std::vector<Parent> parents;
    for (const RecordId partner : {first_, second_}) {
        Parent parent;
        parent.Name = PreferredName(partner);
        if (parent.Name.empty())
            parent.Name = TextToRtf(GetMsgStr(parents.empty() ? "MSG_PARENT1" : "MSG_PARENT2"));
        // The relation is found by parent id and not by position, because Body may have swapped
        // the partners. The test for 0 stops an undefined partner from matching a slot whose
        // ParentID is 0.
        const ParentRelation* slot = nullptr;
        if (partner != 0 && link.Parent1Relation.ParentID == partner)
            slot = &link.Parent1Relation;
        else if (partner != 0 && link.Parent2Relation.ParentID == partner)
            slot = &link.Parent2Relation;
        if (slot != nullptr) {
            parent.Relation = TextToRtf(Relations().Label(slot->Type));
            // One relation that is not biological is enough to bring up the rows of both parents.
            // A partner without a matching slot does not: biological plus unknown gives no rows,
            // but adoptive plus unknown gives two.
            needsRows = needsRows || slot->Type != codes::RelationBiological;
        } else {
            parent.Relation = GeneralRtf("STR_UNKNOWN");
        }
        parents.push_back(std::move(parent));
    }
    if (needsRows) {
        for (const Parent& parent : parents)
            block += ChildRow(TextToRtf(GetKinStr("REL_RELATIONSHIP")), {},
                              FormatRtfMsg("MSG_KID_RELN", parent.Name, parent.Relation));
    }
    return block;
}

std::string SheetWriter::ChildFactsTable(RecordId personId)
{
    // Without this test, a child missing from the store would get blank birth and death rows.
    if (!store_.People.Contains(personId))
        return {};
    // Only these fact types reach the table. The codes for birth and death must stay among them,
    // or a stored birth would be dropped here and a blank one shown in its place.
    static constexpr int32_t VitalTypes[] = {5, 11, 1, 17, 7, 16};
    std::vector<const GenFact*> facts;
    bool hasBirth = false;
    bool hasDeath = false;
    for (const auto& [owner, fact] : store_.PersonalFacts.Range(personId)) {
        if (std::find(std::begin(VitalTypes), std::end(VitalTypes), fact.Type) ==
            std::end(VitalTypes))
            continue;
        facts.push_back(&fact);
        hasBirth = hasBirth || fact.Type == codes::PersonalBirth;
        hasDeath = hasDeath || fact.Type == codes::PersonalDeath;
    }
    // The blank facts give the child a birth and a death row even when nothing is recorded. They
    // are declared at function level because facts keeps pointers to them until the table is done.
    GenFact blankBirth;
    blankBirth.Type = codes::PersonalBirth;
    GenFact blankDeath;
    blankDeath.Type = codes::PersonalDeath;
    if (!hasBirth)
        facts.push_back(&blankBirth);
    if (!hasDeath)
        facts.push_back(&blankDeath);

    std::string table;
    for (const int32_t type : SummaryVitalFactOrder) {
        for (const GenFact* fact : FactsOfType(facts, type)) {
            if (table.empty()) {
                const std::string titles[] = {
                    {}, GeneralRtf("STR_KIDFACT"), GeneralRtf("STR_DATE"), PlaceDetailTitleRtf()};
                table = SummaryKeyRowRtf("Child Facts Table", ChildColumns, titles, true);
            }
            // No marker is asked for here, so the notes and sources of a child's own facts do not
            // enter the evidence through this table.
            table += ChildRow(SummarySections::FactLabel(*fact), TextToRtf(fact->Date.GetText()),
                              SummarySections::PlaceAndDetail(fact->Place, fact->Detail));
        }
    }
    return table;
}

// Gives two rows for each union, the event and then the partner. They have no heading of their own
// and use the child table's columns, so they continue the facts above them.
std::string SheetWriter::ChildUnionRows(RecordId personId)
{
    if (personId == 0)
        return {};
    const bool withIds = settings_.Option(RptIncludeIds);
    uint16_t partnerOptions = nameOptions_;
    if (withIds)
        partnerOptions |= name_options::PersonId;
    std::string rows;
    for (const GenFamily* family : PartnerFamiliesByUnionDate(store_, personId)) {
        // The other side of the couple, whichever side the child is on. In a family of 7 and 12,
        // child 12 gets partner 7; a result of 0 means that no partner is defined.
        const RecordId partner = family->PrimeID == personId ? family->PartnerID : family->PrimeID;
        const std::string partnerText =
            partner == 0 ? GeneralRtf("STR_NDEFPARTNR")
                         : FormatPersonName(&store_.Names, partner, MarkupRtf, partnerOptions);
        std::string idText;
        if (withIds) {
            idText = " ";
            // The first argument is the RTF code for a space that does not break. It keeps that
            // meaning because FormatRtfMsg does not escape its arguments.
            idText += FormatRtfMsg("MSG_PSUMFID", std::string_view("\\~"), family->ID);
        }
        const GenFact* unionFact = nullptr;
        for (const auto& [owner, fact] : store_.FamilyFacts.Range(family->ID)) {
            if (fact.Type == codes::FamilyMarriage || fact.Type == codes::FamilyUnion) {
                unionFact = &fact;
                // The first marriage or union fact in stored order stands for the family, and
                // later ones are not shown.
                break;
            }
        }
        if (unionFact != nullptr) {
            rows += ChildRow(TextToRtf(FamilyFacts().Label(unionFact->Type)),
                             TextToRtf(unionFact->Date.GetText()),
                             SummarySections::PlaceAndDetail(unionFact->Place, unionFact->Detail) +
                                 idText);
        } else {
            rows += ChildRow(TextToRtf(FamilyFacts().Label(codes::FamilyUnion)), {},
                             "\\i " + TextToRtf(GetMsgStr("MSG_NODETAILS")) + "\\i0 " + idText);
        }
        rows += ChildRow(GeneralRtf("STR_PARTNER"), {}, partnerText);
    }
    return rows;
}

void WriteSheet(RtfWriter& writer, SummarySections& sections, std::string_view subTitle,
                RecordId familyId)
{
    // Body counts on empty sets. Without this call, the evidence of one sheet would carry over
    // into the next.
    sections.ClearEvidence();
    writer.Title(GetMsgStr("MSG_FGS_BASIC") + " " + std::to_string(familyId));
    writer.SubTitle(subTitle);
    writer.Raw(BuildFamilyGroupSheetBody(sections, familyId));
}

} // namespace

std::string BuildFamilyGroupSheetBody(SummarySections& sections, RecordId familyId)
{
    return SheetWriter(sections).Body(familyId);
}

ReportDocument BuildFamilyGroupSheetReport(ReportContext& context, RecordId familyId)
{
    SummarySections sections(context.Store, context.Settings, context.DatabaseFolder);
    RtfWriter writer = OpenPortraitDocument(context);
    WriteSheet(writer, sections, context.SubTitle, familyId);
    context.FinishDocument(writer, false);
    return ReportDocument(writer.Take());
}

ReportDocument BuildFamilyGroupSheets(ReportContext& context, const std::vector<RecordId>& families,
                                      bool pageNumbers)
{
    WaitCursorGuard cursor(context.Cursor);
    SummarySections sections(context.Store, context.Settings, context.DatabaseFolder);
    RtfWriter writer = OpenPortraitDocument(context);
    ReportLoop loop(context.Progress, families.size(), FamilyGroupSheetsProgressThreshold,
                    "MSG_NMBRFGS", "MSG_PRGRSFGS");
    // Stops as soon as Next returns false, which leaves the sheets written so far in place. The
    // document is then still finished below, with the abort passed on to both the footer call and
    // the result.
    for (size_t i = 0; i < families.size(); ++i) {
        if (!loop.Next())
            break;
        WriteSheet(writer, sections, context.SubTitle, families[i]);
        // A run stopped by Abort keeps the break after its last sheet.
        if (i + 1 < families.size())
            writer.Raw("\\par \\page \n");
    }
    context.FinishDocument(writer, loop.Aborted(),
                           pageNumbers ? RtfFooterKind::WithPageNumber
                                       : RtfFooterKind::WithoutPageNumber);
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin
