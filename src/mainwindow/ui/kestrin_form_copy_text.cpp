// Edit > Copy Text...: the plain-text summary of the record on the page in
// front, put on the clipboard.

#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/window_factory.h"
#include "reports/framework/ui/copy_text_clip_dlg.h"

namespace kestrin {

void TKestrinForm::CopyText2ClipClick()
{
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
    int kind = CopyTextNothing;
    RecordId id = 0;
    if (tag_ == PersonPageTag) {
        kind = CopyTextPerson;
        id = database_.CurrentPersonId();
    } else if (tag_ == FamilyPageTag) {
        kind = CopyTextFamily;
        id = database_.CurrentFamilyId();
    }
    RunCopyTextCommand(windows_->Get<TCopyTextClipDlg>(), &database_, kind, id);
}

} // namespace kestrin
