#include "mainwindow/go_to_record.h"

#include "model/access.h"
#include "model/record_store.h"

namespace kestrin {

namespace {

GoToDecision Person(const RecordStore& store, RecordId id, GoToTab tab, const void* select)
{
    GoToDecision decision;
    decision.CommitPages = true;
    if (FindPersonById(store.People, id) == nullptr)
        return decision;
    decision.Result = true;
    decision.Target = GoToTarget::PersonPage;
    decision.Id = id;
    decision.Tab = tab;
    decision.Select = select;
    return decision;
}

GoToDecision Family(const RecordStore& store, RecordId id, GoToTab tab, const void* select)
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

GoToDecision DecideGoToRecord(const RecordStore& store, int kind, const void* record)
{
    if (kind == NoGoToKind || record == nullptr)
        return {};
    switch (kind) {
    case NameRecord: {
        const auto& name = *static_cast<const GenName*>(record);
        const std::size_t names = store.Names.Count(name.PersonID);
        GoToDecision decision =
            Person(store, name.PersonID, names > 1 ? GoToTab::Names : GoToTab::Main,
                   names > 1 ? record : nullptr);
        if (names == 0) {
            decision.Result = false;
            decision.Target = GoToTarget::Nothing;
        }
        return decision;
    }
    case PersonFactRecord: {
        GoToDecision decision =
            Person(store, static_cast<const GenFact*>(record)->ReferenceID, GoToTab::Main, record);
        decision.SetsPersonFactJump = decision.Result;
        return decision;
    }
    case FamilyFactRecord: {
        GoToDecision decision =
            Family(store, static_cast<const GenFact*>(record)->ReferenceID, GoToTab::Main, record);
        decision.SetsFamilyFactJump = decision.Result;
        return decision;
    }
    case NoteRecord:
        return List(GoToTarget::NotesList, static_cast<const GenNote*>(record)->ID);
    case SourceRecord:
        return List(GoToTarget::SourcesList, static_cast<const GenSource*>(record)->ID);
    case PersonAttachRecord:
        return Person(store, static_cast<const GenAttach*>(record)->ReferenceID,
                      GoToTab::Attachments, record);
    case FamilyAttachRecord:
        return Family(store, static_cast<const GenAttach*>(record)->ReferenceID,
                      GoToTab::Attachments, record);
    case PersonRecord:
        // By the record's id: a record that is no longer stored is not shown.
        return Person(store, static_cast<const GenPerson*>(record)->ID, GoToTab::Main, nullptr);
    case FamilyRecord:
        return Family(store, static_cast<const GenFamily*>(record)->ID, GoToTab::Main, nullptr);
    case ChildLinkRecord:
        return Family(store, static_cast<const GenChild*>(record)->FamilyID, GoToTab::Main, record);
    case RepositoryRecord:
        return List(GoToTarget::RepositoriesList, static_cast<const GenHolder*>(record)->ID);
    default: {
        GoToDecision decision;
        decision.CommitPages = true;
        return decision;
    }
    }
}

} // namespace kestrin
