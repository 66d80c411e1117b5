/*
 * Gives ids to the records read from a GEDCOM file and later hands those records to the record
 * store. XrefNumber turns a label into a wanted number, and the UsedIdSet of the record's kind
 * decides whether that number is free; if not, the kind's largest number plus one is taken. For an
 * append, RecordExistingIds has to run before the first id is given out. StoreImportedRecords
 * passes the staged records on but keeps the numbering, while Clear drops both.
 */
#include "exchange/gedcom_staging.h"

#include <limits>
#include <utility>

namespace kestrin {

int64_t XrefNumber(std::string_view text, bool appendMode)
{
    if (appendMode)
        return -1;
    int64_t n = 0;
    bool any = false;
    for (char c : text) {
        if (c < '0' || c > '9')
            continue;
        any = true;
        n = n * 10 + (c - '0');
        // Past the limit it can only grow; stop before it could overflow.
        if (n > MaxXrefNumber)
            return -1;
    }
    return any ? n : -1;
}

// UsedIdSet

bool UsedIdSet::Contains(int64_t n) const
{
    // Catches -1 and 0 too, since floor_ starts at 0 and only Reset lowers it; below this line n
    // is positive and the unsigned cast is exact.
    if (n <= floor_)
        return true;
    if (n > largest_)
        return false;
    if (n > MaxXrefNumber)
        return true; // above the label range, numbers are only ever taken in a row
    const auto bit = static_cast<uint64_t>(n);
    // Number 130 is bit 2 of word 2; a word not yet allocated means unused.
    return bit / 64 < bits_.size() && (bits_[bit / 64] >> (bit % 64) & 1) != 0;
}

void UsedIdSet::Add(int64_t n)
{
    // Comes before the early return, so that numbers above MaxXrefNumber, which get no bit, still
    // move Largest() on.
    if (n > largest_)
        largest_ = n;
    if (n <= floor_ || n > MaxXrefNumber)
        return;
    const auto bit = static_cast<uint64_t>(n);
    if (bit / 64 >= bits_.size())
        bits_.resize(bit / 64 + 1);
    bits_[bit / 64] |= uint64_t(1) << (bit % 64);
}

void UsedIdSet::AddRange(int64_t n)
{
    if (n <= floor_)
        return;
    // Bits already set below the new floor may stay, because Contains tests the floor first.
    floor_ = n;
    if (n > largest_)
        largest_ = n;
}

void UsedIdSet::Reset()
{
    bits_.clear();
    bits_.shrink_to_fit();
    floor_ = 0;
    largest_ = 0;
}

// GedcomStaging

namespace {

// The prefixes hold no digits, so XrefNumber reads "!!5" as 5.
constexpr std::string_view StagingPrefix(ImportIdKind kind)
{
    switch (kind) {
    case ImportIdKind::Names:
        return "!!";
    case ImportIdKind::ChildLinks:
        return "^^";
    case ImportIdKind::PersonalFacts:
        return "~~";
    case ImportIdKind::FamilyFacts:
        return "&&";
    case ImportIdKind::Notes:
        return "%%";
    case ImportIdKind::Sources:
        return "$$";
    case ImportIdKind::PersonalAttachments:
        return "**";
    case ImportIdKind::FamilyAttachments:
        return "{{";
    case ImportIdKind::Repositories:
        return "}}";
    case ImportIdKind::People:
    case ImportIdKind::Families:
        break;
    }
    return {};
}

constexpr int64_t MaxRecordId = std::numeric_limits<RecordId>::max();

} // namespace

RecordId GedcomStaging::AssignImportId(std::string_view key, ImportIdKind kind)
{
    UsedIdSet& set = sets_[static_cast<int>(kind)];
    int64_t n = XrefNumber(key, appendMode_);
    // Labels without a usable number arrive as -1 or 0 and take this path as well. With 5 and 12
    // used, @I7@ gets 7 but a second @I12@ gets 13; the gaps below are not searched.
    if (set.Contains(n))
        n = set.Largest() + 1;
    // Checked in 64 bits before the cast, and before Add, so a refused id leaves the set
    // unchanged.
    if (n > MaxRecordId)
        return 0;
    set.Add(n);
    return static_cast<RecordId>(n);
}

// Holds for people and families too: their empty key would give -1 and so the same Largest() + 1.
RecordId GedcomStaging::NextId(ImportIdKind kind)
{
    UsedIdSet& set = sets_[static_cast<int>(kind)];
    // The key's digits are exactly the next number; in range it is free by
    // definition, out of range it falls back to the same number.
    const int64_t n = set.Largest() + 1;
    if (n > MaxRecordId)
        return 0;
    set.Add(n);
    return static_cast<RecordId>(n);
}

std::string GedcomStaging::NextStagingKey(ImportIdKind kind) const
{
    const std::string_view prefix = StagingPrefix(kind);
    if (prefix.empty())
        return {};
    // Reserves nothing: the same key comes back until an id of this kind is taken.
    return std::string(prefix) + std::to_string(sets_[static_cast<int>(kind)].Largest() + 1);
}

void GedcomStaging::ResetImportIdSets()
{
    for (UsedIdSet& set : sets_)
        set.Reset();
}

namespace {

template <class Multi> RecordId LargestKey(const Multi& container)
{
    // Relies on Items() being sorted by key; the 0 for an empty container leaves the floor where
    // it is.
    return container.empty() ? 0 : container.Items().rbegin()->first;
}

} // namespace

void GedcomStaging::RecordExistingIds(const RecordStore& store)
{
    // Needed first, as AddRange can raise a floor but not lower it.
    ResetImportIdSets();
    auto add = [this](ImportIdKind kind, RecordId largest) {
        sets_[static_cast<int>(kind)].AddRange(largest);
    };
    add(ImportIdKind::People, store.People.MaxId());
    add(ImportIdKind::Families, store.Families.MaxId());
    add(ImportIdKind::Notes, store.Notes.MaxId());
    add(ImportIdKind::Sources, store.Sources.MaxId());
    add(ImportIdKind::Repositories, store.Repositories.MaxId());
    // Owner-kept kinds: numbering starts after the largest owner id, as the
    // store keeps them by owner (their own ids are renumbered on save).
    add(ImportIdKind::Names, LargestKey(store.Names));
    add(ImportIdKind::ChildLinks, LargestKey(store.ChildLinks));
    add(ImportIdKind::PersonalFacts, LargestKey(store.PersonalFacts));
    add(ImportIdKind::FamilyFacts, LargestKey(store.FamilyFacts));
    add(ImportIdKind::PersonalAttachments, LargestKey(store.PersonalAttachments));
    add(ImportIdKind::FamilyAttachments, LargestKey(store.FamilyAttachments));
}

namespace {

// Moves the records one by one and frees the staging vector as it goes, so
// that a large import does not hold every record twice.
template <class T, class Insert> bool MoveAll(std::vector<T>& records, Insert insert)
{
    bool ok = true;
    for (T& record : records) {
        // After the first refusal nothing more is inserted, and the remaining records go when the
        // vector is freed.
        if (ok && insert(std::move(record)) == nullptr)
            ok = false;
    }
    std::vector<T>().swap(records);
    return ok;
}

} // namespace

bool GedcomStaging::StoreImportedRecords(RecordStore& store)
{
    bool ok = true;
    store.SpliceNames(Names);
    // The &= always evaluates its right side, so a refusal in one kind does not keep the later
    // kinds from being moved.
    ok &= store.SplicePeople(People.Nodes());
    ok &= store.SpliceFamilies(Families.Nodes());
    ok &= store.SpliceChildLinks(ChildLinks.Nodes());
    People.Clear();
    Families.Clear();
    ChildLinks.Clear();
    store.SpliceFacts(PersonalFacts, false);
    store.SpliceFacts(FamilyFacts, true);
    ok &= MoveAll(Notes, [&](GenNote&& r) { return store.InsertNote(std::move(r)); });
    ok &= MoveAll(Sources, [&](GenSource&& r) { return store.InsertSource(std::move(r)); });
    ok &= MoveAll(PersonalAttachments, [&](GenAttach&& r) {
        // The list a record waited in decides its family bit, whatever Flags held before, since
        // both lists go through InsertAttachment.
        r.Flags &= static_cast<uint16_t>(~GenAttach::FamilyAttachFlag);
        return store.InsertAttachment(std::move(r));
    });
    ok &= MoveAll(FamilyAttachments, [&](GenAttach&& r) {
        r.Flags |= GenAttach::FamilyAttachFlag;
        return store.InsertAttachment(std::move(r));
    });
    ok &=
        MoveAll(Repositories, [&](GenHolder&& r) { return store.InsertRepository(std::move(r)); });
    // Labels hold indices into the containers emptied above, so they must go with them.
    PersonLabels.Clear();
    FamilyLabels.Clear();
    NoteLabels.Clear();
    SourceLabels.Clear();
    RepositoryLabels.Clear();
    return ok;
}

void GedcomStaging::Clear()
{
    // Swapping with a temporary gives the memory back, where clear() would leave a vector its
    // capacity.
    NAMEMULTIMAP::Map().swap(Names);
    People.Clear();
    Families.Clear();
    ChildLinks.Clear();
    FACTMULTIMAP::Map().swap(PersonalFacts);
    FACTMULTIMAP::Map().swap(FamilyFacts);
    std::vector<GenNote>().swap(Notes);
    std::vector<GenSource>().swap(Sources);
    std::vector<GenAttach>().swap(PersonalAttachments);
    std::vector<GenAttach>().swap(FamilyAttachments);
    std::vector<GenHolder>().swap(Repositories);
    PersonLabels.Clear();
    FamilyLabels.Clear();
    NoteLabels.Clear();
    SourceLabels.Clear();
    RepositoryLabels.Clear();
    // This also drops the floors set by RecordExistingIds, which must run again before another
    // append; appendMode_ stays as it is.
    ResetImportIdSets();
}

} // namespace kestrin
