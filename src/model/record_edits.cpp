// Creating, deleting and re-pointing records as the program's commands do,
// through the store's container operations.

#include "model/record_store.h"

#include "text/text_tables.h"

#include <new>
#include <utility>
#include <vector>

namespace kestrin {

// ---------------------------------------------------------------------------
// The store's operations

RecordId NextFreeId(const PERSONMAP& map)
{
    return map.NextFreeId();
}
RecordId NextFreeId(const FAMILYMAP& map)
{
    return map.NextFreeId();
}
RecordId NextFreeId(const NOTEMAP& map)
{
    return map.NextFreeId();
}
RecordId NextFreeId(const SOURCEMAP& map)
{
    return map.NextFreeId();
}
RecordId NextFreeId(const HOLDERMAP& map)
{
    return map.NextFreeId();
}

namespace {

// Numbers the records in container order and overwrites the ids they had, so an id noted before
// this call may mean another record afterwards.
template <class Container> void NumberFrom1(Container& container)
{
    RecordId next = 1;
    for (auto& [key, record] : container)
        record.ID = next++;
}

} // namespace

// Each container starts again at 1, so a name and a fact may both hold id 1. People, families,
// notes, sources and repositories are left alone: their id is the key that other records refer to.
void AssignSequentialIds(RecordStore& store)
{
    NumberFrom1(store.ChildLinks);
    NumberFrom1(store.Names);
    NumberFrom1(store.PersonalFacts);
    NumberFrom1(store.FamilyFacts);
    NumberFrom1(store.PersonalAttachments);
    NumberFrom1(store.FamilyAttachments);
}

// Takes the lowest id the map offers, files a name under it and then adds the person. Returns null
// when either step fails.
GenPerson* NewPerson(RecordStore& store, std::string_view surname)
{
    GenPerson person;
    person.ID = NextFreeId(store.People);
    // The name comes first so that a failure leaves nothing behind.
    GenName* name = NewName(store.Names, surname, person.ID);
    if (name == nullptr)
        return nullptr;
    // InsertPerson gives null when the id is taken or memory runs out. The name added above is
    // then erased, or it would stay behind for a person who does not exist.
    GenPerson* created = store.InsertPerson(std::move(person));
    if (created == nullptr)
        store.EraseName(name);
    return created;
}

// Adds an empty family under a free id. The insert goes through the store the map belongs to,
// because only the store keeps the indexes, the undo log and the change log in step. NewNote,
// NewSource and NewRepository work the same way.
GenFamily* NewFamily(FAMILYMAP& families)
{
    GenFamily family;
    family.ID = NextFreeId(families);
    return families.Store().InsertFamily(std::move(family));
}

GenNote* NewNote(NOTEMAP& notes)
{
    GenNote note;
    note.ID = NextFreeId(notes);
    return notes.Store().InsertNote(std::move(note));
}

GenSource* NewSource(SOURCEMAP& sources)
{
    GenSource source;
    source.ID = NextFreeId(sources);
    return sources.Store().InsertSource(std::move(source));
}

GenHolder* NewRepository(HOLDERMAP& repositories)
{
    GenHolder holder;
    holder.ID = NextFreeId(repositories);
    return repositories.Store().InsertRepository(std::move(holder));
}

// An empty surname is replaced by the text for an unnamed person. Whether the person exists is not
// checked, and NewPerson relies on that: it calls this before the person is in the store.
GenName* NewName(NAMEMULTIMAP& names, std::string_view surname, RecordId personId)
{
    if (personId == 0)
        return nullptr;
    // InsertName deals with its own lack of memory, but the surname string is built before that
    // call and can throw as well.
    try {
        GenName name;
        name.PersonID = personId;
        name.Surname = surname.empty() ? GetGeneralStr("STR_UNNAMED") : std::string(surname);
        return names.Store().InsertName(std::move(name));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The flag must agree with the container. InsertFact chooses the container by the fact's flag, so
// a family flag passed with the personal facts would put the fact in the other container; null is
// returned instead.
GenFact* NewFact(FACTMULTIMAP& facts, RecordId ownerId, bool familyFlag)
{
    if (ownerId == 0 || familyFlag != facts.HoldsFamilyRecords())
        return nullptr;
    GenFact fact;
    fact.ReferenceID = ownerId;
    fact.Flags = familyFlag ? GenFact::FamilyFactFlag : 0;
    return facts.Store().InsertFact(std::move(fact));
}

// Follows the rule of NewFact: owner 0 or a flag that does not fit the container gives null.
GenAttach* NewAttachment(ATTACHMULTIMAP& attachments, RecordId ownerId, bool familyFlag)
{
    if (ownerId == 0 || familyFlag != attachments.HoldsFamilyRecords())
        return nullptr;
    GenAttach attachment;
    attachment.ReferenceID = ownerId;
    attachment.Flags = familyFlag ? GenAttach::FamilyAttachFlag : 0;
    return attachments.Store().InsertAttachment(std::move(attachment));
}

void DeleteChildLink(CHILDMULTIMAP& links, const GenChild* link)
{
    links.Store().EraseChildLink(link);
}
void DeleteName(NAMEMULTIMAP& names, const GenName* name)
{
    names.Store().EraseName(name);
}
void DeleteFact(FACTMULTIMAP& facts, const GenFact* fact)
{
    facts.Store().EraseFact(facts, fact);
}

void DeleteAttachment(ATTACHMULTIMAP& attachments, const GenAttach* attachment)
{
    attachments.Store().EraseAttachment(attachments, attachment);
}

namespace {

// The records of one owner, collected first so that erasing them cannot upset
// the walk.
template <class T> std::vector<T*> RecordsOf(RecordMultiMap<T>& container, RecordId key)
{
    std::vector<T*> records;
    for (auto& [k, record] : container.Range(key))
        records.push_back(&record);
    return records;
}

} // namespace

void DeleteChildLinksOf(CHILDMULTIMAP& links, RecordId familyId)
{
    for (GenChild* link : RecordsOf(links, familyId))
        links.Store().EraseChildLink(link);
}

void DeleteAllNamesOf(NAMEMULTIMAP& names, RecordId personId)
{
    for (GenName* name : RecordsOf(names, personId))
        names.Store().EraseName(name);
}

void DeleteAllFactsOf(FACTMULTIMAP& facts, RecordId ownerId)
{
    for (GenFact* fact : RecordsOf(facts, ownerId))
        facts.Store().EraseFact(facts, fact);
}

void DeleteAllAttachmentsOf(ATTACHMULTIMAP& attachments, RecordId ownerId)
{
    for (GenAttach* attachment : RecordsOf(attachments, ownerId))
        attachments.Store().EraseAttachment(attachments, attachment);
}

// Records that cite the note are not re-pointed here; ReplaceNoteReferences with new id 0 clears
// their references.
void DeleteNote(NOTEMAP& notes, RecordId noteId)
{
    notes.Store().EraseNote(noteId);
}
void DeleteSource(SOURCEMAP& sources, RecordId sourceId)
{
    sources.Store().EraseSource(sourceId);
}
void DeleteRepository(HOLDERMAP& repositories, RecordId repositoryId)
{
    repositories.Store().EraseRepository(repositoryId);
}

// Removes the names and the person only. DeletePerson clears facts, attachments and links before
// it calls this.
void DeletePersonRecord(RecordStore& store, RecordId personId)
{
    DeleteAllNamesOf(store.Names, personId);
    store.ErasePerson(personId);
}

void DeleteFamilyRecord(FAMILYMAP& families, RecordId familyId)
{
    families.Store().EraseFamily(familyId);
}

// Removes what is filed under the family first and the family itself last. The partners and
// children stay as people; only their links to this family go.
void DeleteFamily(RecordStore& store, RecordId familyId)
{
    if (!store.Families.Contains(familyId))
        return;
    DeleteChildLinksOf(store.ChildLinks, familyId);
    DeleteAllFactsOf(store.FamilyFacts, familyId);
    DeleteAllAttachmentsOf(store.FamilyAttachments, familyId);
    DeleteFamilyRecord(store.Families, familyId);
}

// Removes the person's facts, attachments and links as a child, then either deletes the families
// the person is a partner in or takes the person out of them. Names and the person record go last.
void DeletePerson(RecordStore& store, RecordId personId, bool deletePartnerFamilies)
{
    if (!store.People.Contains(personId))
        return;
    DeleteAllFactsOf(store.PersonalFacts, personId);
    DeleteAllAttachmentsOf(store.PersonalAttachments, personId);

    const auto childLinks = store.LinksOfChild(personId);
    // Copied first, because each erase also takes the link out of the index this list comes from.
    for (GenChild* link : std::vector<GenChild*>(childLinks.begin(), childLinks.end()))
        store.EraseChildLink(link);

    const auto partnerSpan = store.FamiliesOfPartner(personId);
    const std::vector<GenFamily*> families(partnerSpan.begin(), partnerSpan.end());
    if (deletePartnerFamilies) {
        for (GenFamily* family : families)
            DeleteFamily(store, family->ID);
    } else {
        // Takes the person out of both slots and moves a remaining partner up to the first. For
        // person 7, the pairs (7, 9) and (9, 7) both become (9, 0), and (7, 7) becomes (0, 0).
        for (GenFamily* family : families) {
            RecordId prime = family->PrimeID;
            RecordId partner = family->PartnerID;
            if (partner == personId)
                partner = 0;
            if (prime == personId) {
                prime = partner;
                partner = 0;
            }
            store.SetFamilyPartners(*family, prime, partner);
        }
        const auto parentSpan = store.LinksOfParent(personId);
        // The list is copied for the same reason as above: setting the parents changes the index
        // it is read from.
        for (GenChild* link : std::vector<GenChild*>(parentSpan.begin(), parentSpan.end())) {
            // Both slots are cleared: a link that named the person twice must
            // not keep a reference to a deleted person.
            ParentRelation p1 = link->Parent1Relation;
            ParentRelation p2 = link->Parent2Relation;
            if (p1.ParentID == personId)
                p1 = ParentRelation{};
            if (p2.ParentID == personId)
                p2 = ParentRelation{};
            store.SetChildLinkParents(*link, p1, p2);
        }
    }
    DeletePersonRecord(store, personId);
}

namespace {

// Points one record's note or source field at another id, through the
// store so that the index follows.
void RepointNote(RecordStore& store, const CitingRecord& record, RecordId id)
{
    std::visit(
        [&](auto* r) {
            // Record types without a NoteID field compile to nothing here, so the visit accepts
            // any kind of citing record.
            if constexpr (requires { r->NoteID; })
                store.SetNoteId(*r, id);
        },
        record);
}

void RepointSource(RecordStore& store, const CitingRecord& record, RecordId id)
{
    std::visit(
        [&](auto* r) {
            if constexpr (requires { r->SourceID; })
                store.SetSourceId(*r, id);
        },
        record);
}

} // namespace

// New id 0 is allowed and clears the references. A new id other than 0 is not checked against the
// notes, so the caller must pass one that exists.
void ReplaceNoteReferences(RecordStore& store, RecordId oldId, RecordId newId)
{
    // Id 0 stands for "no note": re-pointing it would attach a note to every
    // record that has none.
    if (oldId == 0 || oldId == newId)
        return;
    for (const RecordStore::Citation& c : store.NoteCitations(oldId))
        RepointNote(store, c.Record, newId);
}

// Works as ReplaceNoteReferences does, including the rule for id 0 on either side.
void ReplaceSourceReferences(RecordStore& store, RecordId oldId, RecordId newId)
{
    if (oldId == 0 || oldId == newId)
        return;
    for (const RecordStore::Citation& c : store.SourceCitations(oldId))
        RepointSource(store, c.Record, newId);
}

// Only sources name a repository, so one typed list is enough and no visit is needed.
void ReplaceRepositoryReferences(RecordStore& store, RecordId oldId, RecordId newId)
{
    if (oldId == 0 || oldId == newId)
        return;
    for (GenSource* source : store.SourcesInRepository(oldId))
        store.SetHolderId(*source, newId);
}

void ClearRecordStore(RecordStore& store)
{
    store.Clear();
}

} // namespace kestrin
