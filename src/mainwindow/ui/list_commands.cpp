/*
 * Opens the program's list windows and takes the user to the record chosen in them. The
 * constructor fills slots in the shared CommandWindows with functions that run the pickers, and
 * Commands() ties menu items and tool buttons to the click methods. A click method reads its slot
 * and stops if it is empty; for people, families and names a follow-up function then decides which
 * page to bring up. Edits on the pages are committed before the lists open, either by the click
 * method or by the slot, except for attachments, where that comes after the choice.
 */
#include "mainwindow/ui/list_commands.h"

#include "mainwindow/command_followups.h"
#include "mainwindow/command_windows.h"
#include "mainwindow/ui/page_host.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "mainwindow/ui/window_factory.h"
#include "model/database.h"
#include "pickers/ui/merge_place_dlg.h"
#include "pickers/ui/pick_list_of_events_dlg.h"
#include "pickers/ui/pick_list_of_families_dlg.h"
#include "pickers/ui/pick_list_of_names_dlg.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "pickers/ui/pick_list_of_places_dlg.h"
#include "pickers/ui/pick_list_of_sources_dlg.h"
#include "pickers/ui/pick_repositories_dlg.h"

namespace kestrin {

namespace {

// The picker of a kind ended: OK and its lowest selected id.
template <class Picker> ListChoice RunPicker(Picker& picker, int mode)
{
    // Set at each run, because the same window serves several modes.
    picker.Mode = mode;
    ListChoice choice;
    choice.Ok = picker.exec() == QDialog::Accepted;
    // With 30, 7 and 12 selected, Chosen becomes 7. An OK with nothing selected leaves Chosen at
    // its initial value.
    if (choice.Ok && !picker.Selection.empty())
        choice.Chosen = picker.Selection.begin()->first;
    return choice;
}

} // namespace

ListCommands::ListCommands(const CommandContext& context, CommandWindows& windows)
    : CommandController(context), windows(windows)
{
    // Several slots capture this object, so it has to live for as long as they may be called.
    RegisterWindows();
}

CommandTable ListCommands::Commands()
{
    using C = ListCommands;
    using W = CommandWindows;
    // A menu item and a tool button for the same list share one method and one slot, so both do
    // the same. AttachmentsList is read here but not filled by RegisterWindows().
    return {
        {"DisplayListofPeople", EnableRule::Own, Run(&C::PersonListToolButtonClick),
         Registered<&W::PeopleList>},
        {"PersonListToolButton", EnableRule::Own, Run(&C::PersonListToolButtonClick),
         Registered<&W::PeopleList>},
        {"DisplayListofNames", EnableRule::Own, Run(&C::NamesListClick), Registered<&W::NamesList>},
        {"DisplayListofFamilies", EnableRule::Own, Run(&C::FamilyListToolButtonClick),
         Registered<&W::FamilyList>},
        {"FamilyListToolButton", EnableRule::Own, Run(&C::FamilyListToolButtonClick),
         Registered<&W::FamilyList>},
        {"DisplayListofNotes", EnableRule::Own, Run(&C::NotesToolButtonClick),
         Registered<&W::NotesList>},
        {"NotesToolButton", EnableRule::Own, Run(&C::NotesToolButtonClick),
         Registered<&W::NotesList>},
        {"DisplayListofSources", EnableRule::Own, Run(&C::SourcesToolButtonClick),
         Registered<&W::SourcesList>},
        {"SourcesToolButton", EnableRule::Own, Run(&C::SourcesToolButtonClick),
         Registered<&W::SourcesList>},
        {"DisplayListofAttachments", EnableRule::Own, Run(&C::MediaToolButtonClick),
         Registered<&W::AttachmentsList>},
        {"MediaToolButton", EnableRule::Own, Run(&C::MediaToolButtonClick),
         Registered<&W::AttachmentsList>},
        {"DisplayListofRepositories", EnableRule::Own, Run(&C::RepositoriesList1Click),
         Registered<&W::RepositoriesList>},
        {"RepositoriesToolButton", EnableRule::Own, Run(&C::RepositoriesList1Click),
         Registered<&W::RepositoriesList>},
        {"DisplayListofPlaces", EnableRule::Own, Run(&C::PlacesList1Click),
         Registered<&W::PlacesList>},
        {"PlacesToolButton", EnableRule::Own, Run(&C::PlacesList1Click),
         Registered<&W::PlacesList>},
        {"EventsList1", EnableRule::Own, Run(&C::EventsList1Click), Registered<&W::EventsList>},
        Submenu("Listof1", EnableRule::NeedsPeople),
    };
}

// The evidence lists shown as lists; afterwards the pages show any changed
// texts.
template <class Picker> void ListCommands::ShowEvidenceList()
{
    // Stored first, so that the list does not work on texts older than those on the pages.
    context.Pages.CommitPages();
    Picker& picker = context.Windows.Get<Picker>();
    picker.GoToRecord = [this](const RecordRef& record) {
        return context.Pages.GoToRecord(record);
    };
    picker.ShowAsList(0);
    context.Pages.ReshowPages();
}

void ListCommands::RegisterWindows()
{
    WindowFactory& factory = context.Windows;
    // Captures the factory and not the picker, so the window is asked for at each call.
    windows.PeopleList = [&factory](int mode) {
        return RunPicker(factory.Get<TPickListOfPeopleDlg>(), mode);
    };
    windows.FamilyList = [&factory](int mode) {
        return RunPicker(factory.Get<TPickListOfFamiliesDlg>(), mode);
    };
    windows.NamesList = [&factory] {
        auto& picker = factory.Get<TPickListOfNamesDlg>();
        NameChoice choice;
        choice.Ok = picker.exec() == QDialog::Accepted;
        // Handed over on a cancel too, so callers have to go by Ok.
        choice.Chosen = picker.Chosen;
        return choice;
    };
    windows.NotesList = [this] { ShowEvidenceList<TPickListOfNotesDlg>(); };
    windows.SourcesList = [this] { ShowEvidenceList<TPickListOfSourcesDlg>(); };
    windows.RepositoriesList = [this] { ShowEvidenceList<TPickRepositoriesDlg>(); };
    windows.PlacesList = [this] {
        context.Pages.CommitPages();
        TPickListOfPlacesDlg& picker = context.Windows.Get<TPickListOfPlacesDlg>();
        picker.GoToRecord = [this](const RecordRef& record) {
            return context.Pages.GoToRecord(record);
        };
        // No reshow here: PlacesList1Click() does it, because the selection of facts has to follow
        // it.
        picker.ShowAsList();
    };
    // The Tools menu's place merge, a window of the place lists.
    windows.MergePlaces = [this] {
        context.Pages.CommitPages();
        TSimpleProgressDlg progress(&context.Owner);
        TMergePlaceDlg& merge = context.Windows.Get<TMergePlaceDlg>();
        // The progress window lives just for this call while the merge window stays with the
        // factory, so the pointer is cleared once exec() returns.
        merge.GroupingProgress = &progress;
        merge.exec();
        merge.GroupingProgress = nullptr;
        context.Pages.ReshowPages();
    };
    windows.EventsList = [this] {
        context.Pages.CommitPages();
        TPickListOfEventsDlg& picker = context.Windows.Get<TPickListOfEventsDlg>();
        RecordChoice choice;
        choice.Ok = picker.exec() == QDialog::Accepted;
        choice.Record = picker.SelectedRecord;
        return choice;
    };
}

void ListCommands::PersonListToolButtonClick()
{
    if (!windows.PeopleList)
        return;
    context.Pages.CommitPages();
    // The follow-up turns the choice into a page to bring up; any kind but Person leaves the pages
    // where they are.
    const BringUp next = PeopleListFollowUp(context.Data.Store(), windows.PeopleList(0));
    if (next.Kind == BringUp::Page::Person)
        context.Pages.BringUpPerson(next.Id);
}

void ListCommands::FamilyListToolButtonClick()
{
    if (!windows.FamilyList)
        return;
    context.Pages.CommitPages();
    const BringUp next = FamilyListFollowUp(context.Data.Store(), windows.FamilyList(0));
    if (next.Kind == BringUp::Page::Family)
        context.Pages.BringUpFamily(next.Id);
}

void ListCommands::NamesListClick()
{
    if (!windows.NamesList)
        return;
    context.Pages.CommitPages();
    const NameChoice choice = windows.NamesList();
    const BringUp next = NamesListFollowUp(context.Data.Store(), choice);
    if (next.Kind != BringUp::Page::Person)
        return;
    // The order matters: the name is selected on the page of its person, which has to be up first.
    context.Pages.BringUpPerson(next.Id);
    context.Pages.SelectPersonName(choice.Chosen);
}

void ListCommands::NotesToolButtonClick()
{
    if (!windows.NotesList)
        return;
    windows.NotesList();
    context.Pages.ReshowPages();
}

void ListCommands::SourcesToolButtonClick()
{
    if (!windows.SourcesList)
        return;
    windows.SourcesList();
    context.Pages.ReshowPages();
}

void ListCommands::RepositoriesList1Click()
{
    // The slot registered above commits and reshows the pages itself, so nothing follows here.
    if (windows.RepositoriesList)
        windows.RepositoriesList();
}

void ListCommands::MediaToolButtonClick()
{
    if (!windows.AttachmentsList)
        return;
    const AttachmentChoice choice = windows.AttachmentsList();
    // A cancel returns before the pages are committed, so it leaves them as they are.
    if (!choice.Ok)
        return;
    // Committed before the move to another record, so that edits on the page now shown are not
    // lost.
    context.Pages.CommitPages();
    // The owner's page comes up with the attachment selected on its tab.
    if (AttachmentsListFollowUp(context.Data.Store(), choice).Kind != BringUp::Page::None)
        context.Pages.GoToRecord(
            {choice.IsFamily ? FamilyAttachRecord : PersonAttachRecord, choice.Chosen});
}

void ListCommands::PlacesList1Click()
{
    if (!windows.PlacesList)
        return;
    // Old jumps are dropped before the list opens, so the facts selected at the end are those
    // jumped to during this showing. The selection comes after the reshow, so that it lands on the
    // pages as shown anew.
    context.Pages.ForgetFactJumps();
    windows.PlacesList();
    context.Pages.ReshowPages();
    context.Pages.SelectJumpedFacts();
}

void ListCommands::EventsList1Click()
{
    if (!windows.EventsList)
        return;
    const RecordChoice choice = windows.EventsList();
    // An OK without a record goes nowhere, just like a cancel.
    if (choice.Ok && !choice.Record.Empty())
        context.Pages.GoToRecord(choice.Record);
}

} // namespace kestrin
