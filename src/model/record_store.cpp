// The containers: inserting, erasing, splicing, moving and swapping records,
// and copying edited records back.

#include "model/record_store.h"

#include <algorithm>
#include <new>
#include <utility>

namespace kestrin {

// Reads the record's own family bit, not the container it lies in. The two agree because
// SpliceFacts and UpdateRecord set the bit to suit the container.
RecordKind KindOf(const GenFact& fact)
{
    return fact.IsFamilyFact() ? RecordKind::FamilyFact : RecordKind::PersonalFact;
}

RecordKind KindOf(const GenAttach& attachment)
{
    return attachment.IsFamilyAttachment() ? RecordKind::FamilyAttachment
                                           : RecordKind::PersonalAttachment;
}

// A move is reported as a removal at the old owner and an addition at the new one, so that both
// are shown again.
void RecordStore::NotifyMove(RecordKind kind, RecordId from, RecordId to)
{
    Notify(kind, from, ChangeKind::Removed);
    Notify(kind, to, ChangeKind::Added);
}

// Stands in for single entries when a splice, Clear or Swap changes many records at once. Without
// a change log it does nothing.
void RecordStore::NotifyEverything()
{
    if (changeLog != nullptr)
        changeLog->Everything = true;
}

RecordStore::RecordStore() = default;
RecordStore::~RecordStore() = default;

// ---------------------------------------------------------------------------
// Insert and erase

namespace {

// Inserts into a unique map, or nothing when the id is 0 or taken.
template <class T> T* InsertUnique(KeyedRecords<T, true>& items, T record)
{
    // Read before the record is moved into the map.
    RecordId id = record.ID;
    if (id == 0)
        return nullptr;
    // The iterator that emplace returns does not tell whether anything was added, so the size
    // does. If id 5 is taken, the size stays the same, the old record is kept and the caller gets
    // null.
    const size_t before = items.size();
    auto it = items.emplace(id, std::move(record));
    return items.size() != before ? &it->second : nullptr;
}

} // namespace

// Adds the citations of records that are still in the incoming map. The index holds their
// addresses, so the merge that follows must carry the records over without moving them in memory.
// If the index is not built yet there is nothing to do: its first use reads the containers.
template <class Map, class Kind> void RecordStore::CiteSpliced(Map& records, Kind kindOf)
{
    if (!index.citationsBuilt)
        return;
    // Running out of memory here does not stop the splice. A half-filled index would give wrong
    // answers, so it is dropped whole and built again later.
    try {
        for (auto& [key, record] : records)
            CiteAll(kindOf(record), &record, record.NoteID, record.SourceID);
    } catch (const std::bad_alloc&) {
        DropCitations();
    }
}

void RecordStore::DropCitations() noexcept
{
    // Built again in full on its next use.
    index.noteCitations.clear();
    index.sourceCitations.clear();
    index.holderCitations.clear();
    index.citationsBuilt = false;
}

// Cites the names, makes room in the undo log and then merges them, logging each one as it
// arrives. Lack of memory during the merge is passed on to the caller, unlike the splices that
// return false.
void RecordStore::SpliceNames(NAMEMULTIMAP::Map& names)
{
    CiteSpliced(names, [](GenName&) { return CitingKind::Name; });
    ReserveUndo(names.size());
    try {
        Names.items.merge(names, [this](GenName& n) { LogInserted(StoreContainer::Names, &n); });
    } catch (const std::bad_alloc&) {
        // Records cited above that did not arrive are gone.
        DropCitations();
        throw;
    }
    NotifyEverything();
}

// Brings every fact's family bit into line with the target container before anything is cited,
// whatever the incoming records carried. InsertFact, MoveFact and KindOf all go by that bit.
void RecordStore::SpliceFacts(FACTMULTIMAP::Map& facts, bool family)
{
    const CitingKind kind = family ? CitingKind::FamilyFact : CitingKind::PersonalFact;
    for (auto& [key, fact] : facts) {
        if (family)
            fact.Flags |= GenFact::FamilyFactFlag;
        else
            fact.Flags &= static_cast<uint16_t>(~GenFact::FamilyFactFlag);
    }
    CiteSpliced(facts, [kind](GenFact&) { return kind; });
    ReserveUndo(facts.size());
    auto& into = family ? FamilyFacts : PersonalFacts;
    try {
        into.items.merge(facts, [this, &into](GenFact& f) { LogInserted(into.container, &f); });
    } catch (const std::bad_alloc&) {
        DropCitations();
        throw;
    }
    NotifyEverything();
}

// Takes over the whole source map in one swap and then lets indexAll build the indexes in a single
// pass. The target must be empty: whatever it held would end up in the source. A false result
// means the records have arrived but the indexing ran out of memory.
template <class Map, class IndexAll>
bool RecordStore::SpliceIntoEmpty(Map& target, Map& source, StoreContainer container,
                                  IndexAll indexAll)
{
    target.swap(source);
    // Logged before the indexes are built, because SpliceRanOutOfMemory counts on every arrived
    // record being in the undo log.
    for (auto& [key, record] : target)
        LogInserted(container, &record);
    try {
        indexAll();
        return true;
    } catch (const std::bad_alloc&) {
        return SpliceRanOutOfMemory();
    }
}

// Merges record by record and calls indexRecord for each one that lands. The change is announced
// before the merge, so it is noted even if memory runs out halfway.
template <class Map, class Index>
bool RecordStore::SpliceIndexed(Map& target, Map& source, Index indexRecord)
{
    NotifyEverything();
    try {
        // A record whose key was taken is dropped.
        return target.merge(source, indexRecord);
    } catch (const std::bad_alloc&) {
        return SpliceRanOutOfMemory();
    }
}

// Settles the indexes after a failed splice and returns false, so that callers can pass the result
// straight on. With an undo log the failure is only marked; without one there is no log to take
// the records out by, so the indexes are rebuilt at once.
bool RecordStore::SpliceRanOutOfMemory()
{
    // Under an undo log every record that arrived is logged, and taking it
    // out of the indexes again needs no memory.
    if (undo != nullptr)
        undo->spliceFailed = true;
    else
        RebuildIndexesAfterFailure();
    return false;
}

// Reads the largest id from the people already in the store, so it helps most when people are
// spliced before families and child links. With no people it returns the number of lists.
size_t RecordStore::PersonListRoom(size_t lists) const
{
    // The lists are kept by person id, in an array up to the largest id
    // when the ids are dense enough (see IdLists): sized for that id at
    // once, the array is not moved as it grows to it.
    const size_t largest = People.items.empty() ? 0 : People.items.rbegin()->first;
    // For 1000 lists the limit is 4 * 1001 + 1024 = 5028. A largest id of 3000 gives room for
    // 3000, an id of 1000000 is cut to 5028, and an id of 200 still gives 1000.
    return std::max(lists, std::min(largest, 4 * (lists + 1) + 1024));
}

bool RecordStore::SplicePeople(PERSONMAP::Map& people)
{
    // People are only indexed as citing records, and that index is built on
    // first use: until then an empty store simply takes them.
    ReserveUndo(people.size());
    if (People.items.empty() && !index.citationsBuilt) {
        People.items.swap(people);
        for (auto& [id, person] : People.items)
            LogInserted(StoreContainer::People, &person);
        return true;
    }
    return SpliceIndexed(People.items, people, [this](GenPerson& p) {
        // Logged before it is cited: if citing runs out of memory, the undo log already knows this
        // person.
        LogInserted(StoreContainer::People, &p);
        CiteAll(CitingKind::Person, &p, p.NoteID, p.SourceID);
    });
}

bool RecordStore::SpliceFamilies(FAMILYMAP::Map& families)
{
    if (Families.items.empty()) {
        try {
            // A family can name two partners, so it may need two lists. Reserving only saves time,
            // which is why a failure here is ignored.
            index.familiesByPartner.Reserve(
                PersonListRoom(index.familiesByPartner.size() + 2 * families.size()));
        } catch (const std::bad_alloc&) {
            // grows as it goes instead
        }
    }
    ReserveUndo(families.size());
    // Both the families and the partner index must be empty for the one-pass build. Otherwise the
    // families are merged and indexed one at a time at the end of this method.
    if (Families.items.empty() && index.familiesByPartner.size() == 0) {
        // Into a store without families: their partners' lists are built in
        // one pass in container order, as for child links below.
        NotifyEverything();
        return SpliceIntoEmpty(Families.items, families, StoreContainer::Families, [this] {
            AppendAllFamilies(index, Families.items);
            // Citations are added only to an index that exists already; if it does not, its first
            // use will find these families in the container.
            if (index.citationsBuilt) {
                for (auto& [id, family] : Families.items)
                    CiteAll(CitingKind::Family, &family, family.NoteID, family.SourceID);
            }
        });
    }
    return SpliceIndexed(Families.items, families, [this](GenFamily& f) {
        LogInserted(StoreContainer::Families, &f);
        IndexFamily(&f);
    });
}

// Links that join existing ones are indexed one at a time as they land. An empty container takes
// the incoming map whole and its indexes are built afterwards.
bool RecordStore::SpliceChildLinks(CHILDMULTIMAP::Map& links)
{
    ReserveUndo(links.size());
    if (!ChildLinks.items.empty()) {
        return SpliceIndexed(ChildLinks.items, links, [this](GenChild& l) {
            LogInserted(StoreContainer::ChildLinks, &l);
            IndexLink(&l);
        });
    }
    // Into a store without links: the link indexes are built in one pass in
    // container order, which is the order they keep.
    return SpliceIntoEmpty(ChildLinks.items, links, StoreContainer::ChildLinks, [this] {
        // Sized once: rehashing a map of a million people's lists on the way
        // would move every entry again and again.
        index.linksByChild.Reserve(PersonListRoom(ChildLinks.items.size()));
        index.linksByParent.Reserve(PersonListRoom(ChildLinks.items.size()));
        for (auto& [key, link] : ChildLinks.items) {
            AppendLink(index, &link);
            CiteAll(CitingKind::ChildLink, &link, link.NoteID, link.SourceID);
        }
    });
}

// Sets the pattern for the inserts below: make room in the undo log, insert, index, log, notify.
// Null means that the id was 0 or taken, or that memory ran out; in each case the store keeps the
// records it had.
GenPerson* RecordStore::InsertPerson(GenPerson person)
{
    try {
        // Done before the record goes in. By the time LogInserted runs the record is in place and
        // indexed, and a failure there would leave it in the store while the caller is told null.
        ReserveUndo();
        GenPerson* p = InsertUnique(People.items, std::move(person));
        if (p == nullptr)
            return nullptr;
        try {
            CiteAll(CitingKind::Person, p, p->NoteID, p->SourceID);
        } catch (const std::bad_alloc&) {
            // Citing may have failed after the note was entered but before the source. Both are
            // taken out before the record is erased, or the index would keep a pointer to a freed
            // person.
            UnciteAll(CitingKind::Person, p, p->NoteID, p->SourceID);
            People.items.erase(p->ID);
            return nullptr;
        }
        LogInserted(StoreContainer::People, p);
        Notify(RecordKind::Person, p->ID, ChangeKind::Added);
        return p;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Null has the same meanings as in InsertPerson. The partners are not looked up, so a family may
// name people who are added later.
GenFamily* RecordStore::InsertFamily(GenFamily family)
{
    try {
        ReserveUndo();
        GenFamily* f = InsertUnique(Families.items, std::move(family));
        if (f == nullptr)
            return nullptr;
        try {
            // Covers the partner lists as well as the note and source citations, so UnindexFamily
            // must cope with a record that is only partly indexed.
            IndexFamily(f);
        } catch (const std::bad_alloc&) {
            UnindexFamily(f);
            Families.items.erase(f->ID);
            return nullptr;
        }
        LogInserted(StoreContainer::Families, f);
        Notify(RecordKind::Family, f->ID, ChangeKind::Added);
        return f;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A note cites no other record, so there is no index to fill and nothing to take back after the
// insert.
GenNote* RecordStore::InsertNote(GenNote note)
{
    try {
        ReserveUndo();
        GenNote* n = InsertUnique(Notes.items, std::move(note));
        if (n != nullptr) {
            LogInserted(StoreContainer::Notes, n);
            Notify(RecordKind::Note, n->ID, ChangeKind::Added);
        }
        return n;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenSource* RecordStore::InsertSource(GenSource source)
{
    try {
        ReserveUndo();
        GenSource* s = InsertUnique(Sources.items, std::move(source));
        if (s == nullptr)
            return nullptr;
        try {
            // The repository is the one record a source points to. Unlike the inserts with two
            // citations, the failure path removes nothing from the index, so it relies on a failed
            // AddCitation leaving no entry.
            AddCitation(index.holderCitations, s->HolderID, CitingKind::Source, s);
        } catch (const std::bad_alloc&) {
            Sources.items.erase(s->ID);
            return nullptr;
        }
        LogInserted(StoreContainer::Sources, s);
        Notify(RecordKind::Source, s->ID, ChangeKind::Added);
        return s;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Like a note, a repository cites nothing and needs no index entry.
GenHolder* RecordStore::InsertRepository(GenHolder holder)
{
    try {
        ReserveUndo();
        GenHolder* h = InsertUnique(Repositories.items, std::move(holder));
        if (h != nullptr) {
            LogInserted(StoreContainer::Repositories, h);
            Notify(RecordKind::Repository, h->ID, ChangeKind::Added);
        }
        return h;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Several links may share a family, so there is no check for a taken key and null means only that
// memory ran out. The family id is used as given; the caller sees to it that it is right.
GenChild* RecordStore::InsertChildLink(GenChild link)
{
    try {
        ReserveUndo();
        auto it = ChildLinks.items.emplace(link.FamilyID, std::move(link));
        GenChild* l = &it->second;
        try {
            IndexLink(l);
        } catch (const std::bad_alloc&) {
            // Removes whatever part of the indexing succeeded while the link still exists, and
            // only then erases it.
            UnindexLink(l);
            ChildLinks.items.erase(it);
            return nullptr;
        }
        LogInserted(StoreContainer::ChildLinks, l);
        Notify(RecordKind::ChildLink, l->FamilyID, ChangeKind::Added);
        return l;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A person may have many names, so the key need not be free. Person id 0 is not turned away here;
// NewName does that before it calls.
GenName* RecordStore::InsertName(GenName name)
{
    try {
        ReserveUndo();
        auto it = Names.items.emplace(name.PersonID, std::move(name));
        GenName* n = &it->second;
        try {
            CiteAll(CitingKind::Name, n, n->NoteID, n->SourceID);
        } catch (const std::bad_alloc&) {
            UnciteAll(CitingKind::Name, n, n->NoteID, n->SourceID);
            Names.items.erase(it);
            return nullptr;
        }
        LogInserted(StoreContainer::Names, n);
        Notify(RecordKind::Name, n->PersonID, ChangeKind::Added);
        return n;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The fact's own family bit picks the container, the citing kind and the kind that is announced,
// so it must be set before the call.
GenFact* RecordStore::InsertFact(GenFact fact)
{
    const bool family = fact.IsFamilyFact();
    auto& facts = family ? FamilyFacts : PersonalFacts;
    const CitingKind kind = family ? CitingKind::FamilyFact : CitingKind::PersonalFact;
    try {
        ReserveUndo();
        auto it = facts.items.emplace(fact.ReferenceID, std::move(fact));
        GenFact* f = &it->second;
        try {
            CiteAll(kind, f, f->NoteID, f->SourceID);
        } catch (const std::bad_alloc&) {
            UnciteAll(kind, f, f->NoteID, f->SourceID);
            facts.items.erase(it);
            return nullptr;
        }
        LogInserted(facts.container, f);
        Notify(KindOf(*f), f->ReferenceID, ChangeKind::Added);
        return f;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Chosen by the family bit, as for facts.
GenAttach* RecordStore::InsertAttachment(GenAttach attachment)
{
    const bool family = attachment.IsFamilyAttachment();
    auto& attachments = family ? FamilyAttachments : PersonalAttachments;
    const CitingKind kind = family ? CitingKind::FamilyAttachment : CitingKind::PersonalAttachment;
    try {
        ReserveUndo();
        auto it = attachments.items.emplace(attachment.ReferenceID, std::move(attachment));
        GenAttach* a = &it->second;
        try {
            // An attachment can cite a source but has no note, so the note id is passed as 0, here
            // and wherever the citation is removed.
            CiteAll(kind, a, 0, a->SourceID);
        } catch (const std::bad_alloc&) {
            UnciteAll(kind, a, 0, a->SourceID);
            attachments.items.erase(it);
            return nullptr;
        }
        LogInserted(attachments.container, a);
        Notify(KindOf(*a), a->ReferenceID, ChangeKind::Added);
        return a;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

// Keeps the hint from lying above an id that has just come free. With the hint at 12, erasing id 5
// lowers it to 5, while erasing id 20 leaves it at 12.
void LowerHint(RecordId id, RecordId& hint)
{
    if (id < hint)
        hint = id;
}

} // namespace

// Erases the person record alone and returns false for an unknown id. Names, facts, links and
// families that refer to the person are left to DeletePerson.
bool RecordStore::ErasePerson(RecordId id)
{
    auto it = People.items.find(id);
    if (it == People.items.end())
        return false;
    // Comes before any change, while the record is still in its container and indexes.
    PrepareRemove(People, id);
    // Must run before RemoveEntry, since it needs the record's address and its note and source
    // ids.
    UnciteAll(CitingKind::Person, &it->second, it->second.NoteID, it->second.SourceID);
    RemoveEntry(People, it);
    LowerHint(id, People.lowestFreeHint);
    Notify(RecordKind::Person, id, ChangeKind::Removed);
    return true;
}

// Child links, facts and attachments filed under the family are not touched; DeleteFamily removes
// them first.
bool RecordStore::EraseFamily(RecordId id)
{
    auto it = Families.items.find(id);
    if (it == Families.items.end())
        return false;
    PrepareRemove(Families, id);
    UnindexFamily(&it->second);
    RemoveEntry(Families, it);
    LowerHint(id, Families.lowestFreeHint);
    Notify(RecordKind::Family, id, ChangeKind::Removed);
    return true;
}

// The note itself has no entries to take out of an index. Records that cite it keep its id until
// they are re-pointed.
bool RecordStore::EraseNote(RecordId id)
{
    auto it = Notes.items.find(id);
    if (it == Notes.items.end())
        return false;
    PrepareRemove(Notes, id);
    RemoveEntry(Notes, it);
    LowerHint(id, Notes.lowestFreeHint);
    Notify(RecordKind::Note, id, ChangeKind::Removed);
    return true;
}

bool RecordStore::EraseSource(RecordId id)
{
    auto it = Sources.items.find(id);
    if (it == Sources.items.end())
        return false;
    PrepareRemove(Sources, id);
    // Takes out the source's own reference to its repository. References that other records make
    // to this source are left as they are.
    RemoveCitation(index.holderCitations, it->second.HolderID, CitingKind::Source, &it->second);
    RemoveEntry(Sources, it);
    LowerHint(id, Sources.lowestFreeHint);
    Notify(RecordKind::Source, id, ChangeKind::Removed);
    return true;
}

bool RecordStore::EraseRepository(RecordId id)
{
    auto it = Repositories.items.find(id);
    if (it == Repositories.items.end())
        return false;
    PrepareRemove(Repositories, id);
    RemoveEntry(Repositories, it);
    LowerHint(id, Repositories.lowestFreeHint);
    Notify(RecordKind::Repository, id, ChangeKind::Removed);
    return true;
}

// The link is looked up by its address, because it has no lasting id before the next save. False
// means the container does not hold it.
bool RecordStore::EraseChildLink(const GenChild* link)
{
    auto it = ChildLinks.FindEntry(link);
    if (it == ChildLinks.items.end())
        return false;
    PrepareRemove(ChildLinks, it->first);
    UnindexLink(&it->second);
    // Announced before the entry is removed, because the family id is read from that entry.
    Notify(RecordKind::ChildLink, it->first, ChangeKind::Removed);
    RemoveEntry(ChildLinks, it);
    return true;
}

// Works like EraseChildLink, but a name has only its note and source citations to take out.
bool RecordStore::EraseName(const GenName* name)
{
    auto it = Names.FindEntry(name);
    if (it == Names.items.end())
        return false;
    PrepareRemove(Names, it->first);
    UnciteAll(CitingKind::Name, &it->second, it->second.NoteID, it->second.SourceID);
    Notify(RecordKind::Name, it->first, ChangeKind::Removed);
    RemoveEntry(Names, it);
    return true;
}

// The caller says which container holds the fact. The citing kind comes from that container, so it
// matches the kind the fact was entered under.
bool RecordStore::EraseFact(FACTMULTIMAP& facts, const GenFact* fact)
{
    auto it = facts.FindEntry(fact);
    if (it == facts.items.end())
        return false;
    PrepareRemove(facts, it->first);
    const CitingKind kind = facts.family ? CitingKind::FamilyFact : CitingKind::PersonalFact;
    UnciteAll(kind, &it->second, it->second.NoteID, it->second.SourceID);
    Notify(KindOf(it->second), it->first, ChangeKind::Removed);
    RemoveEntry(facts, it);
    return true;
}

// Follows EraseFact, with note id 0 as in InsertAttachment.
bool RecordStore::EraseAttachment(ATTACHMULTIMAP& attachments, const GenAttach* attachment)
{
    auto it = attachments.FindEntry(attachment);
    if (it == attachments.items.end())
        return false;
    PrepareRemove(attachments, it->first);
    const CitingKind kind =
        attachments.family ? CitingKind::FamilyAttachment : CitingKind::PersonalAttachment;
    UnciteAll(kind, &it->second, 0, it->second.SourceID);
    Notify(KindOf(it->second), it->first, ChangeKind::Removed);
    RemoveEntry(attachments, it);
    return true;
}

// Copies the new content over the old record in place, so pointers to it stay good. The id is
// kept, because it is also the record's key in the map.
void RecordStore::UpdateRecord(GenPerson& target, const GenPerson& value)
{
    PrepareChange(target);
    const RecordId noteId = value.NoteID;
    const RecordId sourceId = value.SourceID;
    GenPerson copy = value;
    copy.ID = target.ID;
    // The copy keeps the old note and source ids for now. If the note changes from 4 to 9, the
    // index still lists the person under 4, and SetNoteId needs to see 4 to move the entry;
    // writing 9 directly would leave the old entry behind.
    copy.NoteID = target.NoteID;
    copy.SourceID = target.SourceID;
    target = std::move(copy);
    SetNoteId(target, noteId);
    SetSourceId(target, sourceId);
    Notify(RecordKind::Person, target.ID, ChangeKind::Changed);
}

void RecordStore::UpdateRecord(GenFamily& target, const GenFamily& value)
{
    // The lists of families by partner change only when a partner does, so other edits skip this
    // step. The comparison has to be made before the target is overwritten.
    if (value.PrimeID != target.PrimeID || value.PartnerID != target.PartnerID)
        PrepareListsChange();
    PrepareChange(target);
    GenFamily copy = value;
    copy.ID = target.ID;
    // Taken out of the index while the old partners, note and source can still be read from the
    // record, and entered again once the new values are in place.
    UnindexFamily(&target);
    target = std::move(copy);
    IndexFamily(&target);
    Notify(RecordKind::Family, target.ID, ChangeKind::Changed);
}

// Replaces the link's content and indexes it anew. The family stays the same even if the value
// names another one, because it is the link's key; MoveChildLink changes it.
void RecordStore::UpdateRecord(GenChild& target, const GenChild& value)
{
    if (value.PersonID != target.PersonID ||
        value.Parent1Relation.ParentID != target.Parent1Relation.ParentID ||
        value.Parent2Relation.ParentID != target.Parent2Relation.ParentID)
        PrepareListsChange();
    PrepareChange(target);
    GenChild copy = value;
    copy.FamilyID = target.FamilyID;
    copy.ID = target.ID;
    UnindexLink(&target);
    target = std::move(copy);
    IndexLink(&target);
    Notify(RecordKind::ChildLink, target.FamilyID, ChangeKind::Changed);
}

// Keeps the person the name belongs to, since that is its key; MoveName changes the owner. Note
// and source go through their setters, as for a person.
void RecordStore::UpdateRecord(GenName& target, const GenName& value)
{
    PrepareChange(target);
    GenName copy = value;
    copy.PersonID = target.PersonID;
    copy.ID = target.ID;
    copy.NoteID = target.NoteID;
    copy.SourceID = target.SourceID;
    target = std::move(copy);
    SetNoteId(target, value.NoteID);
    SetSourceId(target, value.SourceID);
    Notify(RecordKind::Name, target.PersonID, ChangeKind::Changed);
}

// Keeps owner, id and family bit, and takes the rest from the value. A personal fact stays
// personal even if the value carries the family bit.
void RecordStore::UpdateRecord(GenFact& target, const GenFact& value)
{
    PrepareChange(target);
    GenFact copy = value;
    copy.ReferenceID = target.ReferenceID;
    copy.ID = target.ID;
    copy.NoteID = target.NoteID;
    copy.SourceID = target.SourceID;
    // The family bit says which container holds the fact.
    copy.Flags = static_cast<uint16_t>((value.Flags & ~GenFact::FamilyFactFlag) |
                                       (target.Flags & GenFact::FamilyFactFlag));
    target = std::move(copy);
    SetNoteId(target, value.NoteID);
    SetSourceId(target, value.SourceID);
    Notify(KindOf(target), target.ReferenceID, ChangeKind::Changed);
}

void RecordStore::UpdateRecord(GenAttach& target, const GenAttach& value)
{
    PrepareChange(target);
    GenAttach copy = value;
    copy.ReferenceID = target.ReferenceID;
    copy.ID = target.ID;
    copy.SourceID = target.SourceID;
    // The family bit stays with the container here too, and only the other flags come from the
    // value.
    copy.Flags = static_cast<uint16_t>((value.Flags & ~GenAttach::FamilyAttachFlag) |
                                       (target.Flags & GenAttach::FamilyAttachFlag));
    target = std::move(copy);
    SetSourceId(target, value.SourceID);
    Notify(KindOf(target), target.ReferenceID, ChangeKind::Changed);
}

void RecordStore::UpdateRecord(GenSource& target, const GenSource& value)
{
    PrepareChange(target);
    GenSource copy = value;
    copy.ID = target.ID;
    // Held back so that SetHolderId can move the index entry from the old repository to the new
    // one.
    copy.HolderID = target.HolderID;
    target = std::move(copy);
    SetHolderId(target, value.HolderID);
    Notify(RecordKind::Source, target.ID, ChangeKind::Changed);
}

// ---------------------------------------------------------------------------
// Moving records between owners

bool RecordStore::MoveChildLink(GenChild* link, RecordId familyId)
{
    auto it = ChildLinks.FindEntry(link);
    if (it == ChildLinks.items.end() || familyId == 0)
        return false;
    const RecordId oldFamily = it->first;
    PrepareMove(ChildLinks, oldFamily);
    // The link indexes keep container order, so the link leaves them before its key changes and
    // returns once key and FamilyID are both new. It then takes the place that its new family
    // gives it.
    UnindexLink(link);
    ChildLinks.items.rekey(it, familyId);
    LogMoved(ChildLinks, link, oldFamily);
    // The field must equal the container key, because the erase, notify and index code use either
    // one.
    link->FamilyID = familyId;
    IndexLink(link);
    NotifyMove(RecordKind::ChildLink, oldFamily, familyId);
    return true;
}

// Refuses person id 0 and a name the container does not hold. The citations stay as they are: they
// point at the name's address, which the change of key must not alter.
bool RecordStore::MoveName(GenName* name, RecordId personId)
{
    auto it = Names.FindEntry(name);
    if (it == Names.items.end() || personId == 0)
        return false;
    const RecordId oldPerson = it->first;
    PrepareMove(Names, oldPerson);
    Names.items.rekey(it, personId);
    LogMoved(Names, name, oldPerson);
    name->PersonID = personId;
    NotifyMove(RecordKind::Name, oldPerson, personId);
    return true;
}

// A fact moves between owners of the same kind only, since its family bit picks the container. The
// null check comes first because that bit is read before the search.
bool RecordStore::MoveFact(GenFact* fact, RecordId ownerId)
{
    if (fact == nullptr || ownerId == 0)
        return false;
    auto& facts = fact->IsFamilyFact() ? FamilyFacts : PersonalFacts;
    auto it = facts.FindEntry(fact);
    if (it == facts.items.end())
        return false;
    const RecordId oldOwner = it->first;
    PrepareMove(facts, oldOwner);
    facts.items.rekey(it, ownerId);
    LogMoved(facts, fact, oldOwner);
    fact->ReferenceID = ownerId;
    NotifyMove(KindOf(*fact), oldOwner, ownerId);
    return true;
}

// Follows MoveFact, with the attachment's own family bit choosing the container.
bool RecordStore::MoveAttachment(GenAttach* attachment, RecordId ownerId)
{
    if (attachment == nullptr || ownerId == 0)
        return false;
    auto& attachments = attachment->IsFamilyAttachment() ? FamilyAttachments : PersonalAttachments;
    auto it = attachments.FindEntry(attachment);
    if (it == attachments.items.end())
        return false;
    const RecordId oldOwner = it->first;
    PrepareMove(attachments, oldOwner);
    attachments.items.rekey(it, ownerId);
    LogMoved(attachments, attachment, oldOwner);
    attachment->ReferenceID = ownerId;
    NotifyMove(KindOf(*attachment), oldOwner, ownerId);
    return true;
}

// Changes only the order among one owner's facts. An owner without facts is left alone, with
// nothing saved or announced.
void RecordStore::ReorderFacts(FACTMULTIMAP& facts, RecordId ownerId,
                               std::span<GenFact* const> order)
{
    if (!facts.items.contains(ownerId))
        return;
    // The old order is saved while it can still be read from the container.
    SaveOrder(facts, ownerId);
    // The records keep their addresses: those named in the list come first
    // in its order, then every fact it left out, in its old order.
    facts.items.reorder(ownerId, order);
    Notify(facts.family ? RecordKind::FamilyFact : RecordKind::PersonalFact, ownerId,
           ChangeKind::Changed);
}

void RecordStore::Clear()
{
    // One mark tells the undo log that the whole content went, in place of an entry for each
    // record.
    if (undo != nullptr)
        undo->cleared = true;
    Names.items.clear();
    People.items.clear();
    Families.items.clear();
    ChildLinks.items.clear();
    PersonalFacts.items.clear();
    FamilyFacts.items.clear();
    PersonalAttachments.items.clear();
    FamilyAttachments.items.clear();
    Notes.items.clear();
    Sources.items.clear();
    Repositories.items.clear();
    // With the maps empty, id 1 is the lowest free id again.
    People.lowestFreeHint = 1;
    Families.lowestFreeHint = 1;
    Notes.lowestFreeHint = 1;
    Sources.lowestFreeHint = 1;
    Repositories.lowestFreeHint = 1;
    // The indexes point at the records just erased, so they are replaced by empty ones.
    index = Indexes{};
    NotifyEverything();
}

void RecordStore::Swap(RecordStore& other)
{
    // Swapping a store with itself changes nothing, so it must not mark the undo log as cleared or
    // announce a change.
    if (&other == this)
        return;
    if (undo != nullptr)
        undo->cleared = true;
    // The hint belongs to the content and travels with it. If it stayed behind, a store that
    // received ids 1 to 50 might keep a hint meant for quite different ids.
    auto swapMap = [](auto& a, auto& b) {
        a.items.swap(b.items);
        std::swap(a.lowestFreeHint, b.lowestFreeHint);
    };
    swapMap(People, other.People);
    swapMap(Families, other.Families);
    swapMap(Notes, other.Notes);
    swapMap(Sources, other.Sources);
    swapMap(Repositories, other.Repositories);
    // These containers are keyed by owner and have no free-id hint, so only their items change
    // places.
    ChildLinks.items.swap(other.ChildLinks.items);
    Names.items.swap(other.Names.items);
    PersonalFacts.items.swap(other.PersonalFacts.items);
    FamilyFacts.items.swap(other.FamilyFacts.items);
    PersonalAttachments.items.swap(other.PersonalAttachments.items);
    FamilyAttachments.items.swap(other.FamilyAttachments.items);
    // The indexes hold pointers to the records, so they must go along with the containers they
    // describe.
    std::swap(index, other.index);
    std::swap(Header, other.Header);
    // Each store has its own change log, and the content of both is now different.
    NotifyEverything();
    other.NotifyEverything();
}

} // namespace kestrin
