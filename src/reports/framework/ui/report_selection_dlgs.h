#pragma once

// The dialogs that ask what a report covers before the output file is
// chosen: the fact of the selected-fact list, the timeline's people, years
// and order, the personal digest's people and order, and the who/where/when
// report's people, place and date window. Each keeps its results as a plain
// value the generators take. The pickers and the date windows they open
// belong to windows above this library; ReportPromptHooks hands them in.

#include "reports/framework/report_options.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;

namespace Ui {
class TFactChoiceDlg;
class TTimeLineDlg;
class TDigestOptionDlg;
class TWh3OptionsDlg;
} // namespace Ui

namespace kestrin {

class Database;
class MessageSink;
class Services;

struct ReportPromptHooks
{
    // The people picker: its selection emptied, shown in a mode.
    std::function<void()> ClearPeopleSelection;
    std::function<bool(int mode)> ShowPeoplePicker;
    std::function<bool()> PeopleSelectionEmpty;
    // The month calendar: the chosen year, 0 for none.
    std::function<int()> PickYear;
    // The date edit dialog limited to exact, before and after: the edited
    // date window with its plain display text; nothing when cancelled.
    std::function<std::optional<std::pair<GenDate, std::string>>(const GenDate&)> EditDateWindow;
};

// Shows a failed check as an error box; true when there was none.
bool PassOptionCheck(const std::optional<OptionCheckFailure>& failure, MessageSink& messages);

class TFactChoiceDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TFactChoiceDlg(Database& database, QWidget* parent = nullptr);
    ~TFactChoiceDlg() override;

    SelectFact Choice;

    void FormShow();
    void FillFactList();
    void UpdatePlaceState();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::unique_ptr<Ui::TFactChoiceDlg> ui;
    const Services& services_;
};

class TTimeLineDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TTimeLineDlg(Database& database, QWidget* parent = nullptr);

    // Set by the owner before the first showing.
    ReportPromptHooks Hooks;
    ~TTimeLineDlg() override;

    int Who = 0;
    int Order = 0;
    // The choices with the year edits and check boxes.
    TimelineOptions Options() const;

    void FormShow();
    void SelectBtnClick();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void PeopleChoice(int who);
    void CalendarClick(bool start);

    std::unique_ptr<Ui::TTimeLineDlg> ui;
    const Services& services_;
};

class TDigestOptionDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TDigestOptionDlg(Database& database, QWidget* parent = nullptr);

    // Set by the owner before the first showing.
    ReportPromptHooks Hooks;
    ~TDigestOptionDlg() override;

    int Who = 0;
    int Order = 0;
    DigestOptions Options() const;

    void FormShow();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::unique_ptr<Ui::TDigestOptionDlg> ui;
    const Services& services_;
};

class TWh3OptionsDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TWh3OptionsDlg(Database& database, QWidget* parent = nullptr);

    // Set by the owner before the first showing.
    ReportPromptHooks Hooks;
    ~TWh3OptionsDlg() override;

    WhoWhereWhenOptions Values;

    void FormShow();
    void EditBtnClick();
    void OKBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowDateText();

    std::unique_ptr<Ui::TWh3OptionsDlg> ui;
    const Services& services_;
};

} // namespace kestrin
