#pragma once

// The list of all sources, to choose one from. After Yes, Chosen is the source
// selected (null when none was).

#include "pickers/ui/evidence_pick_dlg.h"

namespace kestrin {

class TPickListOfSourcesDlg : public TEvidencePickDlg
{
    Q_OBJECT
  public:
    explicit TPickListOfSourcesDlg(QWidget* parent = nullptr)
        : TEvidencePickDlg("PickListOfSourcesDlg", parent)
    {
    }

    const GenSource* Chosen = nullptr;

  protected:
    void showEvent(QShowEvent* event) override
    {
        Chosen = nullptr;
        TEvidencePickDlg::showEvent(event);
    }
};

} // namespace kestrin
