#pragma once

// The list of all repositories, to choose one from. After Yes, Chosen is the
// repository selected (null when none was).

#include "pickers/ui/evidence_pick_dlg.h"

namespace kestrin {

class TPickRepositoriesDlg : public TEvidencePickDlg
{
    Q_OBJECT
  public:
    explicit TPickRepositoriesDlg(QWidget* parent = nullptr)
        : TEvidencePickDlg("PickRepositoriesDlg", parent)
    {
    }

    const GenHolder* Chosen = nullptr;

  protected:
    void showEvent(QShowEvent* event) override
    {
        Chosen = nullptr;
        TEvidencePickDlg::showEvent(event);
    }
};

} // namespace kestrin
