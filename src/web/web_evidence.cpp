/*
 * Builds the pages about notes and sources, the links and marks that lead to them, and the two
 * evidence index tables. It follows citations both ways: from a note or source to the records that
 * cite it (CollectEvidenceUses), and from a person to the notes and sources that the person's
 * records cite (PersonCitations). Code that lists links to evidence pages also has those pages
 * written, through WriteEvidencePage, which uses the sets of ids in the WebContext to take each
 * one once a run. EvidenceMark gathers cited ids into a set while a table is built, and
 * BuildEvidenceList later turns that set into links, so the marks have to come first.
 */
#include "web/web_evidence.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "web/template_engine.h"
#include "web/web_assets.h"
#include "web/web_common_tokens.h"
#include "web/web_files.h"
#include "web/web_name_index.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <tuple>
#include <variant>

namespace kestrin {

namespace {

// The fact types whose user's own name stands in the detail.
constexpr int32_t UserDefinedPersonalFact = 39;
// Facts about the people at a union rather than the couple: they do not
// count as the partners' own evidence.
constexpr int32_t CelebrantFact = 1;
constexpr int32_t WitnessFact = 14;

// A repository text longer than this starts on a line of its own.
constexpr size_t HeldByLineLength = 80;

constexpr std::string_view ModuleName = "web_evidence";

std::string GeneralHtml(std::string_view key)
{
    return EscapeHtml(GetGeneralStr(key));
}

std::string PersonHtml(const WebContext& context, RecordId person)
{
    return FormatPersonName(&context.Store.Names, person, MarkupHtml, LinkedNameOptions,
                            &context.Pages);
}

std::string CoupleHtml(const WebContext& context, RecordId family)
{
    return FormatFamilyName(context.Store, family, MarkupHtml, LinkedCoupleOptions, &context.Pages);
}

// The kind text of a fact: its type's label, or the user's own type name.
std::string FactKind(const GenFact& fact)
{
    const bool family = fact.IsFamilyFact();
    // The number that means "user's own type" differs between family and personal facts, so the
    // kind of fact is settled first. A user-defined fact without a type name falls through to the
    // label of its type.
    if (fact.Type == (family ? codes::FamilyUserDefined : UserDefinedPersonalFact)) {
        const std::string userType = fact.GetUserType();
        if (!userType.empty())
            return EscapeHtml(userType);
    }
    return EscapeHtml(family ? FamilyFacts().Label(fact.Type) : PersonalFacts().Label(fact.Type));
}

// Guards against ids whose record is not in the store; the code that lists or marks citations
// drops those instead of linking to a page that would have no record behind it.
bool EvidenceExists(const WebContext& context, RecordId id, bool source)
{
    return source ? context.Store.Sources.Contains(id) : context.Store.Notes.Contains(id);
}

// Where a citing record stands in the walk that lists a note's uses: its
// kind's place, its owner, and its place among that owner's records.
struct WalkPosition
{
    // 0 to 7 in the order of the cases in PositionOf, from the person itself to family
    // attachments; 8 is for a kind that has no place in the list.
    int Rank = 0;
    RecordId Owner = 0;
    // Stays 0 for persons and families, which are their own owners.
    size_t Place = 0;

    friend bool operator<(const WalkPosition& a, const WalkPosition& b)
    {
        // Compares the rank first, then the owner, then the place. So {1, 12, 0} comes before {2,
        // 3, 0} although its owner is higher, and {2, 3, 0} before {2, 3, 1}.
        return std::tie(a.Rank, a.Owner, a.Place) < std::tie(b.Rank, b.Owner, b.Place);
    }
};

// Finds the record by its address, not its contents, so two equal records of one owner still get
// different places. The pointer therefore has to point into this very map. A record that is not
// found gets the number of records its owner has.
template <class Map, class Record> size_t PlaceAmongOwners(const Map& map, const Record* record)
{
    size_t place = 0;
    for (const auto& [key, stored] : map.Range(StoreKey(*record))) {
        if (&stored == record)
            return place;
        ++place;
    }
    return place;
}

// The variant in citation.Record has to hold the pointer type that belongs to citation.Kind;
// std::get throws when they differ. A new citing kind needs a rank here and an entry in UseOf.
WalkPosition PositionOf(const RecordStore& store, const RecordStore::Citation& citation)
{
    switch (citation.Kind) {
    case CitingKind::Person:
        return {0, std::get<GenPerson*>(citation.Record)->ID, 0};
    case CitingKind::Name: {
        const GenName* name = std::get<GenName*>(citation.Record);
        return {1, name->PersonID, PlaceAmongOwners(store.Names, name)};
    }
    case CitingKind::PersonalFact: {
        const GenFact* fact = std::get<GenFact*>(citation.Record);
        return {2, fact->ReferenceID, PlaceAmongOwners(store.PersonalFacts, fact)};
    }
    case CitingKind::Family:
        return {3, std::get<GenFamily*>(citation.Record)->ID, 0};
    case CitingKind::FamilyFact: {
        const GenFact* fact = std::get<GenFact*>(citation.Record);
        return {4, fact->ReferenceID, PlaceAmongOwners(store.FamilyFacts, fact)};
    }
    // Child links are ordered by family and not by child, so the children of one couple stand
    // together.
    case CitingKind::ChildLink: {
        const GenChild* link = std::get<GenChild*>(citation.Record);
        return {5, link->FamilyID, PlaceAmongOwners(store.ChildLinks, link)};
    }
    case CitingKind::PersonalAttachment: {
        const GenAttach* attachment = std::get<GenAttach*>(citation.Record);
        return {6, attachment->ReferenceID,
                PlaceAmongOwners(store.PersonalAttachments, attachment)};
    }
    case CitingKind::FamilyAttachment: {
        const GenAttach* attachment = std::get<GenAttach*>(citation.Record);
        return {7, attachment->ReferenceID, PlaceAmongOwners(store.FamilyAttachments, attachment)};
    }
    case CitingKind::Source:
        break;
    }
    return {8, 0, 0};
}

// One entry of a note's or source's list for the record that cites it.
WebEvidence UseOf(const WebContext& context, const RecordStore::Citation& citation)
{
    // The entry holds the id of the citing record, the label of its kind, and the name that the
    // reader can follow. For facts and attachments the id is their own, while the name is that of
    // the person or couple they belong to.
    switch (citation.Kind) {
    case CitingKind::Person: {
        const GenPerson* person = std::get<GenPerson*>(citation.Record);
        return {person->ID, GeneralHtml("STR_PERSON"), PersonHtml(context, person->ID)};
    }
    case CitingKind::Name: {
        const GenName* name = std::get<GenName*>(citation.Record);
        // Formats the very name record that carries the citation, so an alternative name shows as
        // itself and not as the person's usual name.
        return {name->ID, GeneralHtml("STR_NAME"),
                FormatNameText(*name, MarkupHtml, LinkedNameOptions, &context.Pages)};
    }
    case CitingKind::PersonalFact: {
        const GenFact* fact = std::get<GenFact*>(citation.Record);
        return {fact->ID, FactKind(*fact), PersonHtml(context, fact->ReferenceID)};
    }
    case CitingKind::Family: {
        const GenFamily* family = std::get<GenFamily*>(citation.Record);
        return {family->ID, GeneralHtml("STR_FAMILY"), CoupleHtml(context, family->ID)};
    }
    case CitingKind::FamilyFact: {
        const GenFact* fact = std::get<GenFact*>(citation.Record);
        return {fact->ID, FactKind(*fact), CoupleHtml(context, fact->ReferenceID)};
    }
    case CitingKind::ChildLink: {
        const GenChild* link = std::get<GenChild*>(citation.Record);
        // Shows the child, followed by the "child of" words and the couple. Without a text for the
        // couple the child's name stands alone, so no words are left hanging.
        std::string item = PersonHtml(context, link->PersonID);
        const std::string couple = CoupleHtml(context, link->FamilyID);
        if (!couple.empty()) {
            item += ' ';
            item += MarkupToHtml(GetMsgStr("MSG_CHILDOF_BRKT"), false);
            item += ' ';
            item += couple;
        }
        return {link->ID, EscapeHtml(GetKinStr("REL_C")), item};
    }
    case CitingKind::PersonalAttachment: {
        const GenAttach* attachment = std::get<GenAttach*>(citation.Record);
        return {attachment->ID, GeneralHtml("STR_PERSATTCH"),
                PersonHtml(context, attachment->ReferenceID)};
    }
    case CitingKind::FamilyAttachment: {
        const GenAttach* attachment = std::get<GenAttach*>(citation.Record);
        return {attachment->ID, GeneralHtml("STR_FAMATTCH"),
                CoupleHtml(context, attachment->ReferenceID)};
    }
    case CitingKind::Source:
        break;
    }
    // A source as citing record gives an empty entry; CollectEvidenceUses filters that kind out
    // before it gets here.
    return {};
}

// "<b>Label:</b> value<br>"
void AppendLabelled(std::string& out, std::string_view key, std::string_view value)
{
    // The key is looked up and escaped here, but the value goes in unchanged, so callers have to
    // pass finished HTML.
    out += "<b>";
    out += GeneralHtml(key);
    out += ":</b> ";
    out += value;
    out += "<br>";
}

// A note's or source's detail: one line after its label, or several under it.
// Returns whether the stored text held a line feed.
bool AppendDetail(std::string& out, std::string_view detail)
{
    // The test for a line feed uses the trimmed text, so what TrimRight takes off the end does not
    // turn a one-line detail into a block of several lines.
    const std::string trimmed = TrimRight(detail);
    const bool lines = trimmed.find('\n') != std::string::npos;
    const std::string converted = MarkupToHtml(trimmed, true);
    // This branch ends without a "<br>", unlike AppendLabelled. A caller that adds something after
    // the detail needs the return value to know that a break is missing.
    if (lines) {
        out += "<b>";
        out += GeneralHtml("STR_DETAIL");
        out += ":</b><br>\n";
        out += converted;
    } else if (!converted.empty()) {
        AppendLabelled(out, "STR_DETAIL", converted);
    }
    return lines;
}

// The note's or source's page written through its template.
void WriteEvidencePage(WebContext& context, RecordId id, bool source)
{
    // The id is noted before the page is made, so later calls for it return at once, even when the
    // template was missing or the file could not be written. An id of 0 means that nothing is
    // cited.
    std::set<RecordId>& written = source ? context.CitedSources : context.CitedNotes;
    if (id == 0 || !written.insert(id).second)
        return;
    const WebTemplate kind = source ? WebTemplate::SourcePage : WebTemplate::NotePage;
    const std::string pageTemplate = ChooseTemplate(context.Settings, kind);
    if (pageTemplate.empty())
        return;
    const std::string page = source ? ExpandSourcePage(context, pageTemplate, id)
                                    : ExpandNotePage(context, pageTemplate, id);
    WriteWebFile(context, EvidencePageName(context, id, source), page);
}

// A note or source that one of a person's records cites.
struct PersonCitation
{
    // Already HTML, so it is put into the tables without further escaping.
    std::string Kind;
    RecordId Id = 0;
    bool Source = false;
};

// Lists the citations in a fixed order: the person, the names, the personal facts, the families
// and their facts, the links to parents, then the attachments. A note cited by two records appears
// twice, each time with its own kind. An unknown person gives an empty list.
std::vector<PersonCitation> PersonCitations(const WebContext& context, RecordId personId)
{
    const RecordStore& store = context.Store;
    std::vector<PersonCitation> list;
    const GenPerson* person = store.People.Find(personId);
    if (person == nullptr)
        return list;
    // Takes the note and the source of one record and adds the note first. Ids of 0 and ids
    // without a record are left out, so what callers get can be linked without another check.
    const auto add = [&](const std::string& kind, RecordId note, RecordId source) {
        for (const bool isSource : {false, true}) {
            const RecordId id = isSource ? source : note;
            if (id != 0 && EvidenceExists(context, id, isSource))
                list.push_back({kind, id, isSource});
        }
    };
    add(GeneralHtml("STR_PERSON"), person->NoteID, person->SourceID);
    for (const auto& [owner, name] : store.Names.Range(personId))
        add(GeneralHtml("STR_NAME"), name.NoteID, name.SourceID);
    for (const auto& [owner, fact] : store.PersonalFacts.Range(personId))
        add(FactKind(fact), fact.NoteID, fact.SourceID);
    const std::span<GenFamily* const> families = store.FamiliesOfPartner(personId);
    for (const GenFamily* family : families)
        add(GeneralHtml("STR_FAMILY"), family->NoteID, family->SourceID);
    for (const GenFamily* family : families) {
        for (const auto& [owner, fact] : store.FamilyFacts.Range(family->ID)) {
            if (fact.Type != CelebrantFact && fact.Type != WitnessFact)
                add(FactKind(fact), fact.NoteID, fact.SourceID);
        }
    }
    const std::string child = EscapeHtml(GetKinStr("REL_C"));
    for (const GenChild* link : store.LinksOfChild(personId))
        add(child, link->NoteID, link->SourceID);
    // Attachments add just their source here; the 0 stands in the place of the note and is skipped
    // by add.
    for (const auto& [owner, attachment] : store.PersonalAttachments.Range(personId))
        add(GeneralHtml("STR_PERSATTCH"), 0, attachment.SourceID);
    for (const GenFamily* family : families) {
        for (const auto& [owner, attachment] : store.FamilyAttachments.Range(family->ID))
            add(GeneralHtml("STR_FAMATTCH"), 0, attachment.SourceID);
    }
    return list;
}

// Opens the heading row and its first cell; the two index tables go on with the label and have to
// close both.
constexpr std::string_view KeyRowStart = "<tr valign=\"top\"><td class=\"evid_keyid\">";

} // namespace

std::string EvidencePageName(const WebContext& context, RecordId id, bool source)
{
    // Note 7 and source 7 are different records, so the letter keeps their page names apart.
    return RecordPageName(context.Settings, source ? 'S' : 'N', id);
}

std::string EvidenceLink(const WebContext& context, RecordId id, bool source)
{
    // Only an id of 0 is turned away. Whether the record exists is not checked here, so callers
    // have to know that it does.
    if (id == 0)
        return {};
    return HtmlLink(EvidencePageName(context, id, source),
                    GeneralHtml(source ? "STR_SOURCE" : "STR_NOTE") + "&nbsp;" +
                        std::to_string(id));
}

std::string EvidenceMark(const WebContext& context, RecordId note, RecordId source,
                         WebContext::CitedEvidence& cited)
{
    // The id goes into cited before the check for its record; BuildEvidenceList checks again, so
    // an id without a record does no harm there. With a note and a source the mark is both links
    // with a comma between them, with one of them just that link, and with neither it is empty,
    // without the sup element.
    std::string noteLink;
    std::string sourceLink;
    if (note != 0) {
        cited.Notes.insert(note);
        if (EvidenceExists(context, note, false))
            noteLink = HtmlLink(EvidencePageName(context, note, false),
                                GeneralHtml("STR_NOTEABBREV") + std::to_string(note));
    }
    if (source != 0) {
        cited.Sources.insert(source);
        if (EvidenceExists(context, source, true))
            sourceLink = HtmlLink(EvidencePageName(context, source, true),
                                  GeneralHtml("STR_SOURCEABBREV") + std::to_string(source));
    }
    if (noteLink.empty() && sourceLink.empty())
        return {};
    std::string mark = "<sup>&nbsp;";
    mark += noteLink;
    if (!noteLink.empty() && !sourceLink.empty())
        mark += ',';
    mark += sourceLink;
    mark += "</sup>";
    return mark;
}

std::string BuildEvidenceList(WebContext& context, const WebContext::CitedEvidence& cited,
                              std::string_view albumPage, std::string_view albumKey)
{
    std::string list;
    // Empty until the first link is written, so the list neither starts nor ends with a comma. The
    // album link below uses it too and gets a comma only when evidence stands before it.
    std::string_view separator;
    for (const bool source : {false, true}) {
        const std::string abbreviation =
            GeneralHtml(source ? "STR_SOURCEABBREV" : "STR_NOTEABBREV");
        // The ids come from a set, so they are in rising order and without repeats. Notes {3, 8}
        // and source {2} give the links note 3, note 8, source 2.
        for (const RecordId id : source ? cited.Sources : cited.Notes) {
            if (!EvidenceExists(context, id, source))
                continue;
            list += separator;
            list +=
                HtmlLink(EvidencePageName(context, id, source), abbreviation + std::to_string(id));
            separator = ", ";
            WriteEvidencePage(context, id, source);
        }
    }
    // With the error code, exists does not throw for a file system error; it returns false and the
    // album link is left out. The album's page has to be in the output folder already, so album
    // pages need writing before the pages that should link to them.
    std::error_code error;
    if (!albumPage.empty() &&
        std::filesystem::exists(context.OutputFolder / std::string(albumPage), error)) {
        // The order matters: upper case first, because it would spoil entities such as "&amp;",
        // and the hard blanks last, because escaping would turn their "&" into text.
        std::string words = EscapeHtml(ToUpperText(GetGeneralStr(albumKey)));
        ReplaceIgnoringCase(words, " ", "&nbsp;");
        list += separator;
        list += "&#10063;&nbsp;";
        list += HtmlLink(albumPage, words);
    }
    return list;
}

EvidenceUseList CollectEvidenceUses(const WebContext& context, RecordId id, int kind)
{
    const RecordStore& store = context.Store;
    // A kind other than EvidenceOfSource is treated as a note.
    std::vector<RecordStore::Citation> citations =
        kind == EvidenceOfSource ? store.SourceCitations(id) : store.NoteCitations(id);
    // Sorts positions with indexes and formats the entries afterwards, so no texts are moved
    // about. The index also breaks ties. A note cited by person 9 directly and by a name of person
    // 4 lists person 9 first, since {0, 9, 0} is below {1, 4, 0}.
    std::vector<std::pair<WalkPosition, size_t>> order;
    order.reserve(citations.size());
    for (size_t i = 0; i < citations.size(); ++i) {
        const WalkPosition position = PositionOf(store, citations[i]);
        // A repository is cited by sources, which do not use the note or source.
        if (citations[i].Kind != CitingKind::Source)
            order.emplace_back(position, i);
    }
    std::sort(order.begin(), order.end());
    EvidenceUseList list;
    list.reserve(order.size());
    for (const auto& [position, index] : order)
        list.push_back(UseOf(context, citations[index]));
    return list;
}

EvidenceUseList CollectPersonEvidence(const WebContext& context, RecordId personId)
{
    EvidenceUseList list;
    // The entries carry 0 as their id because they stand for a citation and not for one citing
    // record. The link is safe to make from the id alone, as PersonCitations has dropped ids
    // without a record.
    for (const PersonCitation& citation : PersonCitations(context, personId))
        list.push_back({0, citation.Kind, EvidenceLink(context, citation.Id, citation.Source)});
    return list;
}

std::string BuildEvidenceUseTable(const EvidenceUseList& list)
{
    // An empty list gives no table, so no heading stands over nothing. Kind and Item are inserted
    // as they are and have to be HTML.
    if (list.empty())
        return {};
    std::string table = "<table border=\"0\" cellspacing=\"0\">"
                        "<tr valign=\"top\"><td class=\"evid_keyitm\">";
    table += GeneralHtml("STR_ITEM");
    table += "</td><td class=\"evid_keyref\">";
    table += GeneralHtml("STR_REFERENCE");
    table += "</td></tr>\n";
    for (const WebEvidence& entry : list) {
        table += "<tr valign=\"top\"><td class=\"evid_item\" nowrap>";
        table += entry.Kind;
        table += "</td><td class=\"evid_ref\">";
        table += entry.Item;
        table += "</td></tr>\n";
    }
    table += "</table>\n";
    return table;
}

bool ComparePersonsByName(std::string_view a, std::string_view b)
{
    return NameSortLess(a, b);
}

// Lists the notes and then the sources, in the order of the store, with the records that cite
// them. Besides returning the table it writes the page of each record listed.
std::string ExpandEvidence1Token(WebContext& context)
{
    const RecordStore& store = context.Store;
    if (store.Notes.empty() && store.Sources.empty())
        return {};
    std::string table = "<table border=\"0\" cellspacing=\"0\">";
    table += KeyRowStart;
    table += GeneralHtml("STR_EVIDENCE");
    table += "</td><td class=\"evid_keyitm\">";
    table += GeneralHtml("STR_ITEM");
    table += "</td><td class=\"evid_keyref\">";
    table += GeneralHtml("STR_REFERENCE");
    table += "</td></tr>\n";
    const auto addRows = [&](RecordId id, bool source) {
        EvidenceUseList uses;
        // When memory runs out for one record, the user is told, that record is left out and the
        // table goes on with the next. Nothing has been added to the table at this point, so no
        // half-written row remains.
        try {
            uses = CollectEvidenceUses(context, id, source ? EvidenceOfSource : EvidenceOfNote);
        } catch (const std::bad_alloc&) {
            context.Messages.ShowMessageBox(ModuleErrorText(ModuleName, source ? 11 : 9, 1),
                                            MkError);
            return;
        }
        // A note or source that nothing cites gets no row, and this index does not write its page.
        if (uses.empty())
            return;
        const std::string link =
            HtmlLink(EvidencePageName(context, id, source),
                     GeneralHtml(source ? "STR_SOURCE" : "STR_NOTE") + " " + std::to_string(id));
        for (size_t i = 0; i < uses.size(); ++i) {
            table += "<tr valign=\"top\">";
            // The cell with the link belongs to the first row and spans the others. With three
            // uses it has a rowspan of 3, and rows two and three hold two cells each; a different
            // count would shift the columns.
            if (i == 0) {
                table += "<td class=\"evid_id\" nowrap rowspan=\"";
                table += std::to_string(uses.size());
                table += "\">";
                table += link;
                table += "</td>";
            }
            table += "<td class=\"evid_item\" nowrap>";
            table += uses[i].Kind;
            table += "</td><td class=\"evid_ref\">";
            table += uses[i].Item;
            table += "</td></tr>\n";
        }
        // The index links the page: it has to exist.
        WriteEvidencePage(context, id, source);
    };
    for (const auto& [id, note] : store.Notes)
        addRows(id, false);
    for (const auto& [id, source] : store.Sources)
        addRows(id, true);
    table += "</table>\n";
    return table;
}

// Lists the people by name with the evidence their records cite. As in the other index, the linked
// pages are written while the table is built.
std::string ExpandEvidence2Token(WebContext& context)
{
    const RecordStore& store = context.Store;
    if (store.Notes.empty() && store.Sources.empty())
        return {};
    std::vector<std::pair<std::string, RecordId>> people;
    // Sorting needs the complete list of names, so running out of memory here gives up the whole
    // table, while a failure in the loop below costs one person's row.
    try {
        people.reserve(store.People.size());
        // This name follows the user's display settings and serves for sorting alone; the row
        // shows the linked name from PersonHtml.
        for (const auto& [id, person] : store.People)
            people.emplace_back(GetPersonName(&store.Names, id, context.Display), id);
    } catch (const std::bad_alloc&) {
        context.Messages.ShowMessageBox(ModuleErrorText(ModuleName, 2, 2), MkError);
        return {};
    }
    // Stable, so people whose names compare equal keep the order they have in the store and the
    // page comes out the same each time.
    std::stable_sort(people.begin(), people.end(), [](const auto& a, const auto& b) {
        return ComparePersonsByName(a.first, b.first);
    });
    std::string table = "<table border=\"0\" cellspacing=\"0\">";
    table += KeyRowStart;
    table += GeneralHtml("STR_PERSON");
    table += "</td><td class=\"evid_keyref\">";
    table += GeneralHtml("STR_EVIDENCE");
    table += "</td></tr>\n";
    std::vector<PersonCitation> evidence;
    for (const auto& [name, id] : people) {
        try {
            // A person without evidence is skipped before the row is opened, and so is one whose
            // list could not be made.
            evidence = PersonCitations(context, id);
        } catch (const std::bad_alloc&) {
            context.Messages.ShowMessageBox(ModuleErrorText(ModuleName, 12, 1), MkError);
            continue;
        }
        if (evidence.empty())
            continue;
        table += "<tr valign=\"top\"><td class=\"evid_item\">";
        table += PersonHtml(context, id);
        table += "</td><td class=\"evid_ref\">";
        // Writes kind, colon and link for each citation, with commas between. A source cited by
        // the person and by one fact is linked twice, but WriteEvidencePage writes its page once.
        for (size_t i = 0; i < evidence.size(); ++i) {
            if (i > 0)
                table += ", ";
            table += evidence[i].Kind;
            table += ":&nbsp;";
            table += EvidenceLink(context, evidence[i].Id, evidence[i].Source);
            // The index links the page: it has to exist.
            WriteEvidencePage(context, evidence[i].Id, evidence[i].Source);
        }
        table += "</td></tr>\n";
    }
    table += "</table>\n";
    return table;
}

std::string ExpandNoteDataToken(const WebContext& context, RecordId id)
{
    const GenNote* note = context.Store.Notes.Find(id);
    if (note == nullptr)
        return {};
    std::string out;
    // The date line is left out when the date formats to nothing. The detail's return value is not
    // needed, because nothing follows it on a note.
    if (const std::string date = FormatDateText(note->Date, MarkupHtml); !date.empty())
        AppendLabelled(out, "STR_DATE", date);
    AppendDetail(out, note->Detail);
    return out;
}

std::string ExpandSourceDataToken(const WebContext& context, RecordId id)
{
    const GenSource* source = context.Store.Sources.Find(id);
    if (source == nullptr)
        return {};
    std::string repository;
    // A holder id of 0 means no repository. An id that is not found leaves the text empty as well,
    // and the line about the holder is then omitted.
    if (source->HolderID != 0) {
        if (const GenHolder* holder = context.Store.Repositories.Find(source->HolderID))
            repository = FormatHolderText(*holder, MarkupHtml);
    }
    std::string out;
    // The order of this array is the order of the lines on the page; parts without text are
    // skipped.
    const std::pair<std::string_view, std::string> parts[] = {
        {"STR_SOURCE_TITLE", MarkupToHtml(source->SourceTitle, true)},
        {"STR_AUTHOR", MarkupToHtml(source->SourceAuthor, true)},
        {"STR_SOURCE_LOCN", MarkupToHtml(source->SourceLocation, true)},
        {"STR_DATE", FormatDateText(source->Date, MarkupHtml)},
    };
    for (const auto& [key, value] : parts) {
        if (!value.empty())
            AppendLabelled(out, key, value);
    }
    const bool lines = AppendDetail(out, source->Detail);
    if (!repository.empty()) {
        // Measured on the finished HTML, so tags and entities count towards the length. A text of
        // 80 bytes stays beside its label, one of 81 moves below it.
        if (repository.size() > HeldByLineLength)
            repository.insert(0, "<br>\n");
        // A detail of several lines ends without a break, so one is added here to keep the label
        // off its last line. A one-line detail already brought its own.
        if (lines)
            out += "<br>\n";
        AppendLabelled(out, "STR_HELDBY", repository);
    }
    return out;
}

void WriteNotePage(WebContext& context, RecordId note)
{
    // Goes through the same once-a-run check as the index tables, so it may be called for a note
    // again and again; 0 is ignored.
    WriteEvidencePage(context, note, false);
}

void WriteSourcePage(WebContext& context, RecordId source)
{
    WriteEvidencePage(context, source, true);
}

void InstallEvidenceTokens(WebTokenHandlers& handlers)
{
    using T = WebToken;
    handlers.Set(T::EVIDENCE1, [](WebContext& context, uint32_t, int32_t) {
        return ExpandEvidence1Token(context);
    });
    handlers.Set(T::EVIDENCE2, [](WebContext& context, uint32_t, int32_t) {
        return ExpandEvidence2Token(context);
    });
    handlers.Set(T::NOTEDATA, [](WebContext& context, uint32_t id, int32_t) {
        return ExpandNoteDataToken(context, id);
    });
    handlers.Set(T::SRCEDATA, [](WebContext& context, uint32_t id, int32_t) {
        return ExpandSourceDataToken(context, id);
    });
    // Registers NOTEFOR and SRCEFOR with the same code. The flag is captured by value because the
    // handlers are run after this loop has ended.
    for (const bool source : {false, true}) {
        handlers.Set(source ? T::SRCEFOR : T::NOTEFOR, [source](WebContext& context, uint32_t id,
                                                                int32_t) {
            // Out of memory costs the page its list of uses: the user is told, and the token
            // becomes empty instead of the exception leaving the handler.
            try {
                return BuildEvidenceUseTable(
                    CollectEvidenceUses(context, id, source ? EvidenceOfSource : EvidenceOfNote));
            } catch (const std::bad_alloc&) {
                context.Messages.ShowMessageBox(ModuleErrorText(ModuleName, 1, 2), MkError);
                return std::string();
            }
        });
    }
    handlers.Set(T::SIMPLEID, [](WebContext&, uint32_t id, int32_t) { return std::to_string(id); });
}

} // namespace kestrin
