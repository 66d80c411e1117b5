/*
 * Works out whether a person can be added to a family as a child, and prepares the link for it.
 * The constructor fills the link; BeforeWalks checks parents, list and dates; AncestorWalks and
 * DescendantWalks then test both parents, and UnfinishedWalks tells whether anything stayed open.
 * The walks share stopped_ and unknown_, which are set in Walk and not cleared afterwards, so the
 * ancestor step belongs before the descendant step, UnfinishedWalks comes last, and one object
 * serves one addition.
 */
#include "mainwindow/add_child_check.h"

#include "model/access.h"
#include "model/anc_desc.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/vital_dates.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace kestrin {

namespace {

constexpr int32_t BirthRelationCode = 0;
constexpr int32_t UnknownRelationCode = 6;

ChildVerdict Refuse(std::string message)
{
    return {ChildVerdict::Refuse, std::move(message)};
}

ChildVerdict Ask(std::string message)
{
    return {ChildVerdict::Ask, std::move(message)};
}

std::string DateOrDashes(const GenDate& date)
{
    return date.IsSet() ? date.GetText() : std::string("---");
}

} // namespace

bool IsDescendantByBirthLinks(const RecordStore& store, RecordId person, RecordId other)
{
    if (person == 0 || !store.People.Contains(person) || !store.People.Contains(other))
        return false;
    if (person == other)
        return true;
    // Breadth first, so that each ancestor is met at its nearest generation.
    std::unordered_set<RecordId> seen{other};
    std::vector<RecordId> level{other};
    std::vector<RecordId> next;
    // Each round climbs one birth link: round 0 meets the parents of other, round 1 the
    // grandparents. The limit therefore caps the length of the chain, and the loop ends early once
    // a round finds no new ancestors.
    for (int32_t generation = 0; generation < MaxAncestorGenerations && !level.empty();
         ++generation) {
        next.clear();
        for (const RecordId id : level) {
            for (const GenChild* link : store.LinksOfChild(id)) {
                const GenFamily* family = store.Families.Find(link->FamilyID);
                if (family == nullptr)
                    continue;
                for (const RecordId parent :
                     {link->Parent1Relation.ParentID, link->Parent2Relation.ParentID}) {
                    // The link and the family must agree: the parent has to be a birth parent in
                    // the link, a partner of the family and a stored person. Otherwise the climb
                    // does not go on through that parent here.
                    if (parent == 0 || !HasBirthParent(link, parent) ||
                        (family->PrimeID != parent && family->PartnerID != parent) ||
                        !store.People.Contains(parent))
                        continue;
                    if (parent == person)
                        return true;
                    // An ancestor reached by two lines is queued once, which also keeps circular
                    // links from being climbed again.
                    if (seen.insert(parent).second)
                        next.push_back(parent);
                }
            }
        }
        level.swap(next);
    }
    return false;
}

AddChildCheck::AddChildCheck(Database& db, RecordId familyId, RecordId childId) : db_(db)
{
    const RecordStore& store = db.Store();
    // Without the family both parent ids stay 0, and both relations end up unknown below.
    if (const GenFamily* family = FindFamilyById(store.Families, familyId)) {
        primeId_ = family->PrimeID;
        partnerId_ = family->PartnerID;
    }
    link_.PersonID = childId;
    link_.FamilyID = familyId;
    link_.Parent1Relation = {primeId_, BirthRelationCode};
    link_.Parent2Relation = {partnerId_, BirthRelationCode};
    link_.Ordinal = GenChild::NewLinkOrdinal;
    // The child's own links tell whether he or she has birth parents
    // already; the whole store need not be walked for that.
    const auto links = store.LinksOfChild(childId);
    // Both relations of one link must be birth; a link with a single birth parent does not count.
    const bool hasBirthParents = std::any_of(links.begin(), links.end(), [](const GenChild* l) {
        return l->Parent1Relation.Type == BirthRelationCode &&
               l->Parent2Relation.Type == BirthRelationCode;
    });
    if (hasBirthParents) {
        link_.Parent1Relation.Type = UnknownRelationCode;
        link_.Parent2Relation.Type = UnknownRelationCode;
    }
    // Comes after the birth relations are set, so a missing parent is unknown in either case: with
    // partner 0 and no earlier birth parents the relations are birth and unknown.
    if (primeId_ == 0)
        link_.Parent1Relation.Type = UnknownRelationCode;
    if (partnerId_ == 0)
        link_.Parent2Relation.Type = UnknownRelationCode;
    childName_ = GetPersonNameStyled(&store.Names, childId,
                                     name_options::Familiar | name_options::TitleSuffix);
}

ChildVerdict AddChildCheck::BeforeWalks(const ChildInfoList& children) const
{
    const RecordId child = link_.PersonID;
    // Refusals come before the question about dates, so the user is not asked to confirm a child
    // that would then be refused.
    if (child == primeId_ || child == partnerId_)
        return Refuse(FormatStr(TextTable::Err, "ERR_CHILD_PARENT", childName_));
    const bool listed = std::any_of(children.begin(), children.end(), [child](const ChildInfo& e) {
        return e.Link != nullptr && e.Link->PersonID == child;
    });
    if (listed)
        return Refuse(FormatStr(TextTable::Err, "ERR_CHILD_ISCHILD", childName_));
    if (!CheckChildDates(db_.Store(), &link_)) {
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(db_.Store().PersonalFacts, birth, death, child);
        return Ask(FormatStr(TextTable::Msg, "MUN_CHILD_SUSPECT_AGE", childName_,
                             DateOrDashes(birth), DateOrDashes(death)));
    }
    return {};
}

bool AddChildCheck::NeedsWorkingWindow() const
{
    return db_.Store().People.size() > WorkingWindowThreshold;
}

std::string AddChildCheck::ParentName(RecordId personId) const
{
    return GetPersonName(&db_.Store().Names, personId, db_.Display());
}

// A skipped walk answers AncDescNo and is not counted in walksRun_, so it cannot cause a refusal
// by itself; stopped_ keeps the fact for UnfinishedWalks.
int32_t AddChildCheck::Walk(const GenPerson* parent, int kind, const std::function<void()>& between)
{
    // No parent on that side, or the user stopped the checks: no walk.
    if (stopped_ || parent == nullptr)
        return AncDescNo;
    const RecordStore& store = db_.Store();
    const GenPerson* child = FindPersonById(store.People, link_.PersonID);
    if (between)
        between();
    const int32_t answer =
        IsAncestorOrDescendant(store, parent, child, kind, db_.Time(), db_.Services().Messages());
    ++walksRun_;
    // The flag stays set after a walk that stopped early.
    if (AnimationAborted())
        stopped_ = true;
    // Kept apart from stopped_: an unknown answer does not skip the later walks, but still leads
    // to the question in UnfinishedWalks.
    if (answer == AncDescUnknown)
        unknown_ = true;
    return answer;
}

ChildVerdict AddChildCheck::AncestorWalks(const std::function<void()>& between)
{
    const RecordStore& store = db_.Store();
    // Both parents are handled before the verdict. With both present and no stop, between() runs
    // three times; when both answer yes, the message names the prime.
    const int32_t prime = Walk(FindPersonById(store.People, primeId_), AncestorKind, between);
    const int32_t partner = Walk(FindPersonById(store.People, partnerId_), AncestorKind, between);
    if (between)
        between();
    if (prime == AncDescYes || partner == AncDescYes)
        return Refuse(FormatStr(TextTable::Err, "ERR_CHILD_ISANCESTOR", childName_,
                                ParentName(prime == AncDescYes ? primeId_ : partnerId_)));
    return {};
}

// Obeys a stop from the ancestor walks but sets neither flag itself, as the climb has only yes or
// no for an answer.
int32_t AddChildCheck::DescendantTest(RecordId parentId, const std::function<void()>& between)
{
    // Found by walking up from the child: no long walk to cut short.
    if (stopped_ || parentId == 0)
        return AncDescNo;
    if (between)
        between();
    ++walksRun_;
    return IsDescendantByBirthLinks(db_.Store(), parentId, link_.PersonID) ? AncDescYes : AncDescNo;
}

ChildVerdict AddChildCheck::DescendantWalks(const std::function<void()>& between)
{
    const int32_t prime = DescendantTest(primeId_, between);
    const int32_t partner = DescendantTest(partnerId_, between);
    if (between)
        between();
    if (prime == AncDescYes || partner == AncDescYes)
        return Ask(FormatStr(TextTable::Err, "ERR_CHILD_ISDESCENDANT", childName_,
                             ParentName(prime == AncDescYes ? primeId_ : partnerId_)));
    return {};
}

ChildVerdict AddChildCheck::UnfinishedWalks() const
{
    if (!stopped_ && !unknown_)
        return {};
    return Ask(FormatStr(TextTable::Msg, "MUN_CHILD_CHECK_UNFINISHED", childName_));
}

} // namespace kestrin
