// The store's undo log: what an edit scope keeps so that a command that
// fails half-way leaves the records as they were.
//
// Every store operation logs its step before or as it changes a container;
// rolling back undoes the steps newest first, so that each finds the
// container as the step left it. Inserted records and changed plain fields
// are undone with the indexes kept up to date and without taking memory (a
// command that ran out of memory must still be undone); anything else
// (erased, moved or reordered records, changed indexed fields) ends with the
// indexes built again from the records.

#include "model/record_store.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace kestrin {

namespace {

// Picks the log by record type; std::get compiles only if the tuple holds exactly one
// ChunkedLog<T>.
template <class T> ChunkedLog<T>& CopiesOf(auto& copies)
{
    return std::get<ChunkedLog<T>>(copies);
}

// Whether restoring the old copy over the record leaves the indexes as they
// are: the fields they are built on are the same.
bool SameIndexedFields(const GenPerson& a, const GenPerson& b)
{
    return a.NoteID == b.NoteID && a.SourceID == b.SourceID;
}
bool SameIndexedFields(const GenFamily& a, const GenFamily& b)
{
    return a.PrimeID == b.PrimeID && a.PartnerID == b.PartnerID && a.NoteID == b.NoteID &&
           a.SourceID == b.SourceID;
}
bool SameIndexedFields(const GenChild& a, const GenChild& b)
{
    return a.FamilyID == b.FamilyID && a.PersonID == b.PersonID &&
           a.Parent1Relation.ParentID == b.Parent1Relation.ParentID &&
           a.Parent2Relation.ParentID == b.Parent2Relation.ParentID && a.NoteID == b.NoteID &&
           a.SourceID == b.SourceID;
}
bool SameIndexedFields(const GenName& a, const GenName& b)
{
    return a.PersonID == b.PersonID && a.NoteID == b.NoteID && a.SourceID == b.SourceID;
}
bool SameIndexedFields(const GenFact& a, const GenFact& b)
{
    return a.ReferenceID == b.ReferenceID && a.NoteID == b.NoteID && a.SourceID == b.SourceID;
}
bool SameIndexedFields(const GenAttach& a, const GenAttach& b)
{
    return a.ReferenceID == b.ReferenceID && a.SourceID == b.SourceID;
}
bool SameIndexedFields(const GenSource& a, const GenSource& b)
{
    return a.ID == b.ID && a.HolderID == b.HolderID;
}
// A note is compared by its own ID alone, so undoing a change to its other fields leaves the
// citations standing.
bool SameIndexedFields(const GenNote& a, const GenNote& b)
{
    return a.ID == b.ID;
}
bool SameIndexedFields(const GenHolder& a, const GenHolder& b)
{
    return a.ID == b.ID;
}

// SetOwner writes the field that repeats a record's multimap key. Undoing a move changes both,
// since key and field have to agree.
void SetOwner(GenChild& r, RecordId id)
{
    r.FamilyID = id;
}
void SetOwner(GenName& r, RecordId id)
{
    r.PersonID = id;
}
void SetOwner(GenFact& r, RecordId id)
{
    r.ReferenceID = id;
}
void SetOwner(GenAttach& r, RecordId id)
{
    r.ReferenceID = id;
}

StoreContainer ContainerOf(const GenPerson&)
{
    return StoreContainer::People;
}
StoreContainer ContainerOf(const GenFamily&)
{
    return StoreContainer::Families;
}
StoreContainer ContainerOf(const GenChild&)
{
    return StoreContainer::ChildLinks;
}
StoreContainer ContainerOf(const GenNote&)
{
    return StoreContainer::Notes;
}
StoreContainer ContainerOf(const GenSource&)
{
    return StoreContainer::Sources;
}
StoreContainer ContainerOf(const GenName&)
{
    return StoreContainer::Names;
}
// For facts and attachments the record itself tells which of two containers holds it, so ask while
// the record still has the kind it is stored under.
StoreContainer ContainerOf(const GenFact& r)
{
    return r.IsFamilyFact() ? StoreContainer::FamilyFacts : StoreContainer::PersonalFacts;
}
StoreContainer ContainerOf(const GenAttach& r)
{
    return r.IsFamilyAttachment() ? StoreContainer::FamilyAttachments
                                  : StoreContainer::PersonalAttachments;
}
StoreContainer ContainerOf(const GenHolder&)
{
    return StoreContainer::Repositories;
}

// Tells maps with one record per key from multimaps at compile time; only the latter have an order
// within a key to save and records that can move to another key.
template <class Map> constexpr bool IsUnique = false;
template <class T> constexpr bool IsUnique<RecordMap<T>> = true;

} // namespace

RecordStore::UndoLog::UndoLog() = default;
RecordStore::UndoLog::~UndoLog() = default;

// The visitor is compiled for all eleven containers, not just the one chosen at run time. Code
// that fits only some of them has to sit behind if constexpr.
template <class Visit> void RecordStore::WithContainer(StoreContainer where, Visit visit)
{
    switch (where) {
    case StoreContainer::People:
        return visit(People);
    case StoreContainer::Families:
        return visit(Families);
    case StoreContainer::ChildLinks:
        return visit(ChildLinks);
    case StoreContainer::Notes:
        return visit(Notes);
    case StoreContainer::Sources:
        return visit(Sources);
    case StoreContainer::Names:
        return visit(Names);
    case StoreContainer::PersonalFacts:
        return visit(PersonalFacts);
    case StoreContainer::FamilyFacts:
        return visit(FamilyFacts);
    case StoreContainer::PersonalAttachments:
        return visit(PersonalAttachments);
    case StoreContainer::FamilyAttachments:
        return visit(FamilyAttachments);
    case StoreContainer::Repositories:
        return visit(Repositories);
    }
}

// ---------------------------------------------------------------------------
// Logging

void RecordStore::ReserveUndo(size_t more)
{
    // With no log attached, nothing is recorded and changes cannot be undone.
    if (undo != nullptr)
        undo->entries.Reserve(more);
}

// Being noexcept, this relies on an earlier ReserveUndo: a push that ran out of memory here would
// end the program.
void RecordStore::LogInserted(StoreContainer where, void* record) noexcept
{
    if (undo != nullptr)
        undo->entries.PushBack(UndoLog::Entry{UndoLog::Step::Inserted, where, 0, record, nullptr});
}

// Keeps a whole copy of the record as it was at its first change in the scope. Later changes find
// its address in copied and log nothing, as the first copy is the state to return to. Call it
// before changing the record.
template <class T> void RecordStore::SaveOld(StoreContainer where, const T& record)
{
    if (undo == nullptr)
        return;
    // One look-up: a bulk edit changes each of millions of records once.
    if (undo->copied.Contains(&record))
        return;
    // Room for the mark, the entry and the copy is made first. Copying the record can still throw,
    // but then neither mark nor entry exists, and a later attempt starts afresh.
    undo->copied.ReserveOne();
    ReserveUndo();
    auto& copies = CopiesOf<T>(undo->copies);
    copies.Reserve(1);
    // The entry below points at this element, so the log must not move its elements when it grows.
    T& old = copies.PushBack(record);
    undo->copied.Insert(&record);
    undo->entries.PushBack(
        UndoLog::Entry{UndoLog::Step::Changed, where, 0, const_cast<T*>(&record), &old});
}

// Saves one text by moving it out of the record, which is cheaper than copying the whole record.
// The field is then left with unspecified content, but on the early returns it keeps its text, so
// the caller has to assign a complete new value and not append to the old one.
template <class T> void RecordStore::PrepareTextChange(const T& record, std::string T::*field)
{
    if (undo == nullptr)
        return;
    std::string& text = const_cast<T&>(record).*field;
    // A text that is the record's first member shares the record's address. The copied set could
    // not tell the two apart, so the whole record is saved instead.
    if (static_cast<const void*>(&text) == static_cast<const void*>(&record)) {
        SaveOld(ContainerOf(record), record);
        return;
    }
    // A whole copy already holds this text. The other way round also works: text "a" is saved,
    // becomes "b", then the record is copied and the text becomes "c"; rolling back gives "b" from
    // the copy, then "a" from the text step.
    if (undo->copied.Contains(&record) || undo->copied.Contains(&text))
        return;
    undo->copied.ReserveOne();
    ReserveUndo();
    undo->texts.Reserve(1);
    // The text leaves the record only after all reservations: an exception between this move and
    // the entry would lose it.
    std::string& old = undo->texts.PushBack(std::move(text));
    undo->copied.Insert(&text);
    undo->entries.PushBack(
        UndoLog::Entry{UndoLog::Step::ChangedText, ContainerOf(record), 0, &text, &old});
}

template <class T, class N> void RecordStore::PrepareNumberChange(const T& record, N T::*field)
{
    // The number travels in the entry's Key and is put back as that many raw bytes, so a wider or
    // narrower type would be cut short or overwrite its neighbour.
    static_assert(sizeof(N) == sizeof(RecordId) && std::is_integral_v<N>);
    if (undo == nullptr)
        return;
    // Each change keeps the number it found: put back newest first, the
    // oldest one wins, and a whole copy of the record taken before or after
    // is put back in its turn.
    N& number = const_cast<T&>(record).*field;
    ReserveUndo();
    // For a field going 5, 7, 9 the entries hold 5 and 7; rolling back writes 7, then 5.
    undo->entries.PushBack(UndoLog::Entry{UndoLog::Step::ChangedNumber, ContainerOf(record),
                                          static_cast<RecordId>(number), &number, nullptr});
}

// Remembers the sequence of the records under one key, once for each container and key in a scope.
// It has to run before a record leaves that key.
template <class T> void RecordStore::SaveOrder(RecordMultiMap<T>& records, RecordId key)
{
    if (undo == nullptr || undo->ordered.contains({records.container, key}))
        return;
    // The lists by person also depend on the order of child links, so they are kept before that
    // order can change.
    if (records.container == StoreContainer::ChildLinks)
        PrepareListsChange();
    ReserveUndo();
    std::vector<void*> order;
    // These are pointers to the map's nodes, key and record together, not to the records.
    for (auto [at, last] = records.items.equal_range(key); at != last; ++at)
        order.push_back(&*at);
    // The scratch space grows to the longest order saved, so that restoring does not have to
    // allocate it during a rollback.
    if (undo->orderScratch.capacity() < order.size())
        undo->orderScratch.reserve(order.size());
    undo->orders.Reserve(1);
    auto& kept = undo->orders.PushBack(std::move(order));
    // If the mark cannot be stored, the order is dropped again, as no entry would refer to it.
    // Marking first would be worse: a failure afterwards would make later calls believe the order
    // was saved.
    try {
        undo->ordered.insert({records.container, key});
    } catch (...) {
        undo->orders.PopBack();
        throw;
    }
    undo->entries.PushBack(
        UndoLog::Entry{UndoLog::Step::Order, records.container, key, nullptr, &kept});
}

// The PrepareChange overloads must be called before the first write to the record, because the
// copy is taken from its present state.
void RecordStore::PrepareChange(const GenPerson& r)
{
    SaveOld(ContainerOf(r), r);
}
void RecordStore::PrepareChange(const GenFamily& r)
{
    SaveOld(ContainerOf(r), r);
}
void RecordStore::PrepareChange(const GenChild& r)
{
    SaveOld(ContainerOf(r), r);
}
void RecordStore::PrepareChange(const GenNote& r)
{
    SaveOld(ContainerOf(r), r);
}
void RecordStore::PrepareChange(const GenSource& r)
{
    SaveOld(ContainerOf(r), r);
}
void RecordStore::PrepareChange(const GenName& r)
{
    SaveOld(ContainerOf(r), r);
}
void RecordStore::PrepareChange(const GenFact& r)
{
    SaveOld(ContainerOf(r), r);
}
void RecordStore::PrepareChange(const GenAttach& r)
{
    SaveOld(ContainerOf(r), r);
}
void RecordStore::PrepareChange(const GenHolder& r)
{
    SaveOld(ContainerOf(r), r);
}

// The templates are defined in this source file, so other source files can link only to the
// instantiations listed here. A new record type needs its own line.
#define KESTRIN_TEXT_CHANGE_FOR(T)                                                                 \
    template void RecordStore::PrepareTextChange(const T&, std::string T::*);
KESTRIN_TEXT_CHANGE_FOR(GenPerson)
KESTRIN_TEXT_CHANGE_FOR(GenFamily)
KESTRIN_TEXT_CHANGE_FOR(GenChild)
KESTRIN_TEXT_CHANGE_FOR(GenNote)
KESTRIN_TEXT_CHANGE_FOR(GenSource)
KESTRIN_TEXT_CHANGE_FOR(GenName)
KESTRIN_TEXT_CHANGE_FOR(GenFact)
KESTRIN_TEXT_CHANGE_FOR(GenAttach)
KESTRIN_TEXT_CHANGE_FOR(GenHolder)
#undef KESTRIN_TEXT_CHANGE_FOR
template void RecordStore::PrepareNumberChange(const GenChild&, RecordId GenChild::*);
template void RecordStore::PrepareNumberChange(const GenChild&, int32_t GenChild::*);
template void RecordStore::PrepareNumberChange(const GenName&, RecordId GenName::*);
template void RecordStore::PrepareNumberChange(const GenFact&, RecordId GenFact::*);
template void RecordStore::PrepareNumberChange(const GenAttach&, RecordId GenAttach::*);

// Does everything about a removal that may throw while the record is still in place. RemoveEntry
// then follows for the same record.
template <class Map> void RecordStore::PrepareRemove(Map& records, RecordId key)
{
    if (undo == nullptr)
        return;
    // Families and child links are what the lists by person are built from.
    if (records.container == StoreContainer::Families ||
        records.container == StoreContainer::ChildLinks)
        PrepareListsChange();
    // The removal's entry and the order's.
    ReserveUndo(IsUnique<Map> ? 1 : 2);
    // The order is logged before the removal, so rolling back first puts the record back and then
    // restores its place among the others.
    if constexpr (!IsUnique<Map>)
        SaveOrder(records, key);
    // So that putting the record back needs no memory in the usual case.
    records.items.reserve_one();
}

// Relies on the entry reserved by PrepareRemove: once the node is out of the map, a failed push
// would leave it without an owner.
template <class Map> void RecordStore::RemoveEntry(Map& records, typename Map::Map::iterator at)
{
    if (undo == nullptr) {
        records.items.erase(at);
        return;
    }
    // The node is detached but not freed, so pointers to it in earlier entries, saved orders and
    // the copied set stay valid. The log owns it until RollBack puts it back or Commit disposes of
    // it. The entry holds the node, not the record inside it.
    void* entry = records.items.take(at);
    undo->entries.PushBack(
        UndoLog::Entry{UndoLog::Step::Erased, records.container, 0, entry, nullptr});
}

// Reserves two entries, one for the order under the old key and one for LogMoved, which cannot
// report a failure. Rolling back moves the record first and restores the order afterwards.
template <class T> void RecordStore::PrepareMove(RecordMultiMap<T>& records, RecordId oldKey)
{
    if (undo == nullptr)
        return;
    ReserveUndo(2);
    SaveOrder(records, oldKey);
    // So that moving the record back needs no memory in the usual case.
    records.items.reserve_one();
}

// Builds a second set of indexes from the records as they stand, at most once in a scope, so it
// must run before the change it is meant for.
void RecordStore::PrepareListsChange()
{
    if (undo == nullptr || undo->lists != nullptr)
        return;
    undo->lists = std::make_unique<Indexes>(BuildIndexes(false));
    // Marks the place in the log: entries from this number on were made after the lists were kept.
    undo->listsAt = undo->entries.Size();
}

// Called with the key the record had before the move; the entry PrepareMove reserved is used here.
template <class T>
void RecordStore::LogMoved(RecordMultiMap<T>& records, T* record, RecordId oldKey) noexcept
{
    if (undo != nullptr)
        undo->entries.PushBack(
            UndoLog::Entry{UndoLog::Step::Moved, records.container, oldKey, record, nullptr});
}

#define KESTRIN_REMOVE_FOR(MAP)                                                                    \
    template void RecordStore::PrepareRemove(MAP&, RecordId);                                      \
    template void RecordStore::RemoveEntry(MAP&, MAP::Map::iterator);
KESTRIN_REMOVE_FOR(PERSONMAP)
KESTRIN_REMOVE_FOR(FAMILYMAP)
KESTRIN_REMOVE_FOR(NOTEMAP)
KESTRIN_REMOVE_FOR(SOURCEMAP)
KESTRIN_REMOVE_FOR(HOLDERMAP)
KESTRIN_REMOVE_FOR(CHILDMULTIMAP)
KESTRIN_REMOVE_FOR(NAMEMULTIMAP)
KESTRIN_REMOVE_FOR(FACTMULTIMAP)
KESTRIN_REMOVE_FOR(ATTACHMULTIMAP)
#undef KESTRIN_REMOVE_FOR
#define KESTRIN_MOVE_FOR(T)                                                                        \
    template void RecordStore::SaveOrder(RecordMultiMap<T>&, RecordId);                            \
    template void RecordStore::PrepareMove(RecordMultiMap<T>&, RecordId);                          \
    template void RecordStore::LogMoved(RecordMultiMap<T>&, T*, RecordId) noexcept;
KESTRIN_MOVE_FOR(GenChild)
KESTRIN_MOVE_FOR(GenName)
KESTRIN_MOVE_FOR(GenFact)
KESTRIN_MOVE_FOR(GenAttach)
#undef KESTRIN_MOVE_FOR

// ---------------------------------------------------------------------------
// Rolling back and committing

// Takes an inserted record out of the indexes; removal never needs memory,
// and a record whose indexing stopped half-way is taken out of what it
// reached.
template <class T> void RecordStore::UnindexInserted(StoreContainer where, T& r)
{
    // Notes and holders match no branch, so nothing is taken out for them.
    if constexpr (std::is_same_v<T, GenPerson>) {
        UnciteAll(CitingKind::Person, &r, r.NoteID, r.SourceID);
    } else if constexpr (std::is_same_v<T, GenFamily>) {
        UnindexFamily(&r);
    } else if constexpr (std::is_same_v<T, GenChild>) {
        UnindexLink(&r);
    } else if constexpr (std::is_same_v<T, GenSource>) {
        RemoveCitation(index.holderCitations, r.HolderID, CitingKind::Source, &r);
    } else if constexpr (std::is_same_v<T, GenName>) {
        UnciteAll(CitingKind::Name, &r, r.NoteID, r.SourceID);
    } else if constexpr (std::is_same_v<T, GenFact>) {
        // The kind comes from the container the entry names, not from the record.
        UnciteAll(where == StoreContainer::FamilyFacts ? CitingKind::FamilyFact
                                                       : CitingKind::PersonalFact,
                  &r, r.NoteID, r.SourceID);
    } else if constexpr (std::is_same_v<T, GenAttach>) {
        // The 0 takes the place of a note id, as attachments are not indexed by note.
        UnciteAll(where == StoreContainer::FamilyAttachments ? CitingKind::FamilyAttachment
                                                             : CitingKind::PersonalAttachment,
                  &r, 0, r.SourceID);
    }
}

// Undoes one step and returns false if it could not be done completely. With indexed false, the
// indexes are left alone, for the caller to rebuild.
bool RecordStore::UndoEntry(UndoLog& log, const UndoLog::Entry& entry, bool indexed)
{
    bool whole = true;
    WithContainer(entry.Where, [&](auto& records) {
        using Map = std::remove_reference_t<decltype(records)>;
        using T = typename Map::Map::mapped_type;
        using Node = typename Map::Map::value_type;
        // Used as a record only for Inserted, Changed and Moved. For the other steps the same
        // pointer means a node, a text, a number or nothing.
        T* record = static_cast<T*>(entry.Record);
        switch (entry.What) {
        case UndoLog::Step::Inserted: {
            auto at = records.items.end();
            if constexpr (IsUnique<Map>) {
                // Another record may stand under this ID, so the address decides; if the record is
                // not in the map, there is nothing to undo.
                at = records.items.find(record->ID);
                if (at != records.items.end() && &at->second != record)
                    at = records.items.end();
            } else {
                at = records.FindEntry(record);
            }
            if (at == records.items.end())
                return;
            // The key is copied and the indexes are cleared first, because erasing destroys the
            // record both are read from.
            const RecordId key = at->first;
            if (indexed)
                UnindexInserted(entry.Where, at->second);
            records.items.erase(at);
            if constexpr (IsUnique<Map>) {
                // Keeps the hint from lying above an id that has just become free: with a hint of
                // 12, freeing 9 lowers it to 9, while freeing 15 changes nothing.
                if (key < records.lowestFreeHint)
                    records.lowestFreeHint = key;
            }
            return;
        }
        // A record inserted and then erased in one scope returns here first and is taken out again
        // by its older Inserted step.
        case UndoLog::Step::Erased: {
            Node* node = static_cast<Node*>(entry.Record);
            try {
                records.items.put_back(node);
            } catch (const std::bad_alloc&) {
                records.items.dispose(node);
                whole = false;
            }
            return;
        }
        case UndoLog::Step::Changed:
            *record = std::move(*static_cast<T*>(entry.Old));
            return;
        case UndoLog::Step::ChangedText:
            *static_cast<std::string*>(entry.Record) =
                std::move(*static_cast<std::string*>(entry.Old));
            return;
        case UndoLog::Step::ChangedNumber:
            // The field may be a RecordId or an int32_t; copying bytes restores either without
            // knowing which.
            std::memcpy(entry.Record, &entry.Key, sizeof entry.Key);
            return;
        case UndoLog::Step::Moved:
            if constexpr (!IsUnique<Map>) {
                auto at = records.FindEntry(record);
                if (at == records.items.end())
                    return;
                try {
                    // If this throws, the owner field is not touched either, so key and field
                    // still agree on the new place.
                    records.items.rekey(at, entry.Key);
                    SetOwner(*record, entry.Key);
                } catch (const std::bad_alloc&) {
                    whole = false;
                }
            }
            return;
        case UndoLog::Step::Order:
            if constexpr (!IsUnique<Map>) {
                const auto& kept = *static_cast<const std::vector<void*>*>(entry.Old);
                // The removals and moves made after the order was saved are undone by now, so the
                // records it lists are back under the key.
                whole = records.items.restore_order(entry.Key, kept, log.orderScratch);
            }
            return;
        }
    });
    return whole;
}

// Empties the log for another scope. It does not free erased nodes, so RollBack or Commit has to
// deal with them first.
void RecordStore::UndoLog::Reset() noexcept
{
    entries.Clear();
    std::apply([](auto&... kept) { (kept.Clear(), ...); }, copies);
    texts.Clear();
    orders.Clear();
    copied.Clear();
    ordered.clear();
    orderScratch = {};
    lists.reset();
    listsAt = 0;
    cleared = false;
    spliceFailed = false;
}

bool RecordStore::RollBack(UndoLog& log) noexcept
{
    // Both logs are detached while undoing, so that the steps taken here are neither added to the
    // log being read nor reported as changes. They are attached again at the end.
    UndoLog* const attached = undo;
    ChangeLog* const listening = changeLog;
    undo = nullptr;
    changeLog = nullptr;

    // The citations follow inserted records and plain changes step by step;
    // after anything else they are dropped, to be built again on their next
    // use (dropping takes no memory, building would).
    bool citations = !log.cleared;
    // This pass must come before any undoing: it compares each changed record as it is now with
    // its old copy, and undoing moves that copy away.
    log.entries.ForEach([&](const UndoLog::Entry& entry) {
        // A text or number field is never one the indexes are built on.
        if (!citations || entry.What == UndoLog::Step::Inserted ||
            entry.What == UndoLog::Step::ChangedText || entry.What == UndoLog::Step::ChangedNumber)
            return;
        if (entry.What != UndoLog::Step::Changed) {
            citations = false;
            return;
        }
        WithContainer(entry.Where, [&](auto& records) {
            using T = typename std::remove_reference_t<decltype(records)>::Map::mapped_type;
            citations = SameIndexedFields(*static_cast<const T*>(entry.Record),
                                          *static_cast<const T*>(entry.Old));
        });
    });

    // The lists by person are kept up to date by each step until the one
    // that changed what they hold or their order; from the steps before it
    // on, the lists kept then take their place.
    const bool indexed = !log.cleared;
    // A cleared log counts as not whole from the start, so the indexes are rebuilt and the result
    // is false even if each step succeeds.
    bool whole = !log.cleared;
    size_t step = log.entries.Size();
    // Takes over only the three lists by person; citations are handled separately. Resetting the
    // pointer makes sure this happens once.
    auto putListsBack = [&] {
        Indexes& kept = *log.lists;
        index.linksByChild = std::move(kept.linksByChild);
        index.linksByParent = std::move(kept.linksByParent);
        index.familiesByPartner = std::move(kept.familiesByPartner);
        log.lists.reset();
    };
    log.entries.ForEachNewestFirst([&](const UndoLog::Entry& entry) {
        // With 10 entries and listsAt at 7, entries 9, 8 and 7 are undone, then the lists go back,
        // and the steps from 6 down keep them up to date.
        if (log.lists != nullptr && step == log.listsAt)
            putListsBack();
        --step;
        // UndoEntry stands on the left of && so that it still runs after an earlier step has
        // failed.
        whole = UndoEntry(log, entry, indexed) && whole;
    });
    // Reached with the lists still kept when listsAt is 0: the loop checks step before lowering it
    // and never sees 0.
    if (log.lists != nullptr)
        putListsBack();
    if (!citations)
        DropCitations();
    if (!whole) {
        // A record could not be put back: the indexes must not name it.
        try {
            // Rebuilding needs memory, which may be what ran out. The fallback must not throw,
            // since RollBack is noexcept.
            RebuildIndexes();
        } catch (const std::bad_alloc&) {
            RebuildIndexesAfterFailure();
        }
    }
    log.Reset();
    undo = attached;
    changeLog = listening;
    return whole;
}

// Makes the changes final. The containers already hold the new state, so only the erased nodes,
// kept in case of a rollback, are left to free.
void RecordStore::Commit(UndoLog& log) noexcept
{
    log.entries.ForEach([&](const UndoLog::Entry& entry) {
        if (entry.What != UndoLog::Step::Erased)
            return;
        WithContainer(entry.Where, [&](auto& records) {
            using Node = typename std::remove_reference_t<decltype(records)>::Map::value_type;
            records.items.dispose(static_cast<Node*>(entry.Record));
        });
    });
    // Has to be tested before Reset, which clears the flag.
    if (log.spliceFailed)
        RebuildIndexesAfterFailure();
    log.Reset();
}

} // namespace kestrin
