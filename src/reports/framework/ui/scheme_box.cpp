/*
 * Serves windows with a box of named schemes: one function tells whether the default is shown, the
 * other carries the outcome of a Save As into the box.
 */
#include "reports/framework/ui/scheme_box.h"

#include "model/message_box.h"
#include "text/text_tables.h"

#include <QComboBox>

namespace kestrin {

bool ShowsDefaultScheme(const QComboBox& box)
{
    // The name is passed as a bare pointer, so it must be null-terminated.
    return box.currentText().compare(QLatin1String(DefaultSchemeName.data()),
                                     Qt::CaseInsensitive) == 0;
}

void ShowSchemeSaveResult(SchemeSaveResult result, const std::string& name, int selectedIndex,
                          QComboBox& box, QWidget& deleteButton, MessageSink& messages)
{
    switch (result) {
    case SchemeSaveResult::RefusedDefault:
        messages.ShowMessageBox(GetMsgStr("MSG_SCHEME_NOT"), MkWarning);
        break;
    case SchemeSaveResult::InvalidName:
        messages.ShowMessageBox(GetMsgStr("MSG_SCHEME_BADNAME"), MkWarning);
        break;
    case SchemeSaveResult::Added:
        box.addItem(QString::fromStdString(name));
        // selectedIndex must count the name just appended. Setting it from code does not emit
        // activated.
        box.setCurrentIndex(selectedIndex);
        deleteButton.setEnabled(true);
        break;
    case SchemeSaveResult::Replaced: // the box and its selection stay as they are
    case SchemeSaveResult::Empty:
    case SchemeSaveResult::Kept:
        break;
    }
}

} // namespace kestrin
