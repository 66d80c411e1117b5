#include "mainwindow/ui/maintenance_windows.h"

#include "dialogs/ui/autotext_hook.h"
#include "maintenance/evidence_merge.h"
#include "maintenance/ui/global_replace_dlg.h"
#include "maintenance/ui/manage_user_ids_dlg.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/simple_progress_dlg.h"
#include "model/clock.h"
#include "model/message_box.h"
#include "model/opener.h"

namespace kestrin {

namespace {

// The window of type W, with F3 autotexts in its fields from its first use.
template <class W> W& ToolWindow(TKestrinForm& form)
{
    const bool made = form.Windows().Made<W>();
    W& window = form.Windows().template Get<W>();
    if (!made)
        for (QWidget* field : window.AutotextFields())
            EnableAutotext(field);
    return window;
}

} // namespace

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
        choice.MakeUserID = [formats, &database](RecordId id, bool family) {
            return MakeUserID(database.Store(), id, family, formats);
        };
        return choice;
    };
    windows.PerformMerge = [&form] {
        TSimpleProgressDlg progress(&form);
        MergeDuplicateEvidence(form.OpenDatabase(), ProgramMessages(), progress, ProgramClock(),
                               ProgramOpener());
    };
    windows.LastMergeReport = [] { ShowEvidenceMergeLog(ProgramOpener()); };
}

} // namespace kestrin
