#pragma once

// The list of all sources, to choose one from. It closes with Yes ("Use
// Selected"), No ("Use None") or Cancel; after Yes, Chosen is the source
// selected (null when none was). The list itself is still a placeholder:
// it shows no rows, so only No and Cancel can choose.

#include "model/records.h"

#include <QDialog>

namespace kestrin {

class TPickListOfSourcesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPickListOfSourcesDlg(QWidget* parent = nullptr);

    // The id of the source linked now (0 for none); the list selects it.
    RecordId PresetID = 0;
    // Opened as a plain list, without choosing.
    bool ListOnly = false;
    const GenSource* Chosen = nullptr;
    bool LanguageChanged = true;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kestrin
