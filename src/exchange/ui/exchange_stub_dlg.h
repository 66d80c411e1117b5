#pragma once

// What the exchange windows that this version does not have yet share: shown
// modally they say so and return Rejected, so their callers go no further.

#include "model/message_box.h"

#include <QDialog>

namespace kestrin {

class ExchangeStubDlg : public QDialog
{
  public:
    ExchangeStubDlg(QWidget* parent, QString caption) : QDialog(parent) { setWindowTitle(caption); }

    int exec() override
    {
        ShowMessageBox(tr("\"%1\" is not available in this version of Kestrin yet.")
                           .arg(windowTitle())
                           .toStdString(),
                       MkInformation);
        return Rejected;
    }
};

} // namespace kestrin
