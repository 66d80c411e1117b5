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

AddChildCheck::AddChildCheck(Database& db, RecordId familyId, RecordId childId) : db_(db)
{
    const RecordStore& store = db.Store();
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
    const bool hasBirthParents = std::any_of(links.begin(), links.end(), [](const GenChild* l) {
        return l->Parent1Relation.Type == BirthRelationCode &&
               l->Parent2Relation.Type == BirthRelationCode;
    });
    if (hasBirthParents) {
        link_.Parent1Relation.Type = UnknownRelationCode;
        link_.Parent2Relation.Type = UnknownRelationCode;
    }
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
    return GetPersonName(&db_.Store().Names, personId);
}

int32_t AddChildCheck::Walk(const GenPerson* parent, int kind, const std::function<void()>& between)
{
    // No parent on that side, or the user stopped the checks: no walk.
    if (stopped_ || parent == nullptr)
        return AncDescNo;
    RecordStore& store = db_.WalkStore();
    const GenPerson* child = FindPersonById(store.People, link_.PersonID);
    if (between)
        between();
    const int32_t answer = IsAncestorOrDescendant(store, parent, child, kind);
    ++walksRun_;
    // The flag stays set after a walk that stopped early.
    if (AnimationAborted())
        stopped_ = true;
    if (answer == AncDescUnknown)
        unknown_ = true;
    return answer;
}

ChildVerdict AddChildCheck::AncestorWalks(const std::function<void()>& between)
{
    const RecordStore& store = db_.Store();
    const int32_t prime = Walk(FindPersonById(store.People, primeId_), AncestorKind, between);
    const int32_t partner = Walk(FindPersonById(store.People, partnerId_), AncestorKind, between);
    if (between)
        between();
    if (prime == AncDescYes || partner == AncDescYes)
        return Refuse(FormatStr(TextTable::Err, "ERR_CHILD_ISANCESTOR", childName_,
                                ParentName(prime == AncDescYes ? primeId_ : partnerId_)));
    return {};
}

ChildVerdict AddChildCheck::DescendantWalks(const std::function<void()>& between)
{
    const RecordStore& store = db_.Store();
    const int32_t prime = Walk(FindPersonById(store.People, primeId_), DescendantKind, between);
    const int32_t partner = Walk(FindPersonById(store.People, partnerId_), DescendantKind, between);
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
