#pragma once

// What the note, source and repository lists share when they are opened to
// choose: the id linked now, the plain-list mode, and the three ways out,
// Yes ("Use Selected"), No ("Use None") and Cancel. The lists themselves are
// still placeholders: they show no rows, so only No and Cancel can choose.

#include "model/records.h"

#include <QDialog>

namespace kestrin {

class TEvidencePickDlg : public QDialog
{
    Q_OBJECT
  public:
    // The id of the record linked now (0 for none); the list selects it.
    RecordId PresetID = 0;
    // Opened as a plain list, without choosing.
    bool ListOnly = false;
    bool LanguageChanged = true;

  protected:
    TEvidencePickDlg(const char* name, QWidget* parent);
};

} // namespace kestrin
