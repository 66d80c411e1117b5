#pragma once

// Looks for GEDCOM files under a folder (the user's documents folder at every
// show) and returns the one picked for import in SelectedFile after OK.

#include "model/database.h"

#include <QDialog>

#include <memory>
#include <string>

class QTreeWidgetItem;

namespace Ui {
class TFindGEDCOMDlg;
}

namespace kestrin {

class TFindGEDCOMDlg final : public QDialog
{
    Q_OBJECT

  public:
    // The database lends its services (help).
    explicit TFindGEDCOMDlg(Database& database, QWidget* parent = nullptr);
    ~TFindGEDCOMDlg() override;

    // Always ends with "/" once set.
    std::string SearchFolder;
    bool IncludeSubfolders = true;
    // The full path of the file picked; empty after Cancel.
    std::string SelectedFile;

    Ui::TFindGEDCOMDlg& Form() { return *ui; }

    void FormShow();
    void FindBtnClick();
    void StopBtnClick();
    void LocnBrowseButtonClick();
    void ExclSubsCheckBoxClick();
    void FindFilesListViewSelectItem();
    void CancelBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowFolder(const std::string& folder);

    Database& database;
    std::unique_ptr<Ui::TFindGEDCOMDlg> ui;
    std::string shownFolder;
    int helpContext = 0;
};

} // namespace kestrin
