/*
 * Answers in place of a real list window: running it and showing it both end in exec, which takes
 * the result from Answer or else shows a message and rejects.
 */
#include "pickers/ui/relative_list_stub.h"

#include "model/message_box.h"

#include <string>

namespace kestrin {

RelativeListStub::RelativeListStub(const char* name, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
}

int RelativeListStub::exec()
{
    if (Answer) {
        const int result = Answer(*this);
        setResult(result);
        return result;
    }
    ShowMessageBox("This list of relatives is not available in this version of Kestrin yet.",
                   MkInformation);
    setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

void RelativeListStub::setVisible(bool visible)
{
    // Shown without blocking (browse mode): the same answer, and the window
    // stays hidden.
    if (visible) {
        // This is the override above; QDialog's own exec would show the window and so call
        // setVisible again.
        exec();
        return;
    }
    QDialog::setVisible(false);
}

} // namespace kestrin
