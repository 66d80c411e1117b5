#pragma once

// "Search": finds records of every kind by plain text or a regular
// expression and a date limit, lists the results, shows the details of the
// selected one, reports them, and hands the chosen record to the main
// window. The results are kept only while the window is shown; the chosen
// record is remembered by kind, owner and id, never by address.

#include "maintenance/search_engine.h"
#include "maintenance/search_report.h"
#include "model/database.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;

namespace Ui {
class FindDlg;
}

namespace kestrin {

class ReportDispatcher;

// The results list: a count and the texts of the rows on screen.
class SearchResultsModel final : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit SearchResultsModel(const std::vector<GenSearch>& results, QObject* parent = nullptr)
        : QAbstractTableModel(parent), results_(results)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The results are about to change, and have changed.
    void Begin() { beginResetModel(); }
    void End() { endResetModel(); }

  private:
    const std::vector<GenSearch>& results_;
};

// What the window needs of the windows above it.
struct FindDlgHooks
{
    // Edits a date limit (only Exact, Before and After offered, ranges
    // allowed); nothing when cancelled.
    std::function<std::optional<GenDate>(QWidget* parent, const GenDate& limit)> EditDateLimit;
    // Lets F3 expand autotexts in a field.
    std::function<void(QWidget* field)> EnableAutotext;
};

class TFindDlg : public QDialog
{
    Q_OBJECT
  public:
    TFindDlg(Database& database, FindDlgHooks hooks, QWidget* parent = nullptr);
    ~TFindDlg() override;

    // Set after a change of language: the next show resets the criteria.
    bool LanguageChanged = true;

    // "Report results" runs through the dispatcher (none: it stays disabled).
    void SetReportDispatcher(ReportDispatcher* dispatcher);

    // The chosen result's kind (0 none) and its record as the store holds it
    // now (null when none was chosen or it is gone).
    int SelectedKind() const { return selected_.Kind; }
    RecordRef SelectedRecord() const;

    const std::vector<GenSearch>& Results() const { return results_; }
    SearchCriteria Criteria() const;
    const GenDate& DateLimit() const { return dateLimit_; }
    const std::string& DateLimitText() const { return dateLimitText_; }
    uint32_t AttributeMask(int kindIndex) const { return masks_[static_cast<size_t>(kindIndex)]; }
    SearchReportInput ReportInput() const;

    // The date limit as after an OK of the date editor.
    void ApplyDateLimit(const GenDate& limit);
    // Inserts a fragment into the search text at the caret.
    void InsertRegexText(const QString& text);

    void NewSearchButtonClick();
    void RefineSearchButtonClick();
    void FindAllClick(int kindIndex);
    void FindEverythingClick();
    void ResetToDefaultsClick();
    void ResultsListViewColumnClick(int column);

    Ui::FindDlg& Form() { return *ui_; }
    QMenuBar* ActionsMainMenu() const { return menuBar_; }
    QMenu* REPopupMenu() const { return rePopup_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void FirstShowInitialisation();
    void FillAttributeList(int kindIndex, bool enabled);
    void CheckObjectsFromMask(uint32_t mask);
    void ShowAttributeMask(int kindIndex);
    void StoreAttributeMask(int kindIndex);
    void SelectKindItem(int kindIndex);
    void SearchTypeClick();
    void SetSearchType(bool regex);
    void SetSearchCase(bool matchCase);
    void ObjectsCheckListBoxClick();
    void ObjectsCheckListBoxClickCheck();
    void DateEditButtonClick();
    void REButtonClick();
    void SelectionChanged();
    void ClearResults();
    void ShowCount();
    void ShowDateLimit();
    void RememberText(QWidget* combo);
    void ShowOutcome(const SearchOutcome& outcome);
    void SelectRemembered();
    void DropResults();
    void LoadSettings();
    void SaveSettings() const;

    Database& database_;
    FindDlgHooks hooks_;
    std::unique_ptr<Ui::FindDlg> ui_;
    QMenuBar* menuBar_ = nullptr;
    QMenu* rePopup_ = nullptr;
    QAction* reportAction_ = nullptr;
    QPointer<ReportDispatcher> reports_;

    std::vector<GenSearch> results_;
    // The results' sort: a second click on a column turns it round. It
    // lasts from one show to the next, as the window does.
    int lastSortColumn_ = -1;
    bool sortAscending_ = true;
    SearchResultsModel* model_ = nullptr;
    SearchMasks masks_ = DefaultSearchMasks;
    int currentKindIndex_ = 0;
    GenDate dateLimit_;
    std::string dateLimitText_;
    SearchRecordKey selected_;
    bool filling_ = false;
    Subscription subscription_;
};

} // namespace kestrin
