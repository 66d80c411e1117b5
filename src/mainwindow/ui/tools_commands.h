#pragma once

// The Tools menu's commands and the maintenance commands: calculators,
// attachment tools, search, replace, spelling, user ids, living flags,
// private data, merges and the set-up windows.

#include "mainwindow/ui/command_controller.h"

namespace kestrin {

struct CommandWindows;

class ToolsCommands : public CommandController
{
    Q_OBJECT

  public:
    // windows: what the commands open (a command without its window does
    // nothing); isStripped: the private-data wizard stripped the database.
    ToolsCommands(const CommandContext& context, const CommandWindows& windows,
                  std::function<bool()> isStripped);

    CommandTable Commands() override;

    void SoundexToolButtonClick();
    void AttachmentLocator1Click();
    void MultipleAttachments1Click();
    void SearchToolButtonClick();
    void QueryBloodToolButtonClick();
    void Replace1Click();
    void SpellCheck1Click();
    void SpellingOptions1Click();
    void ManageUserIDs1Click();
    // Also called by the private-data wizard's "Manage..." button.
    void ManageLiving1Click();
    void StripPrivate1Click();
    void MergePeople1Click();
    void MergePlaces1Click();
    void PerformMerge1Click();
    void LastMergeReport1Click();
    void ReportSetup1Click();
    void WebPageSetup1Click();

  private:
    const CommandWindows& windows;
    std::function<bool()> isStripped;
};

} // namespace kestrin
