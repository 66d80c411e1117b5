#pragma once

// The close-relatives browser: the person, parents, siblings, partners and
// children in one list, each row labelled with its role.

#include "pickers/close_relatives.h"
#include "pickers/ui/relative_browser.h"

#include <QAbstractListModel>

#include <memory>

namespace Ui {
class TPickClosestDlg;
}

namespace kestrin {

// The rows: the display role is the whole line, the user role the row's
// person id.
class CloseRelativesModel final : public QAbstractListModel
{
  public:
    CloseRelativesModel(const RecordStore& store, QObject* parent);
    void SetList(CloseRelativesList list);
    const CloseRelativesList& List() const { return list_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    const RecordStore& store_;
    CloseRelativesList list_;
};

class TPickClosestDlg final : public RelativeBrowser
{
  public:
    explicit TPickClosestDlg(Database& db, QWidget* parent = nullptr);
    ~TPickClosestDlg() override;

    // The stored record of the current person when the window is asked
    // for; only its id is kept.
    const GenPerson* BasePerson = nullptr;

    const CloseRelativesModel& Model() const { return *model_; }
    const CloseRelativeOffsets& Offsets() const { return offsets_; }
    Ui::TPickClosestDlg& Form() { return *ui_; }

    void FormShow();
    // "Display" (picker mode: closes with OK) and a double-click (nothing
    // for the empty partner row).
    void OKBtnClick();
    void ImmediateListBoxDblClick();
    void CancelBtnClick();
    void BrowseModeCheckBoxClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    std::unique_ptr<Ui::TPickClosestDlg> ui_;
    CloseRelativesModel* model_;
    CloseRelativeOffsets offsets_;
    RecordId baseId_ = 0;
};

} // namespace kestrin
