#pragma once

// The descendant browser: a tree of a person's birth descendants with their
// partners, a summary of the selected person, and "Display" or a
// double-click to choose.

#include "pickers/descendant_tree.h"
#include "pickers/ui/relative_browser.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>

namespace Ui {
class TDescendantListDlg;
}

namespace kestrin {

// The built tree as a model: one row per node, nothing made per node.
class DescendantTreeModel final : public QAbstractItemModel
{
  public:
    explicit DescendantTreeModel(QObject* parent = nullptr);
    void SetTree(DescendantTree tree);
    const DescendantTree& Tree() const { return tree_; }
    // The node of an index; -1 for the invisible root.
    int NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(int node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    const std::vector<int>& ChildrenOf(int node) const;
    DescendantTree tree_;
};

class TDescendantListDlg final : public RelativeBrowser
{
  public:
    explicit TDescendantListDlg(Database& db, QWidget* parent = nullptr);
    ~TDescendantListDlg() override;

    RecordId BasePerson = 0;
    // Set by the main window: the working animation around a long build.
    std::function<void()> ShowWorking;
    std::function<void()> HideWorking;

    const DescendantTreeModel& Model() const { return *model_; }
    Ui::TDescendantListDlg& Form() { return *ui_; }

    void FormShow();
    void DescTreeViewChange();
    void DescTreeViewDblClick();
    void OKBtnClick();
    void CancelBtnClick();
    void BrowseModeCheckBoxClick();
    // "+" expands the selected node and everything below it (the whole tree
    // without a selection); "-" collapses the same way.
    void ExpandOrCollapse(bool expand);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int SelectedNode() const;

    std::unique_ptr<Ui::TDescendantListDlg> ui_;
    DescendantTreeModel* model_;
};

} // namespace kestrin
