/*
 * Connects the tools and maintenance commands to the windows that carry them out. Commands builds
 * the table that ties command names to an enable rule, a handler and a test that the window is
 * present. A handler tests its window function again, opens the window and then, where needed,
 * brings the rest of the program in line: pages are committed before a run that must see typed
 * text, and reshown after one that may have changed what they show.
 */
#include "mainwindow/ui/tools_commands.h"

#include "mainwindow/command_followups.h"
#include "mainwindow/command_windows.h"
#include "mainwindow/ui/page_host.h"
#include "model/database.h"
#include "model/message_box.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

// Stripping private data takes the wizard and the strip itself.
bool StripPrivateRegistered(const CommandWindows& windows)
{
    // StripPrivate1Click makes the same test, so the command counts as registered exactly when its
    // handler can act.
    return windows.StripPrivateWizard && windows.StripPrivateData;
}

} // namespace

// windows is held by reference and must outlive this object; the handlers look at its functions
// when they run, not here. isStripped may be empty, as StripPrivate1Click tests it before calling.
ToolsCommands::ToolsCommands(const CommandContext& context, const CommandWindows& windows,
                             std::function<bool()> isStripped)
    : CommandController(context), windows(windows), isStripped(std::move(isStripped))
{
}

CommandTable ToolsCommands::Commands()
{
    using C = ToolsCommands;
    using W = CommandWindows;
    // A row holds the command's name, its enable rule, the handler and the registration test. Two
    // names may share a handler under different rules: Find1 needs people, SearchToolButton has
    // its own rule, yet both run SearchToolButtonClick. MergeEvidence1 is a submenu and gets no
    // handler here.
    return {
        {"SoundexCalculator1", EnableRule::Own, Run(&C::SoundexToolButtonClick),
         Registered<&W::SoundexCalculator>},
        {"AttachmentLocator1", EnableRule::Own, Run(&C::AttachmentLocator1Click),
         Registered<&W::AttachmentLocator>},
        {"MultipleAttachments1", EnableRule::Own, Run(&C::MultipleAttachments1Click),
         Registered<&W::MultipleAttachments>},
        {"Find1", EnableRule::NeedsPeople, Run(&C::SearchToolButtonClick), Registered<&W::Search>},
        {"SearchToolButton", EnableRule::Own, Run(&C::SearchToolButtonClick),
         Registered<&W::Search>},
        {"QueryBloodRelationship", EnableRule::Own, Run(&C::QueryBloodToolButtonClick),
         Registered<&W::RelationshipCalculator>},
        {"QueryBloodToolButton", EnableRule::Own, Run(&C::QueryBloodToolButtonClick),
         Registered<&W::RelationshipCalculator>},
        {"Replace1", EnableRule::NeedsPeople, Run(&C::Replace1Click), Registered<&W::Replace>},
        {"SpellCheck1", EnableRule::NeedsPeople, Run(&C::SpellCheck1Click),
         Registered<&W::SpellCheck>},
        {"SpellingOptions1", EnableRule::Own, Run(&C::SpellingOptions1Click),
         Registered<&W::SpellingOptions>},
        {"ManageUserIDs1", EnableRule::NeedsPeople, Run(&C::ManageUserIDs1Click),
         Registered<&W::ManageUserIds>},
        {"ManageLiving1", EnableRule::NeedsPeople, Run(&C::ManageLiving1Click),
         Registered<&W::ManageLiving>},
        {"StripPrivate1", EnableRule::NeedsPeople, Run(&C::StripPrivate1Click),
         StripPrivateRegistered},
        {"MergePeople1", EnableRule::NeedsPeople, Run(&C::MergePeople1Click),
         Registered<&W::MergePeople>},
        {"MergePlaces1", EnableRule::NeedsPeople, Run(&C::MergePlaces1Click),
         Registered<&W::MergePlaces>},
        {"PerformMerge1", EnableRule::Own, Run(&C::PerformMerge1Click),
         Registered<&W::PerformMerge>},
        {"LastMergeReport1", EnableRule::Own, Run(&C::LastMergeReport1Click),
         Registered<&W::LastMergeReport>},
        Submenu("MergeEvidence1", EnableRule::NeedsPeople),
        {"ReportSetup1", EnableRule::Own, Run(&C::ReportSetup1Click), Registered<&W::ReportSetup>},
        {"WebPageSetup1", EnableRule::Own, Run(&C::WebPageSetup1Click),
         Registered<&W::WebPageSetup>},
    };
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
    // Reshown whatever the user did in the window, since no result is looked at.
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
    // A cancelled window or an empty choice leaves the pages where they are.
    if (choice.Ok && !choice.Record.Empty())
        context.Pages.GoToRecord(choice.Record);
}

void ToolsCommands::QueryBloodToolButtonClick()
{
    if (!windows.RelationshipCalculator)
        return;
    // Typed text goes into the store first, because the reference is worked out from the store,
    // the page in front and the current person and family.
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
    // The window's result goes to ManageUserIdsFollowUp together with the database, and that
    // function decides whether the pages need reshowing.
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
    // Asked after the wizard, as the last chance to back out: any answer but Yes returns before
    // StripPrivateData is called.
    if (context.Data.Services().Messages().ShowMessageBox(GetMsgStr("MSG_CONFIRMSTRIP"),
                                                          MkWarningQuestion) != MrYes)
        return;
    windows.StripPrivateData();
    // The database is marked modified only when isStripped confirms the strip; the pages are
    // reshown either way.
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
    // Both ids are taken before the merge, while the store still holds everyone: the shown person
    // may be merged away, and then the fallback can stand in.
    const RecordId fallback = MergeFallbackPerson(data.Store(), shown);
    windows.MergePeople();
    // The current person is set before the pages are reshown, so that they don't draw a person who
    // is gone.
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
    // A missing dictionary is reported only when the choice was accepted; a cancelled window stays
    // silent.
    if (choice.Ok && !choice.DictionaryFound)
        context.Data.Services().Messages().ShowMessageBox(GetErrStr("ERR_SPELL_NODICT_STR"),
                                                          MkError);
}

} // namespace kestrin
