#pragma once

// The CSV export wizard, which writes its files itself.

#include "exchange/ui/exchange_stub_dlg.h"

#include <string>

namespace kestrin {

class TCSVWizardDlg final : public ExchangeStubDlg
{
  public:
    explicit TCSVWizardDlg(QWidget* parent = nullptr) : ExchangeStubDlg(parent, tr("CSV Export")) {}

    // Set by the caller before the show and read after OK: the base of the
    // file names and the folder they go to.
    std::string FileNameBase;
    std::string OutputFolder;
};

} // namespace kestrin
