#include "mainwindow/ui/tools_commands.h"

#include "mainwindow/command_followups.h"
#include "mainwindow/command_windows.h"
#include "mainwindow/ui/page_host.h"
#include "model/database.h"
#include "model/message_box.h"
#include "text/text_tables.h"

namespace kestrin {

ToolsCommands::ToolsCommands(const CommandContext& context, const CommandWindows& windows,
                             std::function<bool()> isStripped)
    : CommandController(context), windows(windows), isStripped(std::move(isStripped))
{
}

void ToolsCommands::ConnectActions(const ActionTable& actions, std::set<QAction*>& wired)
{
    const auto on = [&](std::initializer_list<const char*> names,
                        void (ToolsCommands::*command)()) {
        On(actions, wired, names, [this, command] { (this->*command)(); });
    };
    on({"SoundexCalculator1"}, &ToolsCommands::SoundexToolButtonClick);
    on({"AttachmentLocator1"}, &ToolsCommands::AttachmentLocator1Click);
    on({"MultipleAttachments1"}, &ToolsCommands::MultipleAttachments1Click);
    on({"Find1", "SearchToolButton"}, &ToolsCommands::SearchToolButtonClick);
    on({"QueryBloodRelationship", "QueryBloodToolButton"},
       &ToolsCommands::QueryBloodToolButtonClick);
    on({"Replace1"}, &ToolsCommands::Replace1Click);
    on({"SpellCheck1"}, &ToolsCommands::SpellCheck1Click);
    on({"SpellingOptions1"}, &ToolsCommands::SpellingOptions1Click);
    on({"ManageUserIDs1"}, &ToolsCommands::ManageUserIDs1Click);
    on({"ManageLiving1"}, &ToolsCommands::ManageLiving1Click);
    on({"StripPrivate1"}, &ToolsCommands::StripPrivate1Click);
    on({"MergePeople1"}, &ToolsCommands::MergePeople1Click);
    on({"MergePlaces1"}, &ToolsCommands::MergePlaces1Click);
    on({"PerformMerge1"}, &ToolsCommands::PerformMerge1Click);
    on({"LastMergeReport1"}, &ToolsCommands::LastMergeReport1Click);
    on({"ReportSetup1"}, &ToolsCommands::ReportSetup1Click);
    on({"WebPageSetup1"}, &ToolsCommands::WebPageSetup1Click);
}

void ToolsCommands::SoundexToolButtonClick()
{
    if (windows.SoundexCalculator)
        windows.SoundexCalculator(
            SoundexSurname(context.Data.Store(), context.Data.CurrentPersonId()));
}

void ToolsCommands::AttachmentLocator1Click()
{
    if (!windows.AttachmentLocator)
        return;
    windows.AttachmentLocator();
    context.Pages.ReshowPages();
}

void ToolsCommands::MultipleAttachments1Click()
{
    if (!windows.MultipleAttachments)
        return;
    windows.MultipleAttachments();
    context.Pages.ReshowPages();
}

void ToolsCommands::SearchToolButtonClick()
{
    if (!windows.Search)
        return;
    const RecordChoice choice = windows.Search();
    if (choice.Ok && !choice.Record.Empty())
        context.Pages.GoToRecord(choice.Record);
}

void ToolsCommands::QueryBloodToolButtonClick()
{
    if (!windows.RelationshipCalculator)
        return;
    context.Pages.CommitPages();
    const Database& data = context.Data;
    windows.RelationshipCalculator(RelationshipReference(
        data.Store(), context.Pages.PageInFront(), data.CurrentPersonId(), data.CurrentFamilyId()));
}

void ToolsCommands::Replace1Click()
{
    if (!windows.Replace)
        return;
    // The run reads the store: what the user typed into a page goes in
    // first, and a page showing an old text would write it back later.
    context.Pages.CommitPages();
    if (windows.Replace())
        context.Pages.ReshowPages();
}

void ToolsCommands::SpellCheck1Click()
{
    if (windows.SpellCheck)
        windows.SpellCheck();
}

void ToolsCommands::ManageUserIDs1Click()
{
    if (!windows.ManageUserIds)
        return;
    if (ManageUserIdsFollowUp(context.Data, windows.ManageUserIds()))
        context.Pages.ReshowPages();
}

void ToolsCommands::ManageLiving1Click()
{
    if (!windows.ManageLiving)
        return;
    windows.ManageLiving();
    context.Pages.ReshowPages();
}

void ToolsCommands::StripPrivate1Click()
{
    if (!windows.StripPrivateWizard || !windows.StripPrivateData)
        return;
    if (!windows.StripPrivateWizard())
        return;
    if (context.Data.Services().Messages().ShowMessageBox(GetMsgStr("MSG_CONFIRMSTRIP"),
                                                          MkWarningQuestion) != MrYes)
        return;
    windows.StripPrivateData();
    if (isStripped && isStripped())
        context.Data.SetModified(true);
    context.Pages.ReshowPages();
}

void ToolsCommands::MergePeople1Click()
{
    if (!windows.MergePeople)
        return;
    context.Pages.CommitPages();
    Database& data = context.Data;
    const RecordId shown = data.CurrentPersonId();
    const RecordId fallback = MergeFallbackPerson(data.Store(), shown);
    windows.MergePeople();
    data.SetCurrentPerson(PersonAfterMerge(data.Store(), shown, fallback));
    context.Pages.ReshowPages();
}

void ToolsCommands::MergePlaces1Click()
{
    if (windows.MergePlaces)
        windows.MergePlaces();
}

void ToolsCommands::PerformMerge1Click()
{
    if (!windows.PerformMerge)
        return;
    // Merged notes and sources vanish from the pages' citations.
    context.Pages.CommitPages();
    windows.PerformMerge();
    context.Pages.ReshowPages();
}

void ToolsCommands::LastMergeReport1Click()
{
    if (windows.LastMergeReport)
        windows.LastMergeReport();
}

void ToolsCommands::ReportSetup1Click()
{
    if (windows.ReportSetup)
        windows.ReportSetup();
}

void ToolsCommands::WebPageSetup1Click()
{
    if (windows.WebPageSetup)
        windows.WebPageSetup();
}

void ToolsCommands::SpellingOptions1Click()
{
    if (!windows.SpellingOptions)
        return;
    const SpellingOptionsChoice choice = windows.SpellingOptions();
    if (choice.Ok && !choice.DictionaryFound)
        context.Data.Services().Messages().ShowMessageBox(GetErrStr("ERR_SPELL_NODICT_STR"),
                                                          MkError);
}

} // namespace kestrin
