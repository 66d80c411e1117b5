#pragma once

// The View menu's lists and their tool buttons: people, names, families,
// notes, sources, attachments, repositories, places and events. The lists
// of people, families, names and the evidence and place pickers are
// registered here (the place merge too); afterwards the record chosen comes
// up on its page.

#include "mainwindow/ui/command_controller.h"

namespace kestrin {

struct CommandWindows;

class ListCommands : public CommandController
{
    Q_OBJECT

  public:
    // windows: where the lists are registered and read at each command.
    ListCommands(const CommandContext& context, CommandWindows& windows);

    CommandTable Commands() override;

    void PersonListToolButtonClick();
    void NamesListClick();
    void FamilyListToolButtonClick();
    void NotesToolButtonClick();
    void SourcesToolButtonClick();
    void MediaToolButtonClick();
    void RepositoriesList1Click();
    void PlacesList1Click();
    void EventsList1Click();

  private:
    void RegisterWindows();
    template <class Picker> void ShowEvidenceList();

    CommandWindows& windows;
};

} // namespace kestrin
