#pragma once

// "Attachment Locator": lists the attachments whose files are missing and
// repairs their names: search a folder tree for files of the same names,
// move them all to a new common folder, or replace one file. Three pages in
// one window.

#include "model/database.h"
#include "model/progress.h"
#include "pickers/attach_locate_logic.h"
#include "pickers/pick_list_of_attach_logic.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QStandardItemModel;

namespace Ui {
class TAttachLocateDlg;
}

namespace kestrin {

class TAttachLocateDlg : public QDialog
{
    Q_OBJECT

  public:
    explicit TAttachLocateDlg(Database& database, QWidget* parent = nullptr);
    ~TAttachLocateDlg() override;

    // The progress window of long steps (the main window's; none by
    // default).
    Progress* ProgressWindow = nullptr;
    // The folder and file choosers; tests replace them.
    std::function<std::optional<std::string>(const std::string& start)> ChooseFolder;
    std::function<std::optional<std::string>(const std::string& start)> ChooseFile;

    const std::vector<AttachmentRef>& MissingList() const { return missing_; }
    const GenAttach* SelectedMissing = nullptr;
    std::string CommonLocation;
    std::string NewCommonLocation;
    std::string SearchRoot;
    bool NeedsRecheck = false;

    Ui::TAttachLocateDlg& Form() { return *ui_; }
    QStandardItemModel& Relocations() { return *relocations_; }
    int PageIndex() const;

    void FormShow();
    void SetupPage(int page);
    void Recheck();
    void CheckBtnClick() { Recheck(); }
    void BackBtnClick();
    void ActionBtnClick();
    void MissingListViewSelectItem();
    void MissingListViewColumnClick(int column);
    void SearchAllBtnClick();
    void SelectAllBtnClick();
    void ClearAllBtnClick();
    void SearchPathBrowseBtnClick();
    void NewCommonDirBrowseBtnClick();
    void RelocateCommonBtnClick();
    void ReplaceSelectedBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class MissingModel;
    void StartRelocation();
    void AcceptChecked();
    void ChangeCommonLocation();
    void ShowPaths();
    Progress& ProgressOrNull();

    Database& database_;
    std::unique_ptr<Ui::TAttachLocateDlg> ui_;
    MissingModel* missingModel_ = nullptr;
    QStandardItemModel* relocations_ = nullptr;
    std::vector<AttachmentRef> missing_;
    // The attachments of the relocation list, in the order they were
    // listed; each row keeps its index here however the list is sorted.
    std::vector<const GenAttach*> relocating_;
    ListSortClicks missingSort_;
    ListSortClicks relocationSort_;
    NullProgress nullProgress_;
};

} // namespace kestrin
