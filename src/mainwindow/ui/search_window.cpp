/*
 * Installs the command that runs the search dialog and returns the record chosen in it. The dialog
 * is made at the first call and reused afterwards, with a hook that opens the date editor for its
 * date limits.
 */
#include "mainwindow/ui/search_window.h"

#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "maintenance/ui/find_dlg.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/go_to_kinds.h"

#include <memory>

namespace kestrin {

namespace {

constexpr int CircaModifier = 1;
constexpr int EstimatedModifier = 4;

std::optional<GenDate> EditDateLimit(TKestrinForm& form, QWidget* parent, const GenDate& limit)
{
    TDateEditDlg editor(form.OpenDatabase().Services(), form.Windows().Options(), parent);
    // Circa and Estimated would limit nothing: only Exact, Before and After.
    editor.SetModifierChoiceEnabled(CircaModifier, false);
    editor.SetModifierChoiceEnabled(EstimatedModifier, false);
    editor.SetRangeAllowed(true);
    // The editor works on its own copy, so a cancelled edit returns no value and leaves the
    // caller's limit alone.
    editor.Edited = limit;
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.Edited;
}

} // namespace

void RegisterSearchWindow(TKestrinForm& form)
{
    // Owned by the command, which the main window keeps as long as it lives.
    auto window = std::make_shared<std::unique_ptr<TFindDlg>>();
    // The shared pointer keeps the lambda copyable, which a captured unique_ptr would not, and
    // lets all copies use the same dialog.
    form.CommandWindowSlots.Search = [&form, window] {
        if (!*window) {
            FindDlgHooks hooks;
            hooks.EditDateLimit = [&form](QWidget* parent, const GenDate& limit) {
                return EditDateLimit(form, parent, limit);
            };
            hooks.EnableAutotext = [](QWidget* field) { EnableAutotext(field); };
            *window = std::make_unique<TFindDlg>(form.OpenDatabase(), std::move(hooks), &form);
            (*window)->SetReportDispatcher(&form.Reports());
        }
        TFindDlg& dialog = **window;
        RecordChoice choice;
        choice.Ok = dialog.exec() == QDialog::Accepted;
        // Read after a cancel too, so callers must look at Ok before using the record.
        choice.Record = dialog.SelectedRecord();
        return choice;
    };
}

} // namespace kestrin
