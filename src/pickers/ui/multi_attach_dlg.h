#pragma once

// "Attach Files": collects files (by the file dialog or dropped on the
// window; shortcuts stand for their targets) and people and families, and
// "Attach" makes one attachment for every pair. The pending files are not
// in the store until then. The attachment editor is reached through the
// EditPendingFile hook, which the main window sets.

#include "model/database.h"
#include "pickers/multi_attach_logic.h"
#include "pickers/pick_list_of_attach_logic.h"
#include "pickers/ui/picker_list_model.h"

#include <QDialog>
#include <QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;

namespace Ui {
class TMultiAttachDlg;
}

namespace kestrin {

class TMultiAttachDlg : public QDialog
{
    Q_OBJECT

  public:
    explicit TMultiAttachDlg(Database& database, QWidget* parent = nullptr);
    ~TMultiAttachDlg() override;

    // Edits a pending file's copy in the attachment editor; true after OK.
    std::function<bool(GenAttach& pending)> EditPendingFile;

    Ui::TMultiAttachDlg& Form() { return *ui_; }
    const std::vector<GenAttach>& PendingFiles() const { return files_; }
    const std::vector<AttachTarget>& Targets() const { return targets_; }
    QImage PreviewPicture() const { return picture_; }

    // Adds a file (after shortcut resolution by the callers); the rows stay
    // in the order of their captions.
    void AddPendingFile(const std::string& fileName);
    // Each dropped local file, passed through the shortcut resolver; a
    // shortcut that names no file is skipped and the user told.
    void DropFiles(const QMimeData& data);

    void AddFileBtnClick();
    void AttachmentLVSelectItem();
    void AttachmentLVDblClick();
    void EditAttachBtnClick();
    void RemoveAttachBtnClick();
    void AddPersonBtnClick();
    void AddFamilyBtnClick();
    void TargetLVSelectItem();
    void TargetLVColumnClick(int column);
    void RemoveDestBtnClick();
    void AttachBtnClick();
    void ClearLists();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class FileRows;
    class TargetRows;
    void AddResolvedFiles(const std::vector<std::string>& names);
    void AddTargets(const std::vector<AttachTarget>& targets);
    int SelectedFile() const;
    int SelectedTarget() const;
    void ShowPreview(const std::string& fileName);
    void ClearPreview();
    void ReadSettings();
    void WriteSettings();

    Database& database_;
    std::unique_ptr<Ui::TMultiAttachDlg> ui_;
    // Declared after the rows they ask, so that they go first.
    std::unique_ptr<FileRows> fileRows_;
    std::unique_ptr<TargetRows> targetRows_;
    std::unique_ptr<PickerListModel> filesModel_;
    std::unique_ptr<PickerListModel> targetsModel_;
    std::vector<GenAttach> files_;
    std::vector<AttachTarget> targets_;
    ListSortClicks targetSort_;
    QImage picture_;
};

} // namespace kestrin
