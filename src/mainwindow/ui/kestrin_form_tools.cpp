// The tool and maintenance commands: calculators, attachment tools, search,
// replace, spelling, user ids, living flags, private data, merges, set-up
// windows and the user's own tools.

#include "mainwindow/command_followups.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/go_to_kinds.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "text/text_tables.h"

namespace kestrin {

void TKestrinForm::SoundexToolButtonClick()
{
    // An empty slot makes the command do nothing; the other slot commands here follow the same
    // rule.
    if (CommandWindowSlots.SoundexCalculator)
        CommandWindowSlots.SoundexCalculator(
            SoundexSurname(database_.Store(), database_.CurrentPersonId()));
}

void TKestrinForm::AttachmentLocator1Click()
{
    if (!CommandWindowSlots.AttachmentLocator)
        return;
    CommandWindowSlots.AttachmentLocator();
    // Reshown whatever came of the tool, since its outcome is not looked at.
    ReshowPages();
}

void TKestrinForm::MultipleAttachments1Click()
{
    if (!CommandWindowSlots.MultipleAttachments)
        return;
    CommandWindowSlots.MultipleAttachments();
    ReshowPages();
}

void TKestrinForm::SearchToolButtonClick()
{
    if (!CommandWindowSlots.Search)
        return;
    const RecordChoice choice = CommandWindowSlots.Search();
    // An OK with an empty record is treated like a cancel: the pages stay where they are.
    if (choice.Ok && !choice.Record.Empty())
        GoToRecord(choice.Record);
}

void TKestrinForm::QueryBloodToolButtonClick()
{
    if (!CommandWindowSlots.RelationshipCalculator)
        return;
    // Pending edits are stored first, because the reference person is worked out from the store.
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    CommandWindowSlots.RelationshipCalculator(RelationshipReference(
        database_.Store(), tag_, database_.CurrentPersonId(), database_.CurrentFamilyId()));
}

void TKestrinForm::dfsCustomAppMenuItemClick(const std::string& name)
{
    // Nothing is reported when the tool cannot be started.
    RunUserTool(ProgramOpener(), ToolCommandLine(state_.ToolsMenuItems, name));
}

void TKestrinForm::Replace1Click()
{
    if (CommandWindowSlots.Replace)
        CommandWindowSlots.Replace();
}

void TKestrinForm::SpellCheck1Click()
{
    if (CommandWindowSlots.SpellCheck)
        CommandWindowSlots.SpellCheck();
}

void TKestrinForm::ManageUserIDs1Click()
{
    if (!CommandWindowSlots.ManageUserIds)
        return;
    // The window runs first, as the argument, and its choice goes to ManageUserIdsFollowUp(),
    // whose answer decides whether the pages are shown again.
    if (ManageUserIdsFollowUp(database_, CommandWindowSlots.ManageUserIds()))
        ReshowPages();
}

void TKestrinForm::ManageLiving1Click()
{
    if (!CommandWindowSlots.ManageLiving)
        return;
    CommandWindowSlots.ManageLiving();
    ReshowPages();
}

void TKestrinForm::StripPrivate1Click()
{
    // Both slots are needed before the wizard opens; otherwise the user could go through it with
    // nothing there to carry out the strip.
    if (!CommandWindowSlots.StripPrivateWizard || !CommandWindowSlots.StripPrivateData)
        return;
    if (!CommandWindowSlots.StripPrivateWizard())
        return;
    // A second gate after the wizard: any answer but Yes ends the command before the strip.
    if (ShowMessageBox(GetMsgStr("MSG_CONFIRMSTRIP"), MkWarningQuestion) != MrYes)
        return;
    CommandWindowSlots.StripPrivateData();
    // The database is marked as changed only if the hook reports a strip; with no hook the mark is
    // left as it is.
    if (hooks_.IsStripped && hooks_.IsStripped())
        database_.SetModified(true);
    ReshowPages();
}

void TKestrinForm::MergePeople1Click()
{
    if (!CommandWindowSlots.MergePeople)
        return;
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    // Both ids are taken before the window opens, since the merge may remove the person shown, and
    // a fallback could then no longer be worked out from that person.
    const RecordId shown = database_.CurrentPersonId();
    const RecordId fallback = MergeFallbackPerson(database_.Store(), shown);
    CommandWindowSlots.MergePeople();
    database_.SetCurrentPerson(PersonAfterMerge(database_.Store(), shown, fallback));
    ReshowPages();
}

void TKestrinForm::MergePlaces1Click()
{
    if (CommandWindowSlots.MergePlaces)
        CommandWindowSlots.MergePlaces();
}

void TKestrinForm::PerformMerge1Click()
{
    if (CommandWindowSlots.PerformMerge)
        CommandWindowSlots.PerformMerge();
}

void TKestrinForm::LastMergeReport1Click()
{
    if (CommandWindowSlots.LastMergeReport)
        CommandWindowSlots.LastMergeReport();
}

void TKestrinForm::ReportSetup1Click()
{
    if (CommandWindowSlots.ReportSetup)
        CommandWindowSlots.ReportSetup();
}

void TKestrinForm::WebPageSetup1Click()
{
    if (CommandWindowSlots.WebPageSetup)
        CommandWindowSlots.WebPageSetup();
}

void TKestrinForm::SpellingOptions1Click()
{
    if (!CommandWindowSlots.SpellingOptions)
        return;
    const SpellingOptionsChoice choice = CommandWindowSlots.SpellingOptions();
    // Cancelling gives no message, even when no dictionary was found.
    if (choice.Ok && !choice.DictionaryFound)
        ShowMessageBox(GetErrStr("ERR_SPELL_NODICT_STR"), MkError);
}

} // namespace kestrin
