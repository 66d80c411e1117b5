#pragma once

// The choices of a selected GEDCOM export: which of the picked people go,
// with whom, and whether evidence goes with them. "Select..." picks the
// people in the people picker; after OK Selection holds what the export
// takes.

#include "exchange/gedcom_export.h"
#include "model/database.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TGEDSelectExportDlg;
}

namespace kestrin {

class TPickListOfPeopleDlg;

class TGEDSelectExportDlg final : public QDialog
{
    Q_OBJECT

  public:
    // The database lends its services (help).
    explicit TGEDSelectExportDlg(Database& database, QWidget* parent = nullptr);
    ~TGEDSelectExportDlg() override;

    // The picker whose selection is exported; set by the caller before the
    // show. Without one nobody is picked.
    TPickListOfPeopleDlg* Picker = nullptr;
    // What the export writes after OK.
    GedcomSelectionOptions Selection;

    Ui::TGEDSelectExportDlg& Form() { return *ui; }

    void FormCreate();
    void FormShow();
    void RB_PersonAndFamilyClick();
    void RB_PersonOnlyClick();
    void SelectButtonClick();
    void ExportBtnClick();
    // The form's choices with the picker's people.
    GedcomSelectionOptions Options() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowCount();

    Database& database;
    std::unique_ptr<Ui::TGEDSelectExportDlg> ui;
    int helpContext = 0;
};

} // namespace kestrin
