#pragma once

// Records made while a GEDCOM file is read wait here until the whole file has
// been read; only then do they reach the record store, in one step. Every
// record takes its id at once from the used numbers of its kind, so that a
// file's own numbering (@I12@ gives person 12) survives where it can and an
// append numbers its records after the open database's.

#include "exchange/gedcom_index_tables.h"
#include "model/record_store.h"
#include "model/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The record kinds that have their own numbering.
enum class ImportIdKind : int {
    People = 0,
    Families = 1,
    Names = 2,
    ChildLinks = 3,
    PersonalFacts = 4,
    FamilyFacts = 5,
    Notes = 6,
    Sources = 7,
    PersonalAttachments = 10,
    FamilyAttachments = 11,
    Repositories = 12,
};
constexpr int ImportIdKindCount = 13;

// Labels give at most this number; anything larger is numbered like a
// record without label.
constexpr int64_t MaxXrefNumber = 1000000;

// The decimal digits of text read in order as one number (@F1B2@ gives 12);
// -1 when there are none, when the number exceeds MaxXrefNumber, or in
// append mode. Never overflows, however many digits.
int64_t XrefNumber(std::string_view text, bool appendMode);

// The numbers used by one record kind. -1 and 0 always count as used, so no
// record gets them. Numbers 1 to Floor() count as used without being stored
// one by one (an append starts after the open database's largest id).
class UsedIdSet
{
  public:
    bool Contains(int64_t n) const;
    void Add(int64_t n);
    // The largest number used; 0 when only the reserved ones are.
    int64_t Largest() const { return largest_; }
    // Marks 1 .. n as used.
    void AddRange(int64_t n);
    int64_t Floor() const { return floor_; }
    void Reset();

  private:
    std::vector<uint64_t> bits_; // numbers above floor_ up to MaxXrefNumber
    int64_t floor_ = 0;
    int64_t largest_ = 0;
};

// Records of one kind in the node map the store keeps them in, and by the
// order they were made. The store takes the map over whole, so staged records
// are never copied; their addresses stay valid throughout.
template <class Map> class StagedRecords
{
  public:
    using Record = typename Map::mapped_type;

    size_t size() const { return at_.size(); }
    bool empty() const { return at_.empty(); }
    Record& operator[](size_t index) { return *at_[index]; }
    const Record& operator[](size_t index) const { return *at_[index]; }
    // The store key of a record (the id of a person or family) from a dense
    // array: pointers of a large file reach records all over memory, and
    // most of them need no more than this.
    RecordId KeyAt(size_t index) const { return keys_[index]; }
    void PrefetchKey(size_t index) const { __builtin_prefetch(keys_.data() + index); }
    // Room for count records; with touchThreads, their storage is made
    // at once, its pages touched on that many threads.
    void reserve(size_t count, size_t touchThreads = 0)
    {
        at_.reserve(count);
        keys_.reserve(count);
        if (touchThreads > 0)
            nodes_.reserve(count, touchThreads);
    }

    // Adds a record under its store key; null when a unique map already
    // holds that key.
    Record* Add(Record record)
    {
        const RecordId key = StoreKey(record);
        const size_t before = nodes_.size();
        auto it = nodes_.emplace_hint(nodes_.end(), key, std::move(record));
        if (nodes_.size() == before)
            return nullptr;
        at_.push_back(&it->second);
        keys_.push_back(key);
        return &it->second;
    }

    // The records by key.
    Map& Items() { return nodes_; }

    // The records by key, for the store to take; the order they were made
    // in is forgotten.
    Map& Nodes()
    {
        std::vector<Record*>().swap(at_);
        std::vector<RecordId>().swap(keys_);
        return nodes_;
    }
    void Clear()
    {
        Map().swap(nodes_);
        std::vector<Record*>().swap(at_);
        std::vector<RecordId>().swap(keys_);
    }

  private:
    Map nodes_;
    std::vector<Record*> at_;
    std::vector<RecordId> keys_;
};

// The staging area of one import or append. Records are kept in the order
// they were made; labelled records can also be found by their label.
class GedcomStaging
{
  public:
    explicit GedcomStaging(bool appendMode = false) : appendMode_(appendMode) {}

    bool AppendMode() const { return appendMode_; }
    void SetAppendMode(bool on) { appendMode_ = on; }

    // The id of a new record of that kind: the label's number when it is
    // free, otherwise one more than the largest used so far. 0 when the ids
    // of the kind have run out (the record cannot be made).
    RecordId AssignImportId(std::string_view key, ImportIdKind kind);
    // The key of a record without label: the kind's prefix and the next
    // number ("!!1" for the first name); empty for people and families.
    std::string NextStagingKey(ImportIdKind kind) const;
    // AssignImportId(NextStagingKey(kind), kind) without making the key.
    RecordId NextId(ImportIdKind kind);

    // Every kind back to only the reserved numbers.
    void ResetImportIdSets();
    // Before an append: each kind's numbers 1 .. the largest id of that
    // kind in the store count as used.
    void RecordExistingIds(const RecordStore& store);
    const UsedIdSet& IdSet(ImportIdKind kind) const { return sets_[static_cast<int>(kind)]; }

    // Moves every staged record into the store, kind by kind, in the order
    // they were made; family facts and attachments get their family bit.
    // False when the store refused a record (memory, or an id already taken
    // in an append); the records moved so far stay in the store.
    bool StoreImportedRecords(RecordStore& store);
    // Drops every staged record and resets the numbering.
    void Clear();

    StagedRecords<PERSONMAP::Map> People;
    StagedRecords<FAMILYMAP::Map> Families;
    // Names and facts, by far the most numerous records, wait in the store's
    // own node maps: an import into an empty store takes them over without
    // copying a record. They are made in file order, which the maps keep
    // within each owner.
    NAMEMULTIMAP::Map Names;
    StagedRecords<CHILDMULTIMAP::Map> ChildLinks;
    FACTMULTIMAP::Map PersonalFacts;
    FACTMULTIMAP::Map FamilyFacts;
    std::vector<GenNote> Notes;
    std::vector<GenSource> Sources;
    std::vector<GenAttach> PersonalAttachments;
    std::vector<GenAttach> FamilyAttachments;
    std::vector<GenHolder> Repositories;

    // Labels of level-0 records to their index in the vectors above. A label
    // keeps the first record that had it.
    using LabelMap = LabelIndex;
    LabelMap PersonLabels;
    LabelMap FamilyLabels;
    LabelMap NoteLabels;
    LabelMap SourceLabels;
    LabelMap RepositoryLabels;

  private:
    bool appendMode_ = false;
    std::array<UsedIdSet, ImportIdKindCount> sets_;
};

} // namespace kestrin
