#pragma once

// The list of all notes, to choose one from. After Yes, Chosen is the note
// selected (null when none was).

#include "pickers/ui/evidence_pick_dlg.h"

namespace kestrin {

class TPickListOfNotesDlg : public TEvidencePickDlg
{
    Q_OBJECT
  public:
    explicit TPickListOfNotesDlg(QWidget* parent = nullptr)
        : TEvidencePickDlg("PickListOfNotesDlg", parent)
    {
    }

    const GenNote* Chosen = nullptr;

  protected:
    void showEvent(QShowEvent* event) override
    {
        Chosen = nullptr;
        TEvidencePickDlg::showEvent(event);
    }
};

} // namespace kestrin
