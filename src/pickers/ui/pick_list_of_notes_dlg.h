#pragma once

// The list of all notes, to choose one from. It closes with Yes ("Use
// Selected"), No ("Use None") or Cancel; after Yes, Chosen is the note
// selected (null when none was). The list itself is still a placeholder:
// it shows no rows, so only No and Cancel can choose.

#include "model/records.h"

#include <QDialog>

namespace kestrin {

class TPickListOfNotesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPickListOfNotesDlg(QWidget* parent = nullptr);

    // The id of the note linked now (0 for none); the list selects it.
    RecordId PresetID = 0;
    // Opened as a plain list, without choosing.
    bool ListOnly = false;
    const GenNote* Chosen = nullptr;
    bool LanguageChanged = true;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kestrin
