#pragma once

// The GEDCOM file finder: lists the GEDCOM files found on the computer.

#include "exchange/ui/exchange_stub_dlg.h"

#include <string>

namespace kestrin {

class TFindGEDCOMDlg final : public ExchangeStubDlg
{
  public:
    explicit TFindGEDCOMDlg(QWidget* parent = nullptr)
        : ExchangeStubDlg(parent, tr("Find GEDCOM Files"))
    {
    }

    // The full path of the file picked; empty after Cancel.
    std::string ChosenFile;
};

} // namespace kestrin
