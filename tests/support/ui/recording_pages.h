#pragma once

// A page host that stands in for the main window in tests of one command
// controller: it counts commits and re-shows and keeps the record last
// shown or brought up.

#include "mainwindow/person_page_view.h"
#include "mainwindow/ui/page_host.h"

#include <cstdlib>

namespace kestrin {

class RecordingPages final : public PageHost
{
  public:
    void CommitPages() override { ++Commits; }
    void CommitPersonPage(RecordId) override {}
    void CommitFamilyPage(RecordId) override {}
    void ShowPersonPanel() override {}
    void ShowFamilyPanel() override {}
    void ReshowPages() override { ++Reshows; }
    bool GoToRecord(const RecordRef& record) override
    {
        Shown = record;
        return true;
    }
    int PageInFront() const override { return 1; }
    void BringUpPerson(RecordId personId) override { BroughtUp = personId; }
    void BringUpFamily(RecordId) override {}
    void GoToPerson(RecordId, bool) override {}
    const PersonPageLists& PersonLists() const override { return Lists; }
    AttachmentsTab& Attachments(bool) override { std::abort(); }
    void SelectPersonName(const GenName*) override {}
    void ForgetFactJumps() override {}
    void SelectJumpedFacts() override {}
    void ShowPersonPage(RecordId) override {}
    void ShowFamilyPage(RecordId) override {}
    void AddPersonToHistory(RecordId) override {}
    void AddFamilyToHistory(RecordId) override {}
    void PurgeHistory() override {}
    void StopFirstRunBlink() override {}
    void ShowImportedDatabase(bool, bool, bool) override {}
    void OnPageButton(const char*, QObject*, std::function<void()>) override {}

    int Commits = 0;
    int Reshows = 0;
    RecordRef Shown;
    RecordId BroughtUp = 0;
    PersonPageLists Lists;
};

} // namespace kestrin
