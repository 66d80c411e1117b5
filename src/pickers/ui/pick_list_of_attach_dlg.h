#pragma once

// "List of Attachments": every attachment of the database, personal and
// family, with the selected one's details and picture preview. Open hands
// the file to the desktop, Edit and "Multi-attachments..." go through the
// hooks the main window sets (the editors live above this window), and
// "Display" leaves the chosen attachment in SelectedAttachment.

#include "model/database.h"
#include "pickers/pick_list_of_attach_logic.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

namespace Ui {
class TPickListOfAttachDlg;
}

namespace kestrin {

class TPickListOfAttachDlg : public QDialog
{
    Q_OBJECT

  public:
    explicit TPickListOfAttachDlg(Database& database, QWidget* parent = nullptr);
    ~TPickListOfAttachDlg() override;

    // Results of "Display": the chosen attachment, null when none.
    const GenAttach* SelectedAttachment = nullptr;
    bool SelectedIsFamily = false;

    // Edits a copy of the attachment; true after OK (the hook has then
    // written it back and refreshed the main window's pages).
    std::function<bool(const GenAttach& attachment, bool family)> EditAttachment;
    // Shows the multiple-attachment window.
    std::function<void()> ShowMultiAttach;

    Ui::TPickListOfAttachDlg& Form() { return *ui_; }
    const AttachmentListRows& Rows() const { return rows_; }
    // The preview's picture (null when none) and its "W x H" hint.
    QImage PreviewPicture() const { return picture_; }

    void FormShow();
    void A_AttachListViewSelectItem();
    void A_AttachListViewColumnClick(int column);
    void A_AttachListViewDblClick();
    void DisplayBtnClick();
    void CancelBtnClick();
    void A_OpenSpeedButtonClick();
    void A_EditSpeedButtonClick();
    void A_MultiAttachSpeedButtonClick();
    void CopyFilename2ClipClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Model;
    void CollectRecords();
    void ResetRows();
    long SelectedRow() const;
    void SelectRow(long row);
    void ShowDetails();
    void ShowPreview(const std::string& fileName);
    void ClearPreview();
    void ReadSettings();
    void WriteSettings();

    Database& database_;
    std::unique_ptr<Ui::TPickListOfAttachDlg> ui_;
    Model* model_ = nullptr;
    AttachmentListRows rows_;
    ListSortClicks sort_;
    QImage picture_;
};

} // namespace kestrin
