/*
 * Builds the rows and captions that show where a note, source, repository or place text is used.
 * For notes and sources, FillEvidenceRows takes the store's citations, SortByKind splits them into
 * typed lists, and AppendCitingRows writes the groups in a fixed order. Repository and place lists
 * skip that path and make their rows directly. FactRow is shared by the citation and place lists,
 * so a fact reads the same in both. SetCaptions and EvidenceHelpTopic work from the kind and id
 * alone, without looking at the rows.
 */
#include "pickers/evidence_list_logic.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>

namespace kestrin {

namespace {

// Option bits of the names in the list.
constexpr uint16_t EvidenceNameOptions = 6;

// The records of one owner kind sorted by key, and within a key in the
// order the container holds them.
template <class T>
std::vector<const T*> InContainerOrder(const RecordMultiMap<T>& map, std::vector<const T*> cited)
{
    // Sorting by key makes the records of one owner adjacent; sorting by address within a key is
    // what the binary search below relies on. std::less is used because a plain < on unrelated
    // pointers has no guaranteed order.
    std::sort(cited.begin(), cited.end(), [](const T* a, const T* b) {
        const RecordId ka = StoreKey(*a);
        const RecordId kb = StoreKey(*b);
        return ka != kb ? ka < kb : std::less<const T*>()(a, b);
    });
    std::vector<const T*> ordered;
    ordered.reserve(cited.size());
    for (size_t first = 0; first < cited.size();) {
        const RecordId key = StoreKey(*cited[first]);
        size_t last = first + 1;
        while (last < cited.size() && StoreKey(*cited[last]) == key)
            ++last;
        // A lone record of a key needs no lookup in the container.
        if (last - first == 1) {
            ordered.push_back(cited[first]);
        } else {
            const auto begin = cited.begin() + static_cast<std::ptrdiff_t>(first);
            const auto end = cited.begin() + static_cast<std::ptrdiff_t>(last);
            // Address order says nothing about container order, so the container's own range is
            // walked and the cited records are picked out of it. If key 7 holds a, b, c and only c
            // and a are cited, the result is a, c. The binding has to be a reference: the address
            // of a copy would match nothing. A record listed twice in cited comes out once here.
            for (const auto& [k, record] : map.Range(key))
                if (std::binary_search(begin, end, &record, std::less<const T*>()))
                    ordered.push_back(&record);
        }
        first = last;
    }
    return ordered;
}

// For kinds whose id is unique within the kind, so the unstable sort still gives one definite
// order. The argument is taken by value, which leaves the caller's list as it was.
template <class T> std::vector<const T*> ById(std::vector<const T*> cited)
{
    std::sort(cited.begin(), cited.end(), [](const T* a, const T* b) { return a->ID < b->ID; });
    return cited;
}

std::string PersonName(const RecordStore& store, RecordId id)
{
    return GetPersonNameStyled(&store.Names, id, EvidenceNameOptions);
}

std::string FamilyName(const RecordStore& store, RecordId id)
{
    return FormatFamilyName(store, id, 0, EvidenceNameOptions);
}

// The label of a fact's type. A user-defined type shows the text stored with the fact; if that is
// empty, it falls back to the table label like any other type. Personal and family facts have
// separate user-defined codes and tables, so the family flag must choose both.
std::string FactTypeLabel(const GenFact& fact)
{
    const bool family = fact.IsFamilyFact();
    const int32_t userType = family ? codes::FamilyUserDefined : codes::PersonalUserDefined;
    if (fact.Type == userType) {
        std::string own = fact.GetUserType();
        if (!own.empty())
            return own;
    }
    return (family ? FamilyFacts() : PersonalFacts()).Label(fact.Type);
}

EvidenceRow FactRow(const RecordStore& store, const GenFact& fact)
{
    // ReferenceID is a family id or a person id depending on this flag, and the same number can
    // occur as either. Item text, owner name and record kind all follow the one flag, so they
    // cannot disagree within a row.
    const bool family = fact.IsFamilyFact();
    return {
        GetGeneralStr(family ? "STR_FAMFACT" : "STR_PERSFACT"),
        std::to_string(fact.ReferenceID),
        FactTypeLabel(fact) + ": " +
            (family ? FamilyName(store, fact.ReferenceID) : PersonName(store, fact.ReferenceID)),
        {family ? FamilyFactRecord : PersonFactRecord, &fact}};
}

// Cited records split by kind. Facts and attachments each need two lists although the element type
// is the same, because InContainerOrder must be given the very container that holds the records.
struct CitedRecords
{
    std::vector<const GenPerson*> People;
    std::vector<const GenName*> Names;
    std::vector<const GenFact*> PersonalFacts;
    std::vector<const GenFamily*> Families;
    std::vector<const GenFact*> FamilyFacts;
    std::vector<const GenChild*> ChildLinks;
    std::vector<const GenAttach*> PersonalAttachments;
    std::vector<const GenAttach*> FamilyAttachments;
};

// The kind decides which pointer type is taken from the citation. The two must agree: std::get
// throws when the variant holds another alternative. Both fact kinds share GenFact and both
// attachment kinds share GenAttach, so there only the kind tells them apart.
CitedRecords SortByKind(const std::vector<RecordStore::Citation>& citations)
{
    CitedRecords cited;
    for (const RecordStore::Citation& c : citations) {
        switch (c.Kind) {
        case CitingKind::Person:
            cited.People.push_back(std::get<GenPerson*>(c.Record));
            break;
        case CitingKind::Name:
            cited.Names.push_back(std::get<GenName*>(c.Record));
            break;
        case CitingKind::PersonalFact:
            cited.PersonalFacts.push_back(std::get<GenFact*>(c.Record));
            break;
        case CitingKind::Family:
            cited.Families.push_back(std::get<GenFamily*>(c.Record));
            break;
        case CitingKind::FamilyFact:
            cited.FamilyFacts.push_back(std::get<GenFact*>(c.Record));
            break;
        case CitingKind::ChildLink:
            cited.ChildLinks.push_back(std::get<GenChild*>(c.Record));
            break;
        case CitingKind::PersonalAttachment:
            cited.PersonalAttachments.push_back(std::get<GenAttach*>(c.Record));
            break;
        case CitingKind::FamilyAttachment:
            cited.FamilyAttachments.push_back(std::get<GenAttach*>(c.Record));
            break;
        // A citing record of this kind gets no row in the list.
        case CitingKind::Source:
            break;
        }
    }
    return cited;
}

// Appends one row per cited record, group by group; the sequence of the loops is the order on
// screen. The item texts are fetched once per group, outside the loops.
void AppendCitingRows(const RecordStore& store, const DisplaySettings& display,
                      const CitedRecords& cited, bool withAttachments,
                      std::vector<EvidenceRow>& rows)
{
    const std::string personItem = GetGeneralStr("STR_PERSON");
    for (const GenPerson* p : ById(cited.People))
        rows.push_back(
            {personItem, std::to_string(p->ID), PersonName(store, p->ID), {PersonRecord, p}});
    const std::string nameItem = GetGeneralStr("STR_NAME");
    // The id shown is that of the person who bears the name, not one of the name record.
    for (const GenName* n : InContainerOrder(store.Names, cited.Names))
        rows.push_back({nameItem,
                        std::to_string(n->PersonID),
                        n->GetText(display.NameOptions(name_options::Default)),
                        {NameRecord, n}});
    for (const GenFact* f : InContainerOrder(store.PersonalFacts, cited.PersonalFacts))
        rows.push_back(FactRow(store, *f));
    const std::string familyItem = GetGeneralStr("STR_FAMILY");
    for (const GenFamily* f : ById(cited.Families))
        rows.push_back(
            {familyItem, std::to_string(f->ID), FamilyName(store, f->ID), {FamilyRecord, f}});
    for (const GenFact* f : InContainerOrder(store.FamilyFacts, cited.FamilyFacts))
        rows.push_back(FactRow(store, *f));
    const std::string childItem = GetKinStr("REL_C");
    // A child row joins the person, this linking text and the family, while its id column shows
    // the person's id.
    const std::string childOf = GetMsgStr("MSG_CHILDOF_BRKT");
    for (const GenChild* c : InContainerOrder(store.ChildLinks, cited.ChildLinks))
        rows.push_back(
            {childItem,
             std::to_string(c->PersonID),
             PersonName(store, c->PersonID) + " " + childOf + " " + FamilyName(store, c->FamilyID),
             {ChildLinkRecord, c}});
    // Note lists end here. Attachments that SortByKind may have gathered are then left out.
    if (!withAttachments)
        return;
    const std::string personAttachItem = GetGeneralStr("STR_PERSATTCH");
    for (const GenAttach* a :
         InContainerOrder(store.PersonalAttachments, cited.PersonalAttachments))
        rows.push_back(
            {personAttachItem,
             std::to_string(a->ReferenceID),
             FormatStr(TextTable::Msg, "MSG_FOR_OWNER", PersonName(store, a->ReferenceID)),
             {PersonAttachRecord, a}});
    const std::string familyAttachItem = GetGeneralStr("STR_FAMATTCH");
    for (const GenAttach* a : InContainerOrder(store.FamilyAttachments, cited.FamilyAttachments))
        rows.push_back(
            {familyAttachItem,
             std::to_string(a->ReferenceID),
             FormatStr(TextTable::Msg, "MSG_FOR_OWNER", FamilyName(store, a->ReferenceID)),
             {FamilyAttachRecord, a}});
}

} // namespace

std::vector<EvidenceRow> FillEvidenceRows(const RecordStore& store, const DisplaySettings& display,
                                          int kind, RecordId id)
{
    std::vector<EvidenceRow> rows;
    // Id 0 stands for no record, so it gives an empty list rather than a search.
    if (id == 0)
        return rows;
    switch (kind) {
    case NoteEvidence:
        AppendCitingRows(store, display, SortByKind(store.NoteCitations(id)), false, rows);
        break;
    case SourceEvidence:
        AppendCitingRows(store, display, SortByKind(store.SourceCitations(id)), true, rows);
        break;
    case HolderEvidence: {
        std::vector<const GenSource*> sources = store.SourcesInRepository(id);
        // Sorted here so that the rows do not depend on the order in which the store returns the
        // sources.
        std::sort(sources.begin(), sources.end(),
                  [](const GenSource* a, const GenSource* b) { return a->ID < b->ID; });
        const std::string item = GetGeneralStr("STR_SOURCE");
        for (const GenSource* s : sources)
            rows.push_back({item, std::to_string(s->ID), s->SourceTitle, {}});
        break;
    }
    // Place lists end up here too and get no rows; theirs come from FillPlaceEvidenceRows, which
    // needs the facts and not an id.
    default:
        break;
    }
    return rows;
}

std::vector<EvidenceRow> FillPlaceEvidenceRows(const RecordStore& store,
                                               std::span<const GenFact* const> chain)
{
    std::vector<EvidenceRow> rows;
    // An upper bound, since null entries of the chain are skipped.
    rows.reserve(chain.size());
    for (const GenFact* fact : chain)
        if (fact != nullptr)
            rows.push_back(FactRow(store, *fact));
    return rows;
}

// Picks the texts by kind, provided there is something to show. A note list with id 12 gets the
// note captions with 12 in the group text; with id 0 it gets the generic ones, as does a place
// list without a chain.
EvidenceCaptions SetCaptions(int kind, RecordId id, bool hasPlaceChain)
{
    EvidenceCaptions captions;
    captions.IdColumn = GetGeneralStr("STR_PIDFIDABBREV");
    captions.ReferenceColumn = GetGeneralStr("STR_REFERENCE");
    const auto set = [&](std::string_view window, std::string_view group, bool withId) {
        captions.Window = GetMsgStr(window);
        captions.Group = withId ? FormatStr(TextTable::Msg, group, id) : GetMsgStr(group);
    };
    if (kind == PlaceEvidence && hasPlaceChain) {
        set("DLG_EVIDENCEPLACEUSE", "CAP_EVIDENCEPLACEUSE", false);
    } else if (kind == NoteEvidence && id != 0) {
        set("DLG_EVIDENCENOTES", "CAP_EVIDENCENOTES", true);
    } else if (kind == SourceEvidence && id != 0) {
        set("DLG_EVIDENCESOURCES", "CAP_EVIDENCESOURCES", true);
    } else if (kind == HolderEvidence && id != 0) {
        set("DLG_EVIDENCEHOLDERS", "CAP_EVIDENCEHOLDERS", true);
        // Replaces the two column captions set at the top, because these rows list sources with
        // their titles instead of persons and families.
        captions.IdColumn = GetGeneralStr("STR_GENERICID");
        captions.ReferenceColumn = GetGeneralStr("STR_SOURCE_TITLE2");
    } else {
        set("DLG_EVIDENCEGENERIC", "CAP_EVIDENCEGENERIC", false);
    }
    return captions;
}

int EvidenceHelpTopic(int kind)
{
    switch (kind) {
    case HolderEvidence:
        return 2011;
    case PlaceEvidence:
        return 2014;
    // Note and source lists share this topic with unknown kinds.
    default:
        return 3010;
    }
}

} // namespace kestrin
