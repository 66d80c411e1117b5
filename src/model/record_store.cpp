#include "model/record_store.h"

#include "text/text_tables.h"

#include <algorithm>
#include <new>
#include <utility>

namespace kestrin {

const std::set<int32_t> BirthFactTypes = {1, 5, 11};
const std::set<int32_t> DeathFactTypes = {7, 16, 17};
const std::set<int32_t> BirthDeathFactTypes = {1, 5, 7, 11, 16, 17};
const std::set<int32_t> MarriageFactTypes = {5, 6, 7, 8, 9, 10, 12};
const std::set<int32_t> DivorceFactTypes = {0, 3, 4, 11};
const std::set<int32_t> MarriageDivorceFactTypes = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const std::set<int32_t> UndatedPersonFactTypes = {8, 9, 24, 27, 38};
const std::set<int32_t> UndatedFamilyFactTypes = {1, 14};
const std::set<int32_t> PrivacyBirthFactTypes = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 21};
const std::set<int32_t> PrivacyDeathFactTypes = {7, 9, 16, 17, 32, 36, 40};
const std::set<int32_t> PrivacyIdFactTypes = {24, 38};

namespace {

// The keys under which a link or family appears in an index: each non-zero id
// once.
std::pair<RecordId, RecordId> DistinctKeys(RecordId a, RecordId b)
{
    if (a == b)
        b = 0;
    if (a == 0)
        std::swap(a, b);
    return {a, b};
}

template <class Vec, class T> void EraseValue(Vec& vec, const T* value)
{
    auto it = std::find(vec.begin(), vec.end(), value);
    if (it != vec.end())
        vec.erase(it);
}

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

RecordKind KindOf(const GenFact& fact)
{
    return fact.IsFamilyFact() ? RecordKind::FamilyFact : RecordKind::PersonalFact;
}

RecordKind KindOf(const GenAttach& attachment)
{
    return attachment.IsFamilyAttachment() ? RecordKind::FamilyAttachment
                                           : RecordKind::PersonalAttachment;
}

void RecordStore::NotifyMove(RecordKind kind, RecordId from, RecordId to)
{
    Notify(kind, from, ChangeKind::Removed);
    Notify(kind, to, ChangeKind::Added);
}

void RecordStore::NotifyEverything()
{
    if (changeLog != nullptr)
        changeLog->Everything = true;
}

RecordStore::RecordStore() = default;
RecordStore::~RecordStore() = default;

// ---------------------------------------------------------------------------
// Indexes

bool RecordStore::LinkPrecedes(const GenChild* a, const GenChild* b) const
{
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
    auto& vec = idx[key];
    if (std::find(vec.begin(), vec.end(), link) != vec.end())
        return;
    auto pos = std::upper_bound(
        vec.begin(), vec.end(), link,
        [this](const GenChild* a, const GenChild* b) { return LinkPrecedes(a, b); });
    vec.insert(pos, link);
}

void RecordStore::RemoveLinkFrom(LinkIndex& idx, RecordId key, const GenChild* link)
{
    if (key == 0)
        return;
    auto it = idx.find(key);
    if (it == idx.end())
        return;
    EraseValue(it->second, link);
    if (it->second.empty())
        idx.erase(it);
}

void RecordStore::IndexLink(GenChild* link)
{
    AddLinkTo(index.linksByChild, link->PersonID, link);
    auto [p1, p2] = DistinctKeys(link->Parent1Relation.ParentID, link->Parent2Relation.ParentID);
    AddLinkTo(index.linksByParent, p1, link);
    AddLinkTo(index.linksByParent, p2, link);
    CiteAll(CitingKind::ChildLink, link, link->NoteID, link->SourceID);
}

void RecordStore::UnindexLink(const GenChild* link)
{
    RemoveLinkFrom(index.linksByChild, link->PersonID, link);
    auto [p1, p2] = DistinctKeys(link->Parent1Relation.ParentID, link->Parent2Relation.ParentID);
    RemoveLinkFrom(index.linksByParent, p1, link);
    RemoveLinkFrom(index.linksByParent, p2, link);
    UnciteAll(CitingKind::ChildLink, const_cast<GenChild*>(link), link->NoteID, link->SourceID);
}

void RecordStore::IndexFamily(GenFamily* family)
{
    auto [a, b] = DistinctKeys(family->PrimeID, family->PartnerID);
    for (RecordId key : {a, b}) {
        if (key == 0)
            continue;
        auto& vec = index.familiesByPartner[key];
        auto pos =
            std::lower_bound(vec.begin(), vec.end(), family,
                             [](const GenFamily* x, const GenFamily* y) { return x->ID < y->ID; });
        if (pos == vec.end() || *pos != family)
            vec.insert(pos, family);
    }
    CiteAll(CitingKind::Family, family, family->NoteID, family->SourceID);
}

void RecordStore::UnindexFamily(const GenFamily* family)
{
    auto [a, b] = DistinctKeys(family->PrimeID, family->PartnerID);
    for (RecordId key : {a, b}) {
        auto it = index.familiesByPartner.find(key);
        if (key == 0 || it == index.familiesByPartner.end())
            continue;
        EraseValue(it->second, family);
        if (it->second.empty())
            index.familiesByPartner.erase(it);
    }
    UnciteAll(CitingKind::Family, const_cast<GenFamily*>(family), family->NoteID, family->SourceID);
}

void RecordStore::AddCitation(std::set<Citation>& idx, RecordId id, CitingKind kind,
                              CitingRecord record)
{
    if (id != 0 && index.citationsBuilt)
        idx.insert(Citation{id, kind, record});
}

void RecordStore::RemoveCitation(std::set<Citation>& idx, RecordId id, CitingKind kind,
                                 CitingRecord record)
{
    if (id != 0 && index.citationsBuilt)
        idx.erase(Citation{id, kind, record});
}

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

template <class T>
void RecordStore::ChangeCitation(std::set<Citation>& idx, RecordId& field, RecordId value,
                                 CitingKind kind, T& record)
{
    if (field == value)
        return;
    AddCitation(idx, value, kind, &record);
    RemoveCitation(idx, field, kind, &record);
    field = value;
    Notify(CitedRecordKind(kind), StoreKey(record), ChangeKind::Changed);
}

std::span<GenChild* const> RecordStore::LinksOfChild(RecordId personId) const
{
    auto it = index.linksByChild.find(personId);
    if (it == index.linksByChild.end())
        return {};
    return it->second;
}

std::span<GenChild* const> RecordStore::LinksOfParent(RecordId personId) const
{
    auto it = index.linksByParent.find(personId);
    if (it == index.linksByParent.end())
        return {};
    return it->second;
}

std::span<GenFamily* const> RecordStore::FamiliesOfPartner(RecordId personId) const
{
    auto it = index.familiesByPartner.find(personId);
    if (it == index.familiesByPartner.end())
        return {};
    return it->second;
}

namespace {

std::vector<RecordStore::Citation> CitationsOf(const std::set<RecordStore::Citation>& idx,
                                               RecordId id)
{
    std::vector<RecordStore::Citation> result;
    if (id == 0)
        return result;
    // The least citation of an id: the first kind and the first alternative.
    const RecordStore::Citation least{id, CitingKind::Source, static_cast<GenSource*>(nullptr)};
    for (auto it = idx.lower_bound(least);
         it != idx.end() && it->Id == id; ++it)
        result.push_back(*it);
    return result;
}

} // namespace

std::vector<RecordStore::Citation> RecordStore::NoteCitations(RecordId noteId)
{
    EnsureCitations();
    return CitationsOf(index.noteCitations, noteId);
}

std::vector<RecordStore::Citation> RecordStore::SourceCitations(RecordId sourceId)
{
    EnsureCitations();
    return CitationsOf(index.sourceCitations, sourceId);
}

std::vector<GenSource*> RecordStore::SourcesInRepository(RecordId holderId)
{
    EnsureCitations();
    std::vector<GenSource*> result;
    for (const Citation& c : CitationsOf(index.holderCitations, holderId))
        result.push_back(std::get<GenSource*>(c.Record));
    return result;
}

void RecordStore::AppendLink(Indexes& into, GenChild* link)
{
    if (link->PersonID != 0)
        into.linksByChild[link->PersonID].push_back(link);
    auto [p1, p2] = DistinctKeys(link->Parent1Relation.ParentID, link->Parent2Relation.ParentID);
    if (p1 != 0)
        into.linksByParent[p1].push_back(link);
    if (p2 != 0)
        into.linksByParent[p2].push_back(link);
}

void RecordStore::RebuildIndexesAfterFailure()
{
    try {
        index = BuildIndexes(false);
    } catch (const std::bad_alloc&) {
        index = Indexes{};
    }
}

RecordStore::Indexes RecordStore::BuildIndexes(bool withCitations) const
{
    Indexes built;
    for (const auto& [key, link] : ChildLinks)
        AppendLink(built, const_cast<GenChild*>(&link));
    for (const auto& [id, family] : Families) {
        auto* f = const_cast<GenFamily*>(&family);
        auto [a, b] = DistinctKeys(family.PrimeID, family.PartnerID);
        if (a != 0)
            built.familiesByPartner[a].push_back(f);
        if (b != 0)
            built.familiesByPartner[b].push_back(f);
    }
    if (withCitations)
        BuildCitations(built);
    return built;
}

void RecordStore::BuildCitations(Indexes& built) const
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
    built.citationsBuilt = true;
}

void RecordStore::EnsureCitations()
{
    if (!index.citationsBuilt)
        BuildCitations(index);
}

void RecordStore::RebuildIndexes()
{
    index = BuildIndexes(false);
}

namespace {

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
        if (expected < map.lowestFreeHint)
            check(std::string(what) + ": free-id hint above a free id");
    };
    checkHint(People, names[0]);
    checkHint(Families, names[1]);
    checkHint(Notes, names[3]);
    checkHint(Sources, names[4]);
    checkHint(Repositories, names[10]);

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
// Insert and erase

namespace {

template <class T>
void SpliceInto(std::multimap<RecordId, T>& target, std::multimap<RecordId, T>& source)
{
    if (target.empty())
        target.swap(source);
    else
        target.merge(source);
}

// Inserts into a unique map, or nothing when the id is 0 or taken.
template <class T> T* InsertUnique(std::map<RecordId, T>& items, T record)
{
    RecordId id = record.ID;
    if (id == 0)
        return nullptr;
    // Loaders insert in ascending order: the hint makes that constant time
    // and is merely ignored otherwise.
    const size_t before = items.size();
    auto it = items.try_emplace(items.end(), id, std::move(record));
    return items.size() != before ? &it->second : nullptr;
}

} // namespace

template <class Map, class Kind>
void RecordStore::CiteSpliced(Map& records, Kind kindOf)
{
    if (!index.citationsBuilt)
        return;
    try {
        for (auto& [key, record] : records)
            CiteAll(kindOf(record), &record, record.NoteID, record.SourceID);
    } catch (const std::bad_alloc&) {
        // Built again in full on its next use.
        index.noteCitations.clear();
        index.sourceCitations.clear();
        index.holderCitations.clear();
        index.citationsBuilt = false;
    }
}

void RecordStore::SpliceNames(NAMEMULTIMAP::Map& names)
{
    CiteSpliced(names, [](GenName&) { return CitingKind::Name; });
    SpliceInto(Names.items, names);
    NotifyEverything();
}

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
    SpliceInto(family ? FamilyFacts.items : PersonalFacts.items, facts);
    NotifyEverything();
}

template <class Map, class Index>
bool RecordStore::SpliceIndexed(Map& target, Map& source, Index indexRecord)
{
    NotifyEverything();
    bool all = true;
    try {
        if (target.empty()) {
            target.swap(source);
            for (auto& [key, record] : target)
                indexRecord(record);
            return true;
        }
        while (!source.empty()) {
            auto node = source.extract(source.begin());
            auto it = target.insert(target.end(), std::move(node));
            if (!node.empty()) {
                all = false; // the key was taken: the record is dropped
                continue;
            }
            indexRecord(it->second);
        }
        return all;
    } catch (const std::bad_alloc&) {
        RebuildIndexesAfterFailure();
        return false;
    }
}

bool RecordStore::SplicePeople(PERSONMAP::Map& people)
{
    // People are only indexed as citing records, and that index is built on
    // first use: until then an empty store simply takes them.
    if (People.items.empty() && !index.citationsBuilt) {
        People.items.swap(people);
        return true;
    }
    return SpliceIndexed(People.items, people, [this](GenPerson& p) {
        CiteAll(CitingKind::Person, &p, p.NoteID, p.SourceID);
    });
}

bool RecordStore::SpliceFamilies(FAMILYMAP::Map& families)
{
    if (Families.items.empty()) {
        try {
            index.familiesByPartner.reserve(index.familiesByPartner.size() + 2 * families.size());
        } catch (const std::bad_alloc&) {
            // grows as it goes instead
        }
    }
    return SpliceIndexed(Families.items, families, [this](GenFamily& f) { IndexFamily(&f); });
}

bool RecordStore::SpliceChildLinks(CHILDMULTIMAP::Map& links)
{
    if (!ChildLinks.items.empty())
        return SpliceIndexed(ChildLinks.items, links, [this](GenChild& l) { IndexLink(&l); });
    // Into a store without links: the link indexes are built in one pass in
    // container order, which is the order they keep.
    ChildLinks.items.swap(links);
    try {
        // Sized once: rehashing a map of a million people's lists on the way
        // would move every entry again and again.
        index.linksByChild.reserve(ChildLinks.items.size());
        index.linksByParent.reserve(ChildLinks.items.size());
        for (auto& [key, link] : ChildLinks.items) {
            AppendLink(index, &link);
            CiteAll(CitingKind::ChildLink, &link, link.NoteID, link.SourceID);
        }
        return true;
    } catch (const std::bad_alloc&) {
        RebuildIndexesAfterFailure();
        return false;
    }
}

GenPerson* RecordStore::InsertPerson(GenPerson person)
{
    try {
        GenPerson* p = InsertUnique(People.items, std::move(person));
        if (p == nullptr)
            return nullptr;
        try {
            CiteAll(CitingKind::Person, p, p->NoteID, p->SourceID);
        } catch (const std::bad_alloc&) {
            UnciteAll(CitingKind::Person, p, p->NoteID, p->SourceID);
            People.items.erase(p->ID);
            return nullptr;
        }
        Notify(RecordKind::Person, p->ID, ChangeKind::Added);
        return p;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenFamily* RecordStore::InsertFamily(GenFamily family)
{
    try {
        GenFamily* f = InsertUnique(Families.items, std::move(family));
        if (f == nullptr)
            return nullptr;
        try {
            IndexFamily(f);
        } catch (const std::bad_alloc&) {
            UnindexFamily(f);
            Families.items.erase(f->ID);
            return nullptr;
        }
        Notify(RecordKind::Family, f->ID, ChangeKind::Added);
        return f;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenNote* RecordStore::InsertNote(GenNote note)
{
    try {
        GenNote* n = InsertUnique(Notes.items, std::move(note));
        if (n != nullptr)
            Notify(RecordKind::Note, n->ID, ChangeKind::Added);
        return n;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenSource* RecordStore::InsertSource(GenSource source)
{
    try {
        GenSource* s = InsertUnique(Sources.items, std::move(source));
        if (s == nullptr)
            return nullptr;
        try {
            AddCitation(index.holderCitations, s->HolderID, CitingKind::Source, s);
        } catch (const std::bad_alloc&) {
            Sources.items.erase(s->ID);
            return nullptr;
        }
        Notify(RecordKind::Source, s->ID, ChangeKind::Added);
        return s;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenHolder* RecordStore::InsertRepository(GenHolder holder)
{
    try {
        GenHolder* h = InsertUnique(Repositories.items, std::move(holder));
        if (h != nullptr)
            Notify(RecordKind::Repository, h->ID, ChangeKind::Added);
        return h;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenChild* RecordStore::InsertChildLink(GenChild link)
{
    try {
        auto it = ChildLinks.items.emplace_hint(ChildLinks.items.end(), link.FamilyID, std::move(link));
        GenChild* l = &it->second;
        try {
            IndexLink(l);
        } catch (const std::bad_alloc&) {
            UnindexLink(l);
            ChildLinks.items.erase(it);
            return nullptr;
        }
        Notify(RecordKind::ChildLink, l->FamilyID, ChangeKind::Added);
        return l;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenName* RecordStore::InsertName(GenName name)
{
    try {
        auto it = Names.items.emplace_hint(Names.items.end(), name.PersonID, std::move(name));
        GenName* n = &it->second;
        try {
            CiteAll(CitingKind::Name, n, n->NoteID, n->SourceID);
        } catch (const std::bad_alloc&) {
            UnciteAll(CitingKind::Name, n, n->NoteID, n->SourceID);
            Names.items.erase(it);
            return nullptr;
        }
        Notify(RecordKind::Name, n->PersonID, ChangeKind::Added);
        return n;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenFact* RecordStore::InsertFact(GenFact fact)
{
    const bool family = fact.IsFamilyFact();
    auto& facts = family ? FamilyFacts : PersonalFacts;
    const CitingKind kind = family ? CitingKind::FamilyFact : CitingKind::PersonalFact;
    try {
        auto it = facts.items.emplace_hint(facts.items.end(), fact.ReferenceID, std::move(fact));
        GenFact* f = &it->second;
        try {
            CiteAll(kind, f, f->NoteID, f->SourceID);
        } catch (const std::bad_alloc&) {
            UnciteAll(kind, f, f->NoteID, f->SourceID);
            facts.items.erase(it);
            return nullptr;
        }
        Notify(KindOf(*f), f->ReferenceID, ChangeKind::Added);
        return f;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenAttach* RecordStore::InsertAttachment(GenAttach attachment)
{
    const bool family = attachment.IsFamilyAttachment();
    auto& attachments = family ? FamilyAttachments : PersonalAttachments;
    const CitingKind kind = family ? CitingKind::FamilyAttachment : CitingKind::PersonalAttachment;
    try {
        auto it =
            attachments.items.emplace_hint(attachments.items.end(), attachment.ReferenceID, std::move(attachment));
        GenAttach* a = &it->second;
        try {
            CiteAll(kind, a, 0, a->SourceID);
        } catch (const std::bad_alloc&) {
            UnciteAll(kind, a, 0, a->SourceID);
            attachments.items.erase(it);
            return nullptr;
        }
        Notify(KindOf(*a), a->ReferenceID, ChangeKind::Added);
        return a;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

void LowerHint(RecordId id, RecordId& hint)
{
    if (id < hint)
        hint = id;
}

} // namespace

bool RecordStore::ErasePerson(RecordId id)
{
    auto it = People.items.find(id);
    if (it == People.items.end())
        return false;
    UnciteAll(CitingKind::Person, &it->second, it->second.NoteID, it->second.SourceID);
    People.items.erase(it);
    LowerHint(id, People.lowestFreeHint);
    Notify(RecordKind::Person, id, ChangeKind::Removed);
    return true;
}

bool RecordStore::EraseFamily(RecordId id)
{
    auto it = Families.items.find(id);
    if (it == Families.items.end())
        return false;
    UnindexFamily(&it->second);
    Families.items.erase(it);
    LowerHint(id, Families.lowestFreeHint);
    Notify(RecordKind::Family, id, ChangeKind::Removed);
    return true;
}

bool RecordStore::EraseNote(RecordId id)
{
    if (Notes.items.erase(id) == 0)
        return false;
    LowerHint(id, Notes.lowestFreeHint);
    Notify(RecordKind::Note, id, ChangeKind::Removed);
    return true;
}

bool RecordStore::EraseSource(RecordId id)
{
    auto it = Sources.items.find(id);
    if (it == Sources.items.end())
        return false;
    RemoveCitation(index.holderCitations, it->second.HolderID, CitingKind::Source, &it->second);
    Sources.items.erase(it);
    LowerHint(id, Sources.lowestFreeHint);
    Notify(RecordKind::Source, id, ChangeKind::Removed);
    return true;
}

bool RecordStore::EraseRepository(RecordId id)
{
    if (Repositories.items.erase(id) == 0)
        return false;
    LowerHint(id, Repositories.lowestFreeHint);
    Notify(RecordKind::Repository, id, ChangeKind::Removed);
    return true;
}

bool RecordStore::EraseChildLink(const GenChild* link)
{
    auto it = ChildLinks.FindEntry(link);
    if (it == ChildLinks.items.end())
        return false;
    UnindexLink(&it->second);
    Notify(RecordKind::ChildLink, it->first, ChangeKind::Removed);
    ChildLinks.items.erase(it);
    return true;
}

bool RecordStore::EraseName(const GenName* name)
{
    auto it = Names.FindEntry(name);
    if (it == Names.items.end())
        return false;
    UnciteAll(CitingKind::Name, &it->second, it->second.NoteID, it->second.SourceID);
    Notify(RecordKind::Name, it->first, ChangeKind::Removed);
    Names.items.erase(it);
    return true;
}

bool RecordStore::EraseFact(FACTMULTIMAP& facts, const GenFact* fact)
{
    auto it = facts.FindEntry(fact);
    if (it == facts.items.end())
        return false;
    const CitingKind kind = facts.family ? CitingKind::FamilyFact : CitingKind::PersonalFact;
    UnciteAll(kind, &it->second, it->second.NoteID, it->second.SourceID);
    Notify(KindOf(it->second), it->first, ChangeKind::Removed);
    facts.items.erase(it);
    return true;
}

bool RecordStore::EraseAttachment(ATTACHMULTIMAP& attachments, const GenAttach* attachment)
{
    auto it = attachments.FindEntry(attachment);
    if (it == attachments.items.end())
        return false;
    const CitingKind kind =
        attachments.family ? CitingKind::FamilyAttachment : CitingKind::PersonalAttachment;
    UnciteAll(kind, &it->second, 0, it->second.SourceID);
    Notify(KindOf(it->second), it->first, ChangeKind::Removed);
    attachments.items.erase(it);
    return true;
}

// ---------------------------------------------------------------------------
// Changing indexed fields

void RecordStore::SetFamilyPartners(GenFamily& family, RecordId primeId, RecordId partnerId)
{
    if (family.PrimeID == primeId && family.PartnerID == partnerId)
        return;
    // Unindexing drops the citations too; IndexFamily puts them back.
    UnindexFamily(&family);
    family.PrimeID = primeId;
    family.PartnerID = partnerId;
    IndexFamily(&family);
    Notify(RecordKind::Family, family.ID, ChangeKind::Changed);
}

void RecordStore::SetChildLinkPerson(GenChild& link, RecordId personId)
{
    if (link.PersonID == personId)
        return;
    RemoveLinkFrom(index.linksByChild, link.PersonID, &link);
    link.PersonID = personId;
    AddLinkTo(index.linksByChild, link.PersonID, &link);
    Notify(RecordKind::ChildLink, link.FamilyID, ChangeKind::Changed);
}

void RecordStore::SetChildLinkParents(GenChild& link, ParentRelation parent1,
                                      ParentRelation parent2)
{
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
    ChangeCitation(index.holderCitations, s.HolderID, id, CitingKind::Source, s);
}

void RecordStore::UpdateRecord(GenPerson& target, const GenPerson& value)
{
    const RecordId noteId = value.NoteID;
    const RecordId sourceId = value.SourceID;
    GenPerson copy = value;
    copy.ID = target.ID;
    copy.NoteID = target.NoteID;
    copy.SourceID = target.SourceID;
    target = std::move(copy);
    SetNoteId(target, noteId);
    SetSourceId(target, sourceId);
    Notify(RecordKind::Person, target.ID, ChangeKind::Changed);
}

void RecordStore::UpdateRecord(GenFamily& target, const GenFamily& value)
{
    GenFamily copy = value;
    copy.ID = target.ID;
    UnindexFamily(&target);
    target = std::move(copy);
    IndexFamily(&target);
    Notify(RecordKind::Family, target.ID, ChangeKind::Changed);
}

void RecordStore::UpdateRecord(GenChild& target, const GenChild& value)
{
    GenChild copy = value;
    copy.FamilyID = target.FamilyID;
    copy.ID = target.ID;
    UnindexLink(&target);
    target = std::move(copy);
    IndexLink(&target);
    Notify(RecordKind::ChildLink, target.FamilyID, ChangeKind::Changed);
}

void RecordStore::UpdateRecord(GenName& target, const GenName& value)
{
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

void RecordStore::UpdateRecord(GenFact& target, const GenFact& value)
{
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
    GenAttach copy = value;
    copy.ReferenceID = target.ReferenceID;
    copy.ID = target.ID;
    copy.SourceID = target.SourceID;
    copy.Flags = static_cast<uint16_t>((value.Flags & ~GenAttach::FamilyAttachFlag) |
                                       (target.Flags & GenAttach::FamilyAttachFlag));
    target = std::move(copy);
    SetSourceId(target, value.SourceID);
    Notify(KindOf(target), target.ReferenceID, ChangeKind::Changed);
}

void RecordStore::UpdateRecord(GenSource& target, const GenSource& value)
{
    GenSource copy = value;
    copy.ID = target.ID;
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
    UnindexLink(link);
    auto node = ChildLinks.items.extract(it);
    const RecordId oldFamily = node.key();
    node.key() = familyId;
    node.mapped().FamilyID = familyId;
    ChildLinks.items.insert(std::move(node));
    IndexLink(link);
    NotifyMove(RecordKind::ChildLink, oldFamily, familyId);
    return true;
}

bool RecordStore::MoveName(GenName* name, RecordId personId)
{
    auto it = Names.FindEntry(name);
    if (it == Names.items.end() || personId == 0)
        return false;
    auto node = Names.items.extract(it);
    const RecordId oldPerson = node.key();
    node.key() = personId;
    node.mapped().PersonID = personId;
    Names.items.insert(std::move(node));
    NotifyMove(RecordKind::Name, oldPerson, personId);
    return true;
}

bool RecordStore::MoveFact(GenFact* fact, RecordId ownerId)
{
    if (fact == nullptr || ownerId == 0)
        return false;
    auto& facts = fact->IsFamilyFact() ? FamilyFacts : PersonalFacts;
    auto it = facts.FindEntry(fact);
    if (it == facts.items.end())
        return false;
    auto node = facts.items.extract(it);
    const RecordId oldOwner = node.key();
    node.key() = ownerId;
    node.mapped().ReferenceID = ownerId;
    facts.items.insert(std::move(node));
    NotifyMove(KindOf(*fact), oldOwner, ownerId);
    return true;
}

bool RecordStore::MoveAttachment(GenAttach* attachment, RecordId ownerId)
{
    if (attachment == nullptr || ownerId == 0)
        return false;
    auto& attachments = attachment->IsFamilyAttachment() ? FamilyAttachments : PersonalAttachments;
    auto it = attachments.FindEntry(attachment);
    if (it == attachments.items.end())
        return false;
    auto node = attachments.items.extract(it);
    const RecordId oldOwner = node.key();
    node.key() = ownerId;
    node.mapped().ReferenceID = ownerId;
    attachments.items.insert(std::move(node));
    NotifyMove(KindOf(*attachment), oldOwner, ownerId);
    return true;
}

void RecordStore::ReorderFacts(FACTMULTIMAP& facts, RecordId ownerId,
                               std::span<GenFact* const> order)
{
    auto [first, last] = facts.items.equal_range(ownerId);
    if (first == last)
        return;
    // Take the owner's entries out (the records keep their addresses), then
    // put back those named in the list in its order, and after them every
    // fact the list left out, in its old order.
    std::vector<FACTMULTIMAP::Map::node_type> nodes;
    for (auto it = first; it != last;) {
        auto next = std::next(it);
        nodes.push_back(facts.items.extract(it));
        it = next;
    }
    for (GenFact* wanted : order) {
        if (wanted == nullptr)
            continue;
        for (auto& node : nodes) {
            if (!node.empty() && &node.mapped() == wanted) {
                facts.items.insert(std::move(node));
                break;
            }
        }
    }
    for (auto& node : nodes) {
        if (!node.empty())
            facts.items.insert(std::move(node));
    }
    Notify(facts.family ? RecordKind::FamilyFact : RecordKind::PersonalFact, ownerId,
           ChangeKind::Changed);
}

void RecordStore::Clear()
{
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
    People.lowestFreeHint = 1;
    Families.lowestFreeHint = 1;
    Notes.lowestFreeHint = 1;
    Sources.lowestFreeHint = 1;
    Repositories.lowestFreeHint = 1;
    index = Indexes{};
    NotifyEverything();
}

void RecordStore::Swap(RecordStore& other)
{
    if (&other == this)
        return;
    auto swapMap = [](auto& a, auto& b) {
        a.items.swap(b.items);
        std::swap(a.lowestFreeHint, b.lowestFreeHint);
    };
    swapMap(People, other.People);
    swapMap(Families, other.Families);
    swapMap(Notes, other.Notes);
    swapMap(Sources, other.Sources);
    swapMap(Repositories, other.Repositories);
    ChildLinks.items.swap(other.ChildLinks.items);
    Names.items.swap(other.Names.items);
    PersonalFacts.items.swap(other.PersonalFacts.items);
    FamilyFacts.items.swap(other.FamilyFacts.items);
    PersonalAttachments.items.swap(other.PersonalAttachments.items);
    FamilyAttachments.items.swap(other.FamilyAttachments.items);
    std::swap(index, other.index);
    std::swap(Header, other.Header);
    NotifyEverything();
    other.NotifyEverything();
}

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

template <class Container> void NumberFrom1(Container& container)
{
    RecordId next = 1;
    for (auto& [key, record] : container)
        record.ID = next++;
}

} // namespace

void AssignSequentialIds(RecordStore& store)
{
    NumberFrom1(store.ChildLinks);
    NumberFrom1(store.Names);
    NumberFrom1(store.PersonalFacts);
    NumberFrom1(store.FamilyFacts);
    NumberFrom1(store.PersonalAttachments);
    NumberFrom1(store.FamilyAttachments);
}

GenPerson* NewPerson(RecordStore& store, std::string_view surname)
{
    GenPerson person;
    person.ID = NextFreeId(store.People);
    // The name comes first so that a failure leaves nothing behind.
    GenName* name = NewName(store.Names, surname, person.ID);
    if (name == nullptr)
        return nullptr;
    GenPerson* created = store.InsertPerson(std::move(person));
    if (created == nullptr)
        store.EraseName(name);
    return created;
}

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

GenName* NewName(NAMEMULTIMAP& names, std::string_view surname, RecordId personId)
{
    if (personId == 0)
        return nullptr;
    try {
        GenName name;
        name.PersonID = personId;
        name.Surname = surname.empty() ? GetGeneralStr("STR_UNNAMED") : std::string(surname);
        return names.Store().InsertName(std::move(name));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GenFact* NewFact(FACTMULTIMAP& facts, RecordId ownerId, bool familyFlag)
{
    if (ownerId == 0 || familyFlag != facts.HoldsFamilyRecords())
        return nullptr;
    GenFact fact;
    fact.ReferenceID = ownerId;
    fact.Flags = familyFlag ? GenFact::FamilyFactFlag : 0;
    return facts.Store().InsertFact(std::move(fact));
}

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

void DeletePersonRecord(RecordStore& store, RecordId personId)
{
    DeleteAllNamesOf(store.Names, personId);
    store.ErasePerson(personId);
}

void DeleteFamilyRecord(FAMILYMAP& families, RecordId familyId)
{
    families.Store().EraseFamily(familyId);
}

void DeleteFamily(RecordStore& store, RecordId familyId)
{
    if (!store.Families.Contains(familyId))
        return;
    DeleteChildLinksOf(store.ChildLinks, familyId);
    DeleteAllFactsOf(store.FamilyFacts, familyId);
    DeleteAllAttachmentsOf(store.FamilyAttachments, familyId);
    DeleteFamilyRecord(store.Families, familyId);
}

void DeletePerson(RecordStore& store, RecordId personId, bool deletePartnerFamilies)
{
    if (!store.People.Contains(personId))
        return;
    DeleteAllFactsOf(store.PersonalFacts, personId);
    DeleteAllAttachmentsOf(store.PersonalAttachments, personId);

    const auto childLinks = store.LinksOfChild(personId);
    for (GenChild* link : std::vector<GenChild*>(childLinks.begin(), childLinks.end()))
        store.EraseChildLink(link);

    const auto partnerSpan = store.FamiliesOfPartner(personId);
    const std::vector<GenFamily*> families(partnerSpan.begin(), partnerSpan.end());
    if (deletePartnerFamilies) {
        for (GenFamily* family : families)
            DeleteFamily(store, family->ID);
    } else {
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

void ReplaceNoteReferences(RecordStore& store, RecordId oldId, RecordId newId)
{
    // Id 0 stands for "no note": re-pointing it would attach a note to every
    // record that has none.
    if (oldId == 0 || oldId == newId)
        return;
    for (const RecordStore::Citation& c : store.NoteCitations(oldId))
        RepointNote(store, c.Record, newId);
}

void ReplaceSourceReferences(RecordStore& store, RecordId oldId, RecordId newId)
{
    if (oldId == 0 || oldId == newId)
        return;
    for (const RecordStore::Citation& c : store.SourceCitations(oldId))
        RepointSource(store, c.Record, newId);
}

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
