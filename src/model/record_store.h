#pragma once

// The in-memory database: eleven id-keyed containers and the indexes that keep
// look-ups over one person or family proportional to the answer.
//
// Records live in KeyedRecords containers, so a pointer to a record stays
// valid until that record is deleted; lists handed to windows hold such
// pointers. Iterators are positions: a change to a container invalidates them.
// Records are read and written in place, except for the fields the indexes
// are built on, which change only through the store:
//   - the key field of every record (move a record with the Move* functions);
//   - GenFamily::PrimeID and PartnerID (SetFamilyPartners);
//   - GenChild::PersonID and the two ParentIDs (SetChildLinkPerson,
//     SetChildLinkParents);
//   - every NoteID and SourceID, and GenSource::HolderID (SetNoteId,
//     SetSourceId, SetHolderId).
// An edit dialog that copies a whole record back calls UpdateRecord, which
// does all of that at once. CheckIndexes tells whether the indexes still match
// the records.

#include "model/fact_types.h"
#include "model/id_lists.h"
#include "model/keyed_records.h"
#include "model/record_change.h"
#include "model/records.h"
#include "model/undo_storage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace kestrin {

class RecordStore;

// Which of the store's eleven containers.
enum class StoreContainer : uint8_t {
    People,
    Families,
    ChildLinks,
    Notes,
    Sources,
    Names,
    PersonalFacts,
    FamilyFacts,
    PersonalAttachments,
    FamilyAttachments,
    Repositories
};

// The key under which a record sits in its container.
inline RecordId StoreKey(const GenPerson& r)
{
    return r.ID;
}
inline RecordId StoreKey(const GenFamily& r)
{
    return r.ID;
}
inline RecordId StoreKey(const GenChild& r)
{
    return r.FamilyID;
}
inline RecordId StoreKey(const GenNote& r)
{
    return r.ID;
}
inline RecordId StoreKey(const GenSource& r)
{
    return r.ID;
}
inline RecordId StoreKey(const GenName& r)
{
    return r.PersonID;
}
inline RecordId StoreKey(const GenFact& r)
{
    return r.ReferenceID;
}
inline RecordId StoreKey(const GenAttach& r)
{
    return r.ReferenceID;
}
inline RecordId StoreKey(const GenHolder& r)
{
    return r.ID;
}

// A unique map from a record's own id to the record, ascending by id.
template <class T> class RecordMap
{
  public:
    using Map = KeyedRecords<T, true>;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;

    RecordMap(const RecordMap&) = delete;
    RecordMap& operator=(const RecordMap&) = delete;

    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }

    T* Find(RecordId id)
    {
        auto it = items.find(id);
        return it == items.end() ? nullptr : &it->second;
    }
    const T* Find(RecordId id) const
    {
        auto it = items.find(id);
        return it == items.end() ? nullptr : &it->second;
    }
    bool Contains(RecordId id) const { return items.contains(id); }
    const Map& Items() const { return items; }
    iterator FindIterator(RecordId id) { return items.find(id); }
    const_iterator FindIterator(RecordId id) const { return items.find(id); }

    // The largest id in the map, 0 when it is empty.
    RecordId MaxId() const { return items.empty() ? 0 : items.rbegin()->first; }

    // The lowest id that no record has (ids start at 1).
    RecordId NextFreeId() const;

    RecordStore& Store() const { return store; }

  private:
    friend class RecordStore;
    RecordMap(RecordStore& owner, StoreContainer where) : store(owner), container(where) {}

    RecordStore& store;
    StoreContainer container;
    Map items;
    // Every id below this one is taken; deletions lower it, look-ups raise it.
    mutable RecordId lowestFreeHint = 1;
};

// A multimap from an owner id to records, ascending by owner and, within one
// owner, in the order of insertion.
template <class T> class RecordMultiMap
{
  public:
    using Map = KeyedRecords<T>;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;

    RecordMultiMap(const RecordMultiMap&) = delete;
    RecordMultiMap& operator=(const RecordMultiMap&) = delete;

    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    const Map& Items() const { return items; }

    // A pair of iterators to loop over. (std::ranges::subrange would do, but
    // clang 14, which builds the fuzz targets, cannot compile it with GCC 12's
    // library.)
    template <class It> struct IteratorRange
    {
        It First;
        It Last;
        It begin() const { return First; }
        It end() const { return Last; }
        bool empty() const { return First == Last; }
    };

    // The records of one owner, in container order: for (auto& [key, rec] : Range(id)).
    IteratorRange<iterator> Range(RecordId key)
    {
        auto [first, last] = items.equal_range(key);
        return {first, last};
    }
    IteratorRange<const_iterator> Range(RecordId key) const
    {
        auto [first, last] = items.equal_range(key);
        return {first, last};
    }
    size_t Count(RecordId key) const { return items.count(key); }
    bool Contains(RecordId key) const { return items.contains(key); }
    // The container entry that holds exactly this record.
    iterator FindEntry(const T* record);

    RecordStore& Store() const { return store; }
    bool HoldsFamilyRecords() const { return family; }

  private:
    friend class RecordStore;
    RecordMultiMap(RecordStore& owner, StoreContainer where, bool familyFlag)
        : store(owner), container(where), family(familyFlag)
    {
    }

    RecordStore& store;
    StoreContainer container;
    Map items;
    bool family; // the family facts or attachments rather than the personal ones
};

using PERSONMAP = RecordMap<GenPerson>;
using FAMILYMAP = RecordMap<GenFamily>;
using CHILDMULTIMAP = RecordMultiMap<GenChild>;
using NOTEMAP = RecordMap<GenNote>;
using SOURCEMAP = RecordMap<GenSource>;
using NAMEMULTIMAP = RecordMultiMap<GenName>;
using FACTMULTIMAP = RecordMultiMap<GenFact>;
using ATTACHMULTIMAP = RecordMultiMap<GenAttach>;
using HOLDERMAP = RecordMap<GenHolder>;

// Which record a reference to a note, source or repository sits in.
enum class CitingKind : uint8_t {
    Source, // a source's repository
    Name,
    Person,
    Family,
    ChildLink,
    PersonalFact,
    FamilyFact,
    PersonalAttachment,
    FamilyAttachment
};

// A record that refers to a note, source or repository.
using CitingRecord =
    std::variant<GenSource*, GenName*, GenPerson*, GenFamily*, GenChild*, GenFact*, GenAttach*>;

class RecordStore
{
  public:
    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    PERSONMAP People{*this, StoreContainer::People};
    FAMILYMAP Families{*this, StoreContainer::Families};
    CHILDMULTIMAP ChildLinks{*this, StoreContainer::ChildLinks, false};
    NOTEMAP Notes{*this, StoreContainer::Notes};
    SOURCEMAP Sources{*this, StoreContainer::Sources};
    NAMEMULTIMAP Names{*this, StoreContainer::Names, false};
    FACTMULTIMAP PersonalFacts{*this, StoreContainer::PersonalFacts, false};
    FACTMULTIMAP FamilyFacts{*this, StoreContainer::FamilyFacts, true};
    ATTACHMULTIMAP PersonalAttachments{*this, StoreContainer::PersonalAttachments, false};
    ATTACHMULTIMAP FamilyAttachments{*this, StoreContainer::FamilyAttachments, true};
    HOLDERMAP Repositories{*this, StoreContainer::Repositories};

    // The database's own details; ClearRecordStore leaves them alone.
    GenHeader Header;

    // Where the store's operations report what they change, while an edit
    // scope has one attached; null otherwise (loads and imports fill fresh
    // stores with nobody listening).
    struct ChangeLog
    {
        std::vector<RecordChange> Changes;
        bool Everything = false; // a splice, clear or swap: anything may differ
    };
    void AttachChangeLog(ChangeLog* log) { changeLog = log; }
    ChangeLog* AttachedChangeLog() const { return changeLog; }

    // What puts the store back as it was when the log was attached: the
    // records inserted since, those erased (kept alive at their addresses
    // until the log is committed), the first old copy of each record changed
    // and, for an owner whose records left, moved or were reordered, their
    // order before. Its size follows the changes, never the store.
  private:
    struct Indexes;

  public:
    class UndoLog
    {
      public:
        UndoLog();
        ~UndoLog();
        UndoLog(const UndoLog&) = delete;
        UndoLog& operator=(const UndoLog&) = delete;
        bool Empty() const { return entries.Empty() && !cleared; }

      private:
        friend class RecordStore;
        // Empties the log and gives its memory back.
        void Reset() noexcept;
        enum class Step : uint8_t {
            Inserted,
            Erased,
            Changed,
            ChangedText,
            ChangedNumber,
            Moved,
            Order
        };
        struct Entry
        {
            Step What;
            StoreContainer Where;
            RecordId Key; // Moved: the old owner; Order: the owner; ChangedNumber: the old number
            void* Record; // Erased: the container's entry; ChangedText, ChangedNumber: the field;
                          // otherwise the record
            void* Old;    // Changed: the old copy; ChangedText: the old text; Order: the old order
        };
        ChunkedLog<Entry> entries;
        std::tuple<ChunkedLog<GenPerson>, ChunkedLog<GenFamily>, ChunkedLog<GenChild>,
                   ChunkedLog<GenNote>, ChunkedLog<GenSource>, ChunkedLog<GenName>,
                   ChunkedLog<GenFact>, ChunkedLog<GenAttach>, ChunkedLog<GenHolder>>
            copies;
        ChunkedLog<std::string> texts;
        // Each kept order holds the container's entries of one key;
        // putting one back sorts a copy in orderScratch, which has room for
        // the longest.
        ChunkedLog<std::vector<void*>> orders;
        std::vector<void*> orderScratch;
        // The lists of child links and families by person as they were
        // before the first change that moves anything in them, made before
        // that change (lists), and how many entries the log held then: put
        // back whole, they need no memory.
        std::unique_ptr<Indexes> lists;
        size_t listsAt = 0;
        // The records copied whole, and the text fields whose old text is
        // kept (by the field's address, which is never a record's).
        AddressSet copied;
        std::set<std::pair<StoreContainer, RecordId>> ordered;
        bool cleared = false;      // a Clear or Swap, which no log holds
        bool spliceFailed = false; // a splice ran out of memory half-way through indexing
    };
    void AttachUndoLog(UndoLog* log) { undo = log; }
    // Puts every record back as it was when the log was attached, with
    // exact indexes, reports nothing and empties the log. Inserted records
    // and changes to plain fields are undone without taking memory. False
    // when the log could not hold everything (a Clear or Swap, or memory ran
    // out while putting an erased record back).
    bool RollBack(UndoLog& log) noexcept;
    // Keeps the changes: frees the erased records and empties the log.
    void Commit(UndoLog& log) noexcept;
    // Keeps an old copy of a stored record before its plain fields are
    // written in place (the edit scope's Edit calls these). Throws
    // std::bad_alloc, before anything changed, when memory runs out.
    void PrepareChange(const GenPerson& record);
    void PrepareChange(const GenFamily& record);
    void PrepareChange(const GenChild& record);
    void PrepareChange(const GenNote& record);
    void PrepareChange(const GenSource& record);
    void PrepareChange(const GenName& record);
    void PrepareChange(const GenFact& record);
    void PrepareChange(const GenAttach& record);
    void PrepareChange(const GenHolder& record);
    // For a caller about to overwrite one plain text field: only the old
    // text is kept, moved out of the record, which leaves the field empty
    // (a bulk replace writes a new text in millions of records). Throws
    // std::bad_alloc, before anything changed, when memory runs out.
    template <class T> void PrepareTextChange(const T& record, std::string T::*field);
    // The same for one 32-bit number field that no index is built on (the
    // id of a record kept by its owner, a child's order): only the old
    // number is kept.
    template <class T, class N> void PrepareNumberChange(const T& record, N T::*field);

    // Insert ready records (loaders, importers, the clipboard reader, new
    // child links). A record of a unique map needs a free id other than 0;
    // otherwise, and when memory runs out, nothing is inserted and the result
    // is null. Facts and attachments go to the personal or family container
    // by their family bit.
    GenPerson* InsertPerson(GenPerson person);
    GenFamily* InsertFamily(GenFamily family);
    GenNote* InsertNote(GenNote note);
    GenSource* InsertSource(GenSource source);
    GenHolder* InsertRepository(GenHolder holder);
    GenChild* InsertChildLink(GenChild link);
    GenName* InsertName(GenName name);
    GenFact* InsertFact(GenFact fact);
    GenAttach* InsertAttachment(GenAttach attachment);

    // Hand over names or facts that a loader built in the containers' own
    // node maps (an import builds millions). Into an empty container they are
    // swapped in without touching a record; otherwise each node is spliced in
    // after the store's records of the same owner. Facts take the family bit
    // of the container they land in. The given map is left empty.
    void SpliceNames(NAMEMULTIMAP::Map& names);
    void SpliceFacts(FACTMULTIMAP::Map& facts, bool family);
    // The same for people, families and child links, which the indexes
    // take up too (in one pass when the store had none). False when an id
    // was taken already or memory ran out; the records that were spliced
    // stay in the store.
    bool SplicePeople(PERSONMAP::Map& people);
    bool SpliceFamilies(FAMILYMAP::Map& families);
    bool SpliceChildLinks(CHILDMULTIMAP::Map& links);

    // Remove single records; nothing cascades (see the Delete* functions).
    bool ErasePerson(RecordId id);
    bool EraseFamily(RecordId id);
    bool EraseNote(RecordId id);
    bool EraseSource(RecordId id);
    bool EraseRepository(RecordId id);
    bool EraseChildLink(const GenChild* link);
    bool EraseName(const GenName* name);
    bool EraseFact(FACTMULTIMAP& facts, const GenFact* fact);
    bool EraseAttachment(ATTACHMULTIMAP& attachments, const GenAttach* attachment);

    // Change indexed fields of a stored record.
    void SetFamilyPartners(GenFamily& family, RecordId primeId, RecordId partnerId);
    void SetChildLinkPerson(GenChild& link, RecordId personId);
    void SetChildLinkParents(GenChild& link, ParentRelation parent1, ParentRelation parent2);
    void SetNoteId(GenPerson& record, RecordId noteId);
    void SetNoteId(GenFamily& record, RecordId noteId);
    void SetNoteId(GenChild& record, RecordId noteId);
    void SetNoteId(GenName& record, RecordId noteId);
    void SetNoteId(GenFact& record, RecordId noteId);
    void SetSourceId(GenPerson& record, RecordId sourceId);
    void SetSourceId(GenFamily& record, RecordId sourceId);
    void SetSourceId(GenChild& record, RecordId sourceId);
    void SetSourceId(GenName& record, RecordId sourceId);
    void SetSourceId(GenFact& record, RecordId sourceId);
    void SetSourceId(GenAttach& record, RecordId sourceId);
    void SetHolderId(GenSource& source, RecordId holderId);

    // Copy an edited record over the stored one, keeping the stored record's
    // key and own id, and bring the indexes up to date.
    void UpdateRecord(GenPerson& target, const GenPerson& value);
    void UpdateRecord(GenFamily& target, const GenFamily& value);
    void UpdateRecord(GenChild& target, const GenChild& value);
    void UpdateRecord(GenName& target, const GenName& value);
    void UpdateRecord(GenFact& target, const GenFact& value);
    void UpdateRecord(GenAttach& target, const GenAttach& value);
    void UpdateRecord(GenSource& target, const GenSource& value);

    // Move a record to another owner (merges). It goes after the new owner's
    // records and keeps its address. False when it is not in the store or the
    // new owner id is 0.
    bool MoveChildLink(GenChild* link, RecordId familyId);
    bool MoveName(GenName* name, RecordId personId);
    bool MoveFact(GenFact* fact, RecordId ownerId);
    bool MoveAttachment(GenAttach* attachment, RecordId ownerId);

    // Puts the given facts of one owner first, in the given order; see
    // ReorderFactsFromListView.
    void ReorderFacts(FACTMULTIMAP& facts, RecordId ownerId, std::span<GenFact* const> order);

    // Index look-ups. Each list is in container order and stays valid until
    // the store changes.
    std::span<GenChild* const> LinksOfChild(RecordId personId) const;
    std::span<GenChild* const> LinksOfParent(RecordId personId) const;
    std::span<GenFamily* const> FamiliesOfPartner(RecordId personId) const;

    struct Citation
    {
        RecordId Id; // the note, source or repository cited
        CitingKind Kind;
        CitingRecord Record;
        friend auto operator<=>(const Citation&, const Citation&) = default;
    };
    // The records that cite one note or source, in no particular order. The
    // index behind them is built on first use (re-pointing is rare, loading
    // is not) and kept up to date from then on.
    std::vector<Citation> NoteCitations(RecordId noteId) const;
    std::vector<Citation> SourceCitations(RecordId sourceId) const;
    std::vector<GenSource*> SourcesInRepository(RecordId holderId);
    std::vector<const GenSource*> SourcesInRepository(RecordId holderId) const;

    // Empties all eleven containers and their indexes.
    void Clear();

    // Exchanges the whole contents (records, indexes and header) with
    // another store; records keep their addresses. A loader
    // fills a fresh store and swaps it in only when the whole file was read.
    void Swap(RecordStore& other);

    // Rebuilds every index from the records.
    void RebuildIndexes();

    // Empty when the indexes match the records; otherwise a description of
    // the first difference.
    std::string CheckIndexes() const;

  private:
    template <class T> friend class RecordMultiMap;

    using LinkIndex = IdLists<GenChild>;
    using FamilyIndex = IdLists<GenFamily>;

    bool LinkPrecedes(const GenChild* a, const GenChild* b) const;
    void AddLinkTo(LinkIndex& index, RecordId key, GenChild* link);
    static void RemoveLinkFrom(LinkIndex& index, RecordId key, const GenChild* link);
    void IndexLink(GenChild* link);
    void UnindexLink(const GenChild* link);
    void IndexFamily(GenFamily* family);
    void UnindexFamily(const GenFamily* family);

    void AddCitation(std::set<Citation>& index, RecordId id, CitingKind kind, CitingRecord record);
    void RemoveCitation(std::set<Citation>& index, RecordId id, CitingKind kind,
                        CitingRecord record);
    template <class T>
    void ChangeCitation(std::set<Citation>& index, RecordId& field, RecordId value, CitingKind kind,
                        T& record);
    void CiteAll(CitingKind kind, CitingRecord record, RecordId noteId, RecordId sourceId);
    // Cites spliced records; when memory runs out, drops the citation index
    // to be built again on its next use.
    template <class Map, class Kind> void CiteSpliced(Map& records, Kind kindOf);
    // Moves every node of source into target, calling index on each record
    // that arrived; false when a node's key was taken or indexing ran out of
    // memory (the indexes are then rebuilt from the records).
    template <class Map, class Index> bool SpliceIndexed(Map& target, Map& source, Index index);
    // Moves every node of source into the empty target and indexes them
    // all with indexAll; false when that ran out of memory (as above).
    template <class Map, class IndexAll>
    bool SpliceIntoEmpty(Map& target, Map& source, StoreContainer container, IndexAll indexAll);
    // After memory ran out in a splice: the undo log undoes it, or the
    // indexes are rebuilt from the records. Answers false.
    bool SpliceRanOutOfMemory();
    void UnciteAll(CitingKind kind, CitingRecord record, RecordId noteId, RecordId sourceId);

    struct Indexes
    {
        LinkIndex linksByChild;
        LinkIndex linksByParent;
        FamilyIndex familiesByPartner;
        // Built on first use, also by a reader of a const store: a cache
        // of what the records say, not part of them.
        mutable std::set<Citation> noteCitations;
        mutable std::set<Citation> sourceCitations;
        mutable std::set<Citation> holderCitations;
        mutable bool citationsBuilt = false;
    };
    Indexes BuildIndexes(bool withCitations) const;
    // Adds a link at the end of its lists: callers go in container order.
    static void AppendLink(Indexes& into, GenChild* link);
    // Adds a family at the end of its partners' lists, likewise.
    static void AppendFamily(Indexes& into, GenFamily* family);
    // Every family added at the end of its partners' lists in container
    // order, as BuildIndexes does; throws std::bad_alloc when memory runs
    // out.
    static void AppendAllFamilies(Indexes& into, FAMILYMAP::Map& families);
    // Room for an index of about that many lists by person id.
    size_t PersonListRoom(size_t lists) const;
    // After memory ran out half-way through indexing: the indexes built
    // again from the records, or empty when even that fails.
    void RebuildIndexesAfterFailure();
    void BuildCitations(const Indexes& built) const;
    void EnsureCitations() const;
    void DropCitations() noexcept;

    Indexes index;

    // Comes after the change it reports, so it must not fail: a change that
    // finds no room in the list is reported as "anything may have changed".
    void Notify(RecordKind kind, RecordId key, ChangeKind change) noexcept
    {
        if (changeLog == nullptr)
            return;
        try {
            changeLog->Changes.push_back({kind, key, change});
        } catch (const std::bad_alloc&) {
            changeLog->Everything = true;
        }
    }
    void NotifyMove(RecordKind kind, RecordId from, RecordId to);
    void NotifyEverything();
    ChangeLog* changeLog = nullptr;

    // Undo: room for more entries (before a change, so that logging it
    // cannot fail after), logging, and removal that keeps the record.
    UndoLog* undo = nullptr;
    void ReserveUndo(size_t more = 1);
    void LogInserted(StoreContainer where, void* record) noexcept;
    template <class T> void SaveOld(StoreContainer where, const T& record);
    template <class T> void SaveOrder(RecordMultiMap<T>& records, RecordId key);
    // Before a record leaves a container under an undo log.
    template <class Map> void PrepareRemove(Map& records, RecordId key);
    // Before the first change in a scope to what the lists of child links
    // and families by person hold or their order: keeps them as they are.
    void PrepareListsChange();
    template <class Map> void RemoveEntry(Map& records, typename Map::Map::iterator at);
    template <class T> void PrepareMove(RecordMultiMap<T>& records, RecordId oldKey);
    template <class T>
    void LogMoved(RecordMultiMap<T>& records, T* record, RecordId oldKey) noexcept;
    template <class Visit> void WithContainer(StoreContainer where, Visit visit);
    template <class T> void UnindexInserted(StoreContainer where, T& record);
    bool UndoEntry(UndoLog& log, const UndoLog::Entry& entry, bool indexed);
};

// The kind under which a fact or attachment is reported: by its family bit.
RecordKind KindOf(const GenFact& fact);
RecordKind KindOf(const GenAttach& attachment);

template <class T> RecordId RecordMap<T>::NextFreeId() const
{
    if (items.empty())
        return 1;
    // Ids exactly 1 to n: no gap to look for.
    if (items.rbegin()->first == items.size())
        return static_cast<RecordId>(items.size()) + 1;
    // Walk on from the hint over the run of taken ids; the hint keeps what
    // earlier calls learnt, so filling gaps one by one stays linear overall.
    auto it = items.lower_bound(lowestFreeHint);
    while (it != items.end() && it->first == lowestFreeHint) {
        ++lowestFreeHint;
        ++it;
    }
    return lowestFreeHint;
}

template <class T>
typename RecordMultiMap<T>::iterator RecordMultiMap<T>::FindEntry(const T* record)
{
    if (record == nullptr)
        return items.end();
    auto [first, last] = items.equal_range(StoreKey(*record));
    for (auto it = first; it != last; ++it) {
        if (&it->second == record)
            return it;
    }
    return items.end();
}

// The one table of which records refer to notes, sources and repositories
// through which fields. visit(kind, record, noteId, sourceId, holderId) is
// called for every record that can cite, in a fixed order of containers (ids
// are 0 where the record has no such field or cites nothing); the citation
// index, re-pointing and the search for unused evidence all walk it.
template <class Store, class Visit> void ForEachEvidenceReference(Store& store, Visit visit)
{
    auto citing = [](auto& record) {
        return const_cast<std::remove_const_t<std::remove_reference_t<decltype(record)>>*>(&record);
    };
    for (auto& [key, link] : store.ChildLinks)
        visit(CitingKind::ChildLink, CitingRecord(citing(link)), link.NoteID, link.SourceID,
              RecordId{0});
    for (auto& [id, family] : store.Families)
        visit(CitingKind::Family, CitingRecord(citing(family)), family.NoteID, family.SourceID,
              RecordId{0});
    for (auto& [id, person] : store.People)
        visit(CitingKind::Person, CitingRecord(citing(person)), person.NoteID, person.SourceID,
              RecordId{0});
    for (auto& [key, name] : store.Names)
        visit(CitingKind::Name, CitingRecord(citing(name)), name.NoteID, name.SourceID,
              RecordId{0});
    for (auto& [key, fact] : store.PersonalFacts)
        visit(CitingKind::PersonalFact, CitingRecord(citing(fact)), fact.NoteID, fact.SourceID,
              RecordId{0});
    for (auto& [key, fact] : store.FamilyFacts)
        visit(CitingKind::FamilyFact, CitingRecord(citing(fact)), fact.NoteID, fact.SourceID,
              RecordId{0});
    for (auto& [key, att] : store.PersonalAttachments)
        visit(CitingKind::PersonalAttachment, CitingRecord(citing(att)), RecordId{0}, att.SourceID,
              RecordId{0});
    for (auto& [key, att] : store.FamilyAttachments)
        visit(CitingKind::FamilyAttachment, CitingRecord(citing(att)), RecordId{0}, att.SourceID,
              RecordId{0});
    for (auto& [id, source] : store.Sources)
        visit(CitingKind::Source, CitingRecord(citing(source)), RecordId{0}, RecordId{0},
              source.HolderID);
}

// Ids.
RecordId NextFreeId(const PERSONMAP& map);
RecordId NextFreeId(const FAMILYMAP& map);
RecordId NextFreeId(const NOTEMAP& map);
RecordId NextFreeId(const SOURCEMAP& map);
RecordId NextFreeId(const HOLDERMAP& map);
void AssignSequentialIds(RecordStore& store);

// Create. Each returns the new record, or null when memory runs out or the
// owner id is 0. NewFact and NewAttachment also refuse a family flag that
// does not match the container.
GenPerson* NewPerson(RecordStore& store, std::string_view surname);
GenFamily* NewFamily(FAMILYMAP& families);
GenNote* NewNote(NOTEMAP& notes);
GenSource* NewSource(SOURCEMAP& sources);
GenHolder* NewRepository(HOLDERMAP& repositories);
GenName* NewName(NAMEMULTIMAP& names, std::string_view surname, RecordId personId);
GenFact* NewFact(FACTMULTIMAP& facts, RecordId ownerId, bool familyFlag);
GenAttach* NewAttachment(ATTACHMULTIMAP& attachments, RecordId ownerId, bool familyFlag);

// Delete. Each does nothing when the record or id is not found.
void DeleteChildLink(CHILDMULTIMAP& links, const GenChild* link);
void DeleteName(NAMEMULTIMAP& names, const GenName* name);
void DeleteFact(FACTMULTIMAP& facts, const GenFact* fact);
void DeleteAttachment(ATTACHMULTIMAP& attachments, const GenAttach* attachment);
void DeleteChildLinksOf(CHILDMULTIMAP& links, RecordId familyId);
void DeleteAllNamesOf(NAMEMULTIMAP& names, RecordId personId);
void DeleteAllFactsOf(FACTMULTIMAP& facts, RecordId ownerId);
void DeleteAllAttachmentsOf(ATTACHMULTIMAP& attachments, RecordId ownerId);
void DeleteNote(NOTEMAP& notes, RecordId noteId);
void DeleteSource(SOURCEMAP& sources, RecordId sourceId);
void DeleteRepository(HOLDERMAP& repositories, RecordId repositoryId);
void DeletePersonRecord(RecordStore& store, RecordId personId);
void DeleteFamilyRecord(FAMILYMAP& families, RecordId familyId);
void DeleteFamily(RecordStore& store, RecordId familyId);
void DeletePerson(RecordStore& store, RecordId personId, bool deletePartnerFamilies);

// Re-point every reference to the old id to the new id (0 clears them).
void ReplaceNoteReferences(RecordStore& store, RecordId oldId, RecordId newId);
void ReplaceSourceReferences(RecordStore& store, RecordId oldId, RecordId newId);
void ReplaceRepositoryReferences(RecordStore& store, RecordId oldId, RecordId newId);

void ClearRecordStore(RecordStore& store);

} // namespace kestrin
