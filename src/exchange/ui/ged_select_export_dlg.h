#pragma once

// The choice of people for a selected GEDCOM export.

#include "exchange/gedcom_export.h"
#include "exchange/ui/exchange_stub_dlg.h"

namespace kestrin {

class TGEDSelectExportDlg final : public ExchangeStubDlg
{
  public:
    explicit TGEDSelectExportDlg(QWidget* parent = nullptr)
        : ExchangeStubDlg(parent, tr("Export Selected GEDCOM"))
    {
    }

    // What the export writes after OK.
    GedcomSelectionOptions Selection;
};

} // namespace kestrin
