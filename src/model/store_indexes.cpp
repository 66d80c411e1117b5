// The store's indexes: child links by child and by parent, families by
// partner, and the records that cite each note, source and repository; kept
// up to date by every store operation and checked against the records.

#include "model/record_store.h"

#include <algorithm>
#include <new>
#include <utility>

namespace kestrin {

namespace {

// The keys under which a link or family appears in an index: each non-zero id
// once.
std::pair<RecordId, RecordId> DistinctKeys(RecordId a, RecordId b)
{
    // (5, 5) gives {5, 0}, (0, 7) gives {7, 0} and (0, 0) stays as it is. Without this a person
    // entered as both partners would be listed twice for one family.
    if (a == b)
        b = 0;
    if (a == 0)
        std::swap(a, b);
    return {a, b};
}

// Gives the kind under which a change of the citing record is announced. The last return is
// reached only by a value outside the listed cases.
RecordKind CitedRecordKind(CitingKind kind)
{
    switch (kind) {
    case CitingKind::Source:
        return RecordKind::Source;
    case CitingKind::Name:
        return RecordKind::Name;
    case CitingKind::Person:
        return RecordKind::Person;
    case CitingKind::Family:
        return RecordKind::Family;
    case CitingKind::ChildLink:
        return RecordKind::ChildLink;
    case CitingKind::PersonalFact:
        return RecordKind::PersonalFact;
    case CitingKind::FamilyFact:
        return RecordKind::FamilyFact;
    case CitingKind::PersonalAttachment:
        return RecordKind::PersonalAttachment;
    case CitingKind::FamilyAttachment:
        return RecordKind::FamilyAttachment;
    }
    return RecordKind::Person;
}

} // namespace

// ---------------------------------------------------------------------------
// Indexes

bool RecordStore::LinkPrecedes(const GenChild* a, const GenChild* b) const
{
    // Links are ordered by family, then by their place among that family's links in ChildLinks,
    // found by walking them until one of the two turns up. Both links must therefore already be in
    // ChildLinks. Given the same link twice this answers true, so a caller that sorts with it has
    // to rule out duplicates first.
    if (a->FamilyID != b->FamilyID)
        return a->FamilyID < b->FamilyID;
    for (const auto& [key, link] : ChildLinks.Range(a->FamilyID)) {
        if (&link == a)
            return true;
        if (&link == b)
            return false;
    }
    return false;
}

void RecordStore::AddLinkTo(LinkIndex& idx, RecordId key, GenChild* link)
{
    if (key == 0)
        return;
    // The duplicate test compares pointers, and makes adding a link twice harmless. It also keeps
    // LinkPrecedes from being asked about a link and itself in the search below.
    const std::span<GenChild* const> list = idx.Find(key);
    if (std::find(list.begin(), list.end(), link) != list.end())
        return;
    auto pos = std::upper_bound(
        list.begin(), list.end(), link,
        [this](const GenChild* a, const GenChild* b) { return LinkPrecedes(a, b); });
    // The position is worked out from the span before inserting, because the insertion may move
    // the list the span looks into. The list ends up in the order a fresh build gets by walking
    // ChildLinks.
    idx.Insert(key, static_cast<size_t>(pos - list.begin()), link);
}

void RecordStore::RemoveLinkFrom(LinkIndex& idx, RecordId key, const GenChild* link)
{
    if (key != 0)
        idx.Remove(key, link);
}

// Called once the link is in ChildLinks and its ids are set, since both the keys and the sort
// position are read from there.
void RecordStore::IndexLink(GenChild* link)
{
    AddLinkTo(index.linksByChild, link->PersonID, link);
    auto [p1, p2] = DistinctKeys(link->Parent1Relation.ParentID, link->Parent2Relation.ParentID);
    AddLinkTo(index.linksByParent, p1, link);
    AddLinkTo(index.linksByParent, p2, link);
    CiteAll(CitingKind::ChildLink, link, link->NoteID, link->SourceID);
}

// The keys are read from the link again, so this must run while it still holds the ids it was
// indexed under; after a change the old entries would not be found.
void RecordStore::UnindexLink(const GenChild* link)
{
    RemoveLinkFrom(index.linksByChild, link->PersonID, link);
    auto [p1, p2] = DistinctKeys(link->Parent1Relation.ParentID, link->Parent2Relation.ParentID);
    RemoveLinkFrom(index.linksByParent, p1, link);
    RemoveLinkFrom(index.linksByParent, p2, link);
    // The cast only fits the pointer type a citation holds; the pointer serves as part of the key
    // to erase and the link is not written to.
    UnciteAll(CitingKind::ChildLink, const_cast<GenChild*>(link), link->NoteID, link->SourceID);
}

void RecordStore::IndexFamily(GenFamily* family)
{
    auto [a, b] = DistinctKeys(family->PrimeID, family->PartnerID);
    for (RecordId key : {a, b}) {
        if (key == 0)
            continue;
        const std::span<GenFamily* const> list = index.familiesByPartner.Find(key);
        // Each partner's list is kept in ascending family ID: with families 3 and 9 listed, family
        // 5 goes in at position 1. A family already at its place is not inserted again.
        auto pos =
            std::lower_bound(list.begin(), list.end(), family,
                             [](const GenFamily* x, const GenFamily* y) { return x->ID < y->ID; });
        if (pos == list.end() || *pos != family)
            index.familiesByPartner.Insert(key, static_cast<size_t>(pos - list.begin()), family);
    }
    CiteAll(CitingKind::Family, family, family->NoteID, family->SourceID);
}

// As with links, the partner, note and source ids must still be the indexed ones when this runs.
void RecordStore::UnindexFamily(const GenFamily* family)
{
    auto [a, b] = DistinctKeys(family->PrimeID, family->PartnerID);
    for (RecordId key : {a, b}) {
        if (key != 0)
            index.familiesByPartner.Remove(key, family);
    }
    UnciteAll(CitingKind::Family, const_cast<GenFamily*>(family), family->NoteID, family->SourceID);
}

void RecordStore::AddCitation(std::set<Citation>& idx, RecordId id, CitingKind kind,
                              CitingRecord record)
{
    // Until the citations have been asked for there is nothing to keep up to date: EnsureCitations
    // will later collect them from the records as they then stand. An id of 0 cites nothing.
    if (id != 0 && index.citationsBuilt)
        idx.insert(Citation{id, kind, record});
}

void RecordStore::RemoveCitation(std::set<Citation>& idx, RecordId id, CitingKind kind,
                                 CitingRecord record)
{
    if (id != 0 && index.citationsBuilt)
        idx.erase(Citation{id, kind, record});
}

// Covers notes and sources only; a source's repository is a citation of its own and goes through
// SetHolderId.
void RecordStore::CiteAll(CitingKind kind, CitingRecord record, RecordId noteId, RecordId sourceId)
{
    AddCitation(index.noteCitations, noteId, kind, record);
    AddCitation(index.sourceCitations, sourceId, kind, record);
}

void RecordStore::UnciteAll(CitingKind kind, CitingRecord record, RecordId noteId,
                            RecordId sourceId)
{
    RemoveCitation(index.noteCitations, noteId, kind, record);
    RemoveCitation(index.sourceCitations, sourceId, kind, record);
}

// The common path of the id setters below. The field is a reference into the record itself, so its
// old value is available for the index only until the assignment.
template <class T>
void RecordStore::ChangeCitation(std::set<Citation>& idx, RecordId& field, RecordId value,
                                 CitingKind kind, T& record)
{
    if (field == value)
        return;
    // Runs while the record still holds its old id, and is skipped when the id does not change, as
    // is the notice at the end.
    PrepareChange(record);
    // The new citation goes in before the old one comes out because inserting can run out of
    // memory: if it throws, the field and its old citation still agree.
    AddCitation(idx, value, kind, &record);
    RemoveCitation(idx, field, kind, &record);
    field = value;
    // Sent last, so whoever is told finds the field and the index already in their new state.
    Notify(CitedRecordKind(kind), StoreKey(record), ChangeKind::Changed);
}

// The result is a view into the index, not a copy. Code that changes links while going through it
// must copy the list first; the same holds for the next two look-ups.
std::span<GenChild* const> RecordStore::LinksOfChild(RecordId personId) const
{
    return index.linksByChild.Find(personId);
}

std::span<GenChild* const> RecordStore::LinksOfParent(RecordId personId) const
{
    return index.linksByParent.Find(personId);
}

std::span<GenFamily* const> RecordStore::FamiliesOfPartner(RecordId personId) const
{
    return index.familiesByPartner.Find(personId);
}

namespace {

// Copies out the run of citations that share the id, starting at the least possible one and ending
// at the first with another id. Being a copy, the result stays usable while the caller changes
// citations.
std::vector<RecordStore::Citation> CitationsOf(const std::set<RecordStore::Citation>& idx,
                                               RecordId id)
{
    std::vector<RecordStore::Citation> result;
    if (id == 0)
        return result;
    // The least citation of an id: the first kind and the first alternative.
    const RecordStore::Citation least{id, CitingKind::Source, static_cast<GenSource*>(nullptr)};
    for (auto it = idx.lower_bound(least); it != idx.end() && it->Id == id; ++it)
        result.push_back(*it);
    return result;
}

} // namespace

std::vector<RecordStore::Citation> RecordStore::NoteCitations(RecordId noteId) const
{
    // Although the method is const, the first such question may fill the citation sets, so it is
    // not a pure read of the store.
    EnsureCitations();
    return CitationsOf(index.noteCitations, noteId);
}

std::vector<RecordStore::Citation> RecordStore::SourceCitations(RecordId sourceId) const
{
    EnsureCitations();
    return CitationsOf(index.sourceCitations, sourceId);
}

std::vector<const GenSource*> RecordStore::SourcesInRepository(RecordId holderId) const
{
    EnsureCitations();
    std::vector<const GenSource*> result;
    // std::get throws for any alternative but GenSource, so nothing except sources may ever be
    // entered in holderCitations.
    for (const Citation& c : CitationsOf(index.holderCitations, holderId))
        result.push_back(std::get<GenSource*>(c.Record));
    return result;
}

std::vector<GenSource*> RecordStore::SourcesInRepository(RecordId holderId)
{
    EnsureCitations();
    std::vector<GenSource*> result;
    for (const Citation& c : CitationsOf(index.holderCitations, holderId))
        result.push_back(std::get<GenSource*>(c.Record));
    return result;
}

// Appends without searching or testing for duplicates, which makes a full build much cheaper than
// AddLinkTo. In return the caller must pass each link once and in the order of ChildLinks.
void RecordStore::AppendLink(Indexes& into, GenChild* link)
{
    if (link->PersonID != 0)
        into.linksByChild.Append(link->PersonID, link);
    auto [p1, p2] = DistinctKeys(link->Parent1Relation.ParentID, link->Parent2Relation.ParentID);
    if (p1 != 0)
        into.linksByParent.Append(p1, link);
    if (p2 != 0)
        into.linksByParent.Append(p2, link);
}

void RecordStore::AppendAllFamilies(Indexes& into, FAMILYMAP::Map& families)
{
    // The partners' slots lie all over a large store's index, and waiting
    // for them one after another made indexing two million people's
    // families take three times as long as a million's: the slots of the
    // family a few ahead are asked for first.
    constexpr int ahead = 8;
    auto prefetch = [&into](const GenFamily& family) {
        into.familiesByPartner.Prefetch(family.PrimeID);
        into.familiesByPartner.Prefetch(family.PartnerID);
    };
    // This iterator runs eight families ahead of the main loop. With ten families, the first eight
    // are asked for here, the ninth while the first is appended and the tenth while the second is;
    // after that it stays at the end.
    auto next = families.begin();
    for (int i = 0; i < ahead && next != families.end(); ++i, ++next)
        prefetch(next->second);
    for (auto& [id, family] : families) {
        if (next != families.end()) {
            prefetch(next->second);
            ++next;
        }
        AppendFamily(into, &family);
    }
}

// Relies on families arriving in ascending ID, because IndexFamily later searches these lists by
// halving and would misplace entries in an unsorted one.
void RecordStore::AppendFamily(Indexes& into, GenFamily* family)
{
    auto [a, b] = DistinctKeys(family->PrimeID, family->PartnerID);
    if (a != 0)
        into.familiesByPartner.Append(a, family);
    if (b != 0)
        into.familiesByPartner.Append(b, family);
}

void RecordStore::RebuildIndexesAfterFailure()
{
    // Memory may still be short at this point, so a failed rebuild is not passed on: the indexes
    // are emptied instead, and no half-changed entry remains. Citations are not collected here but
    // on the next question for them.
    try {
        index = BuildIndexes(false);
    } catch (const std::bad_alloc&) {
        index = Indexes{};
    }
}

// Builds into a local object, so running out of memory midway leaves the store's present indexes
// as they were.
RecordStore::Indexes RecordStore::BuildIndexes(bool withCitations) const
{
    Indexes built;
    // The indexes hold pointers to changeable records while this method is const, hence the casts;
    // the records are only read here.
    for (const auto& [key, link] : ChildLinks)
        AppendLink(built, const_cast<GenChild*>(&link));
    for (const auto& [id, family] : Families)
        AppendFamily(built, const_cast<GenFamily*>(&family));
    if (withCitations)
        BuildCitations(built);
    return built;
}

// Fills the citation sets through a const reference, which is what lets the const queries build
// them on demand. Records come from ForEachEvidenceReference, and an id of 0 is left out just as
// in AddCitation.
void RecordStore::BuildCitations(const Indexes& built) const
{
    built.noteCitations.clear();
    built.sourceCitations.clear();
    built.holderCitations.clear();
    ForEachEvidenceReference(*this, [&built](CitingKind kind, CitingRecord record, RecordId noteId,
                                             RecordId sourceId, RecordId holderId) {
        if (noteId != 0)
            built.noteCitations.insert(Citation{noteId, kind, record});
        if (sourceId != 0)
            built.sourceCitations.insert(Citation{sourceId, kind, record});
        if (holderId != 0)
            built.holderCitations.insert(Citation{holderId, kind, record});
    });
    // Set only after the last insertion. If one throws, the flag is still false for
    // EnsureCitations, and the next question starts again from cleared sets.
    built.citationsBuilt = true;
}

void RecordStore::EnsureCitations() const
{
    if (index.citationsBuilt)
        return;
    try {
        BuildCitations(index);
    } catch (const std::bad_alloc&) {
        // Nothing half-built is left to stand for the records' citations.
        index.noteCitations.clear();
        index.sourceCitations.clear();
        index.holderCitations.clear();
        // The caller learns of the failure instead of taking empty sets to mean that nothing cites
        // the record.
        throw;
    }
}

// The assignment happens once the new indexes are complete. Citations are left out and gathered
// again when next needed.
void RecordStore::RebuildIndexes()
{
    index = BuildIndexes(false);
}

namespace {

// The unique maps are keyed by the record's own id, where 0 means none and may not occur. The
// others, such as child links under their family, are let off that test but must still match their
// key.
template <class Map> std::string CheckKeys(const Map& map, const char* what, bool unique)
{
    for (const auto& [key, record] : map) {
        if (StoreKey(record) != key)
            return std::string(what) + ": a record sits under another key than its own";
        if (unique && key == 0)
            return std::string(what) + ": id 0 in use";
    }
    return {};
}

} // namespace

std::string RecordStore::CheckIndexes() const
{
    const char* names[] = {"people",
                           "families",
                           "child links",
                           "notes",
                           "sources",
                           "names",
                           "personal facts",
                           "family facts",
                           "personal attachments",
                           "family attachments",
                           "repositories"};
    std::string problem;
    // Keeps the first problem found. The later checks still run, but their findings are dropped,
    // so an empty result means that none of them found anything.
    auto check = [&problem](std::string found) {
        if (problem.empty())
            problem = std::move(found);
    };
    check(CheckKeys(People, names[0], true));
    check(CheckKeys(Families, names[1], true));
    check(CheckKeys(ChildLinks, names[2], false));
    check(CheckKeys(Notes, names[3], true));
    check(CheckKeys(Sources, names[4], true));
    check(CheckKeys(Names, names[5], false));
    check(CheckKeys(PersonalFacts, names[6], false));
    check(CheckKeys(FamilyFacts, names[7], false));
    check(CheckKeys(PersonalAttachments, names[8], false));
    check(CheckKeys(FamilyAttachments, names[9], false));
    check(CheckKeys(Repositories, names[10], true));
    // The flag decides under which citing kind a fact is entered, so a fact in the wrong map would
    // be announced and cited as the wrong kind.
    for (const auto& [key, fact] : PersonalFacts) {
        if (fact.IsFamilyFact())
            check("personal facts: a family fact");
    }
    for (const auto& [key, fact] : FamilyFacts) {
        if (!fact.IsFamilyFact())
            check("family facts: a personal fact");
    }
    for (const auto& [key, att] : PersonalAttachments) {
        if (att.IsFamilyAttachment())
            check("personal attachments: a family attachment");
    }
    for (const auto& [key, att] : FamilyAttachments) {
        if (!att.IsFamilyAttachment())
            check("family attachments: a personal attachment");
    }
    // The hint may be too low but not too high, or a free id below it would be missed. With ids 1,
    // 2, 4 and hint 5, id 4 is met where 3 is expected, so 3 is free below the hint. With ids 1,
    // 2, 3 and hint 4 the walk ends at 4 and passes.
    auto checkHint = [&check](const auto& map, const char* what) {
        RecordId expected = 1;
        for (const auto& [id, record] : map) {
            if (expected >= map.lowestFreeHint)
                break;
            if (id != expected) {
                check(std::string(what) + ": free-id hint above a free id");
                return;
            }
            ++expected;
        }
        // Catches a gap after the last record: ids 1 and 2 with hint 4 end the walk at 3, which is
        // free.
        if (expected < map.lowestFreeHint)
            check(std::string(what) + ": free-id hint above a free id");
    };
    checkHint(People, names[0]);
    checkHint(Families, names[1]);
    checkHint(Notes, names[3]);
    checkHint(Sources, names[4]);
    checkHint(Repositories, names[10]);

    // Citations are built for comparison only if the store has them; otherwise both sides are left
    // empty, and a set not yet asked for is not reported as different.
    Indexes built = BuildIndexes(index.citationsBuilt);
    if (built.linksByChild != index.linksByChild)
        check("index of child links by child differs");
    if (built.linksByParent != index.linksByParent)
        check("index of child links by parent differs");
    if (built.familiesByPartner != index.familiesByPartner)
        check("index of families by partner differs");
    if (built.noteCitations != index.noteCitations)
        check("index of note citations differs");
    if (built.sourceCitations != index.sourceCitations)
        check("index of source citations differs");
    if (built.holderCitations != index.holderCitations)
        check("index of repository citations differs");
    return problem;
}

// ---------------------------------------------------------------------------
// Changing indexed fields

void RecordStore::SetFamilyPartners(GenFamily& family, RecordId primeId, RecordId partnerId)
{
    if (family.PrimeID == primeId && family.PartnerID == partnerId)
        return;
    // Both preparations come before the first change, while the family and the indexes still
    // agree.
    PrepareListsChange();
    PrepareChange(family);
    // Unindexing drops the citations too; IndexFamily puts them back.
    UnindexFamily(&family);
    // The ids change between taking the family out and putting it back, so that each step works
    // out its keys from the right values.
    family.PrimeID = primeId;
    family.PartnerID = partnerId;
    IndexFamily(&family);
    Notify(RecordKind::Family, family.ID, ChangeKind::Changed);
}

void RecordStore::SetChildLinkPerson(GenChild& link, RecordId personId)
{
    if (link.PersonID == personId)
        return;
    PrepareListsChange();
    PrepareChange(link);
    // Only the list by child is touched: the parents' lists and the citations do not depend on the
    // child's id, and the link keeps its address.
    RemoveLinkFrom(index.linksByChild, link.PersonID, &link);
    link.PersonID = personId;
    AddLinkTo(index.linksByChild, link.PersonID, &link);
    // Child links are announced under their family's id, the key they have in ChildLinks, not
    // under their own ID.
    Notify(RecordKind::ChildLink, link.FamilyID, ChangeKind::Changed);
}

void RecordStore::SetChildLinkParents(GenChild& link, ParentRelation parent1,
                                      ParentRelation parent2)
{
    // A change of relation type alone leaves the lists' contents as they are, so this preparation
    // is needed only when a parent id differs. The rest runs in either case, including the notice.
    if (parent1.ParentID != link.Parent1Relation.ParentID ||
        parent2.ParentID != link.Parent2Relation.ParentID)
        PrepareListsChange();
    PrepareChange(link);
    // Old and new keys are each made distinct: going from parents 5 and 5 to 5 and 8 takes the
    // link out of 5's list once, then enters it under 5 and under 8.
    auto [o1, o2] = DistinctKeys(link.Parent1Relation.ParentID, link.Parent2Relation.ParentID);
    RemoveLinkFrom(index.linksByParent, o1, &link);
    RemoveLinkFrom(index.linksByParent, o2, &link);
    link.Parent1Relation = parent1;
    link.Parent2Relation = parent2;
    auto [n1, n2] = DistinctKeys(link.Parent1Relation.ParentID, link.Parent2Relation.ParentID);
    AddLinkTo(index.linksByParent, n1, &link);
    AddLinkTo(index.linksByParent, n2, &link);
    Notify(RecordKind::ChildLink, link.FamilyID, ChangeKind::Changed);
}

// The setters differ only in index, field and citing kind. The kind must be the one the record was
// entered with, as it is part of the citation's key and the old entry would otherwise stay behind.
void RecordStore::SetNoteId(GenPerson& r, RecordId id)
{
    ChangeCitation(index.noteCitations, r.NoteID, id, CitingKind::Person, r);
}
void RecordStore::SetNoteId(GenFamily& r, RecordId id)
{
    ChangeCitation(index.noteCitations, r.NoteID, id, CitingKind::Family, r);
}
void RecordStore::SetNoteId(GenChild& r, RecordId id)
{
    ChangeCitation(index.noteCitations, r.NoteID, id, CitingKind::ChildLink, r);
}
void RecordStore::SetNoteId(GenName& r, RecordId id)
{
    ChangeCitation(index.noteCitations, r.NoteID, id, CitingKind::Name, r);
}
void RecordStore::SetNoteId(GenFact& r, RecordId id)
{
    // The kind is read from the flag at the time of the call, so FamilyFactFlag must not change
    // while the fact cites anything. The same goes for the source setter and for attachments.
    ChangeCitation(index.noteCitations, r.NoteID, id,
                   r.IsFamilyFact() ? CitingKind::FamilyFact : CitingKind::PersonalFact, r);
}
void RecordStore::SetSourceId(GenPerson& r, RecordId id)
{
    ChangeCitation(index.sourceCitations, r.SourceID, id, CitingKind::Person, r);
}
void RecordStore::SetSourceId(GenFamily& r, RecordId id)
{
    ChangeCitation(index.sourceCitations, r.SourceID, id, CitingKind::Family, r);
}
void RecordStore::SetSourceId(GenChild& r, RecordId id)
{
    ChangeCitation(index.sourceCitations, r.SourceID, id, CitingKind::ChildLink, r);
}
void RecordStore::SetSourceId(GenName& r, RecordId id)
{
    ChangeCitation(index.sourceCitations, r.SourceID, id, CitingKind::Name, r);
}
void RecordStore::SetSourceId(GenFact& r, RecordId id)
{
    ChangeCitation(index.sourceCitations, r.SourceID, id,
                   r.IsFamilyFact() ? CitingKind::FamilyFact : CitingKind::PersonalFact, r);
}
void RecordStore::SetSourceId(GenAttach& r, RecordId id)
{
    ChangeCitation(
        index.sourceCitations, r.SourceID, id,
        r.IsFamilyAttachment() ? CitingKind::FamilyAttachment : CitingKind::PersonalAttachment, r);
}
void RecordStore::SetHolderId(GenSource& s, RecordId id)
{
    // Entering the source itself as the citing record is what SourcesInRepository counts on when
    // it takes a GenSource out of each citation.
    ChangeCitation(index.holderCitations, s.HolderID, id, CitingKind::Source, s);
}

} // namespace kestrin
