#pragma once

// "Custom Report": the designer of a table report. Three lists offer the
// columns (names and relatives, facts, other values); the chosen columns are
// captioned in place, reordered by dragging, and one of them may be ticked
// as the sort column. Definitions are saved by name and written back to the
// settings file when the window is destroyed.

#include "reports/framework/custom_report_definition.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class TCustomReportDlg;
}

namespace kestrin {

class Database;
class Services;

struct CustomReportHooks
{
    // The picker of a record type (0 people, 1 families): its selection
    // emptied, and shown for a report.
    std::function<void(int recordType)> ClearSelection;
    std::function<bool(int recordType)> ShowPicker;
    // The name prompt of Save As, preset; nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& preset)> AskDefinitionName;
};

inline constexpr int PortraitMaxColumns = 7;
inline constexpr int LandscapeMaxColumns = 10;

class TCustomReportDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TCustomReportDlg(Database& database, QWidget* parent = nullptr);
    ~TCustomReportDlg() override;

    CustomReportHooks Hooks;
    CustomReportDefinitions Definitions;
    int MaxColumns = PortraitMaxColumns;
    // Set by the main window after a language switch: the next showing
    // refills the lists and the default title.
    bool LanguageChanged = true;

    // The title, type, layout and chosen columns as shown.
    CustomReportDefinition Definition() const;
    bool AllRecords() const;
    int RecordType() const;

    void FormShow();
    void FillColumnCatalogue(int recordType);
    void SetDefaultColumns(int recordType);
    void SetRecordType(int recordType);
    void SetLayout(int layout);
    void SpBtn_AddClick();
    void SpBtn_RemoveClick();
    void SpBtn_RemoveAllClick();
    void DefnComboBoxSelect();
    void DefnSaveAsButtonClick();
    void DefnDeleteButtonClick();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void AddColumn(const CustomReportColumn& column);
    void SelectionListViewChange(QTreeWidgetItem* item);
    void FillDefinitionBox();

    std::unique_ptr<Ui::TCustomReportDlg> ui;
    const Services& services_;
    int recordType_ = 0;
    int layout_ = 0;
    bool updating_ = false;
};

} // namespace kestrin
