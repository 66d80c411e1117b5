/*
 * Fills the main window's command slots with functions that open the maintenance tools, so the
 * menu commands need not know the dialogs. The tool dialogs come from the window factory and are
 * reused, and the helpers fetch them and equip them with hooks leading back to the form, such as
 * pickers, editors and page jumps. Some helpers set the hooks at every use, others just when the
 * window is first made. RegisterStripHooks() separately lets the form ask the strip wizard whether
 * a strip has taken place, and reset that state.
 */
#include "mainwindow/ui/maintenance_windows.h"

#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/fact_edit_dlg.h"
#include "dialogs/ui/name_edit_dlg.h"
#include "maintenance/evidence_merge.h"
#include "maintenance/ui/global_replace_dlg.h"
#include "maintenance/ui/manage_living_dlg.h"
#include "maintenance/ui/manage_user_ids_dlg.h"
#include "maintenance/ui/person_merge_dlg.h"
#include "maintenance/ui/private_strip_wizard.h"
#include "maintenance/ui/reln_calc_dlg.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/query_animation_form.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "model/clock.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "text/formatter.h"

#include <QAction>

namespace kestrin {

namespace {

// The window of type W, with F3 autotexts in its fields from its first use.
template <class W> W& ToolWindow(TKestrinForm& form)
{
    // Asked before Get(), which makes the window if need be and would turn the answer into true.
    const bool made = form.Windows().Made<W>();
    W& window = form.Windows().template Get<W>();
    if (!made)
        for (QWidget* field : window.AutotextFields())
            EnableAutotext(field);
    return window;
}

// The hooks are given at every use: another caller may have made the
// window first.
TManageLivingDlg& LivingWindow(TKestrinForm& form)
{
    TManageLivingDlg& dialog = form.Windows().Get<TManageLivingDlg>();
    dialog.Hooks.ProgressWindow = [&form]() -> Progress& {
        return form.Windows().Get<TSimpleProgressDlg>();
    };
    dialog.Hooks.ChoosePeople = [&form](int mode, std::vector<char> marks) {
        auto& picker = form.Windows().Get<TPickListOfPeopleDlg>();
        // The people list uses the same picker, so a selection left by it must not count here, nor
        // one made here count there. The ids are copied out before the second clearing, which also
        // drops the marks.
        picker.Selection.clear();
        picker.Mode = mode;
        picker.PresumedDead = std::move(marks);
        const bool ok = picker.exec() == QDialog::Accepted;
        std::vector<RecordId> chosen;
        for (const auto& [id, person] : picker.Selection)
            chosen.push_back(id);
        picker.Selection.clear();
        picker.PresumedDead.clear();
        // A cancel gives nullopt, while OK with nobody selected gives an empty list, so the caller
        // can tell the two apart.
        return ok ? std::optional(chosen) : std::nullopt;
    };
    return dialog;
}

// The people picker in a mode: the chosen person, 0 for none.
RecordId PickPersonFrom(TKestrinForm& form, int mode)
{
    // Goes through the PeopleList slot, so an empty slot counts as no choice, just like a cancel.
    const auto& pick = form.CommandWindowSlots.PeopleList;
    if (!pick)
        return 0;
    const ListChoice choice = pick(mode);
    return choice.Ok ? choice.Chosen : 0;
}

TPersonMergeDlg& MergeWindow(TKestrinForm& form)
{
    const bool made = form.Windows().Made<TPersonMergeDlg>();
    TPersonMergeDlg& dialog = form.Windows().Get<TPersonMergeDlg>();
    // The hooks capture nothing but the form, so setting them once, when this helper first makes
    // the window, is enough.
    if (made)
        return dialog;
    dialog.PickPerson = [&form](int mode) { return PickPersonFrom(form, mode); };
    dialog.EditName = [&form](GenName& name) {
        TNameEditDlg& editor = form.Windows().Get<TNameEditDlg>();
        // The editor works on its own copy, and the name is written back on OK alone, so a cancel
        // leaves it as it was.
        editor.Edited = name;
        if (editor.exec() != QDialog::Accepted)
            return false;
        name = editor.Edited;
        return true;
    };
    dialog.EditFact = [&form](GenFact& fact) {
        TFactEditDlg& editor = form.Windows().Get<TFactEditDlg>();
        editor.Edited = fact;
        // Cleared because the editor is shared and could still carry the pointer of an earlier
        // use.
        editor.Stored = nullptr;
        if (editor.exec() != QDialog::Accepted)
            return false;
        fact = editor.Edited;
        return true;
    };
    return dialog;
}

TPrivateStripWizard& StripWizard(TKestrinForm& form)
{
    TPrivateStripWizard& wizard = form.Windows().Get<TPrivateStripWizard>();
    // Triggers the form's own actions, so the wizard does just what the menu commands do.
    wizard.Hooks.Backup = [&form] { form.ActionNamed("FileBackup1")->trigger(); };
    wizard.Hooks.ManageLiving = [&form] { form.ActionNamed("ManageLiving1")->trigger(); };
    wizard.Hooks.SurnameCase = [&form] { return form.State().SNFormat; };
    return wizard;
}

TRelnCalcDlg& CalculatorWindow(TKestrinForm& form)
{
    const bool made = form.Windows().Made<TRelnCalcDlg>();
    TRelnCalcDlg& dialog = form.Windows().Get<TRelnCalcDlg>();
    if (made)
        return dialog;
    dialog.PickPerson = [&form](int mode) { return PickPersonFrom(form, mode); };
    dialog.ShowWorking = [&form] { form.Windows().Get<TQueryAnimationForm>().ShowWorking(2); };
    dialog.HideWorking = [&form] { form.Windows().Get<TQueryAnimationForm>().HideWorking(); };
    dialog.GoToRecord = [&form](const RecordRef& record) { return form.GoToRecord(record); };
    dialog.SetReportDispatcher(&form.Reports());
    return dialog;
}

} // namespace

void RegisterStripHooks(TKestrinForm& form, KestrinFormHooks& hooks)
{
    // A hook that is already set is kept; just an empty one is filled.
    if (!hooks.IsStripped)
        hooks.IsStripped = [&form] {
            // Made() is tested first, so that asking does not create the wizard; one not made yet
            // has stripped nothing and gives false.
            return form.Windows().Made<TPrivateStripWizard>() &&
                   form.Windows().Get<TPrivateStripWizard>().IsStripped();
        };
    if (!hooks.ResetStripState)
        hooks.ResetStripState = [&form] {
            if (form.Windows().Made<TPrivateStripWizard>())
                form.Windows().Get<TPrivateStripWizard>().ResetStripState();
        };
}

void RegisterMaintenanceWindows(TKestrinForm& form)
{
    CommandWindows& windows = form.CommandWindowSlots;
    windows.Replace = [&form] {
        TGlobalReplaceDlg& dialog = ToolWindow<TGlobalReplaceDlg>(form);
        dialog.exec();
        return dialog.ReplacedAnything();
    };
    windows.ManageUserIds = [&form] {
        TManageUserIDsDlg& dialog = ToolWindow<TManageUserIDsDlg>(form);
        UserIdChoice choice;
        choice.Ok = dialog.exec() == QDialog::Accepted;
        choice.Overwrite = dialog.Overwrite();
        // The formats as they stood when the window closed.
        const UserIdFormats formats = dialog.Formats();
        const Database& database = form.OpenDatabase();
        // May run after this function has returned, so the formats are captured by value; the
        // database is captured by reference and must outlive the choice.
        choice.MakeUserID = [formats, &database](RecordId id, bool family) {
            return MakeUserID(database.Store(), id, family, formats);
        };
        return choice;
    };
    windows.ManageLiving = [&form] { LivingWindow(form).exec(); };
    windows.StripPrivateWizard = [&form] { return StripWizard(form).exec() == QDialog::Accepted; };
    windows.StripPrivateData = [&form] {
        // Uses the same wizard window that StripPrivateWizard ran, so what was chosen there is
        // still at hand.
        const StripResult result = StripWizard(form).StripPrivateData();
        TellStripResult(form.OpenDatabase().Services().Messages(), result);
    };
    windows.PerformMerge = [&form] {
        TSimpleProgressDlg progress(&form);
        Database& database = form.OpenDatabase();
        const Services& services = database.Services();
        MergeDuplicateEvidence(database, services.Messages(), progress, services.Time(),
                               services.Launcher());
    };
    windows.LastMergeReport = [&form] {
        const Services& services = form.OpenDatabase().Services();
        ShowEvidenceMergeLog(services.Launcher(), services.Messages());
    };
    windows.MergePeople = [&form] { MergeWindow(form).exec(); };
    windows.RelationshipCalculator = [&form](const GenPerson* reference) {
        TRelnCalcDlg& dialog = CalculatorWindow(form);
        // Set at every opening, because the calculator is kept and would otherwise still hold the
        // person of the last time.
        dialog.SetReference(reference);
        dialog.exec();
    };
}

} // namespace kestrin
