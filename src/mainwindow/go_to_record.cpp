/*
 * Turns a record reference into a description of what to show for it, without touching the window.
 * DecideGoToRecord branches on the record's kind and either hands an owner's id to Person or
 * Family, which look it up in the store, or passes the record's own id to List. Everything travels
 * in the returned GoToDecision, so no state is kept between calls.
 */
#include "mainwindow/go_to_record.h"

#include "model/access.h"
#include "model/record_store.h"

namespace kestrin {

namespace {

GoToDecision Person(const RecordStore& store, RecordId id, GoToTab tab, const RecordRef& select)
{
    GoToDecision decision;
    decision.CommitPages = true;
    // A missing person leaves Result false and Target at Nothing, but CommitPages is already true,
    // so a false Result does not mean there is nothing to do.
    if (FindPersonById(store.People, id) == nullptr)
        return decision;
    decision.Result = true;
    decision.Target = GoToTarget::PersonPage;
    decision.Id = id;
    decision.Tab = tab;
    decision.Select = select;
    return decision;
}

GoToDecision Family(const RecordStore& store, RecordId id, GoToTab tab, const RecordRef& select)
{
    GoToDecision decision;
    decision.CommitPages = true;
    if (FindFamilyById(store.Families, id) == nullptr)
        return decision;
    decision.Result = true;
    decision.Target = GoToTarget::FamilyPage;
    decision.Id = id;
    decision.Tab = tab;
    decision.Select = select;
    return decision;
}

// Takes no store and so looks nothing up: Result is true even when the id is no longer stored,
// unlike with Person and Family.
GoToDecision List(GoToTarget target, RecordId id)
{
    GoToDecision decision;
    decision.CommitPages = true;
    decision.Result = true;
    decision.Target = target;
    decision.Id = id;
    return decision;
}

} // namespace

GoToDecision DecideGoToRecord(const RecordStore& store, const RecordRef& record)
{
    if (record.Empty())
        return {};
    switch (record.Kind()) {
    case NameRecord: {
        const auto& name = *record.As<GenName>();
        // With two names the Names tab comes up with this record selected; with one, the Main tab
        // comes up and Select stays empty.
        const std::size_t names = store.Names.Count(name.PersonID);
        GoToDecision decision =
            Person(store, name.PersonID, names > 1 ? GoToTab::Names : GoToTab::Main,
                   names > 1 ? record : RecordRef{});
        // Person checks only that the owner exists. When no names are counted for it, that success
        // is taken back here, while CommitPages stays set.
        if (names == 0) {
            decision.Result = false;
            decision.Target = GoToTarget::Nothing;
        }
        return decision;
    }
    case PersonFactRecord: {
        GoToDecision decision =
            Person(store, record.As<GenFact>()->ReferenceID, GoToTab::Main, record);
        // Follows Result, so a fact whose owner is gone never asks for a jump.
        decision.SetsPersonFactJump = decision.Result;
        return decision;
    }
    case FamilyFactRecord: {
        GoToDecision decision =
            Family(store, record.As<GenFact>()->ReferenceID, GoToTab::Main, record);
        decision.SetsFamilyFactJump = decision.Result;
        return decision;
    }
    case NoteRecord:
        return List(GoToTarget::NotesList, record.As<GenNote>()->ID);
    case SourceRecord:
        return List(GoToTarget::SourcesList, record.As<GenSource>()->ID);
    case PersonAttachRecord:
        return Person(store, record.As<GenAttach>()->ReferenceID, GoToTab::Attachments, record);
    case FamilyAttachRecord:
        return Family(store, record.As<GenAttach>()->ReferenceID, GoToTab::Attachments, record);
    case PersonRecord:
        // By the record's id: a record that is no longer stored is not shown.
        return Person(store, record.As<GenPerson>()->ID, GoToTab::Main, {});
    case FamilyRecord:
        return Family(store, record.As<GenFamily>()->ID, GoToTab::Main, {});
    case ChildLinkRecord:
        return Family(store, record.As<GenChild>()->FamilyID, GoToTab::Main, record);
    case RepositoryRecord:
        return List(GoToTarget::RepositoriesList, record.As<GenHolder>()->ID);
    default: {
        GoToDecision decision;
        decision.CommitPages = true;
        return decision;
    }
    }
}

} // namespace kestrin
