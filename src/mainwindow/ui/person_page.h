#pragma once

// The person page of the main window: one person of the open database, with
// the preferred name's parts to type into, the facts, the names, the
// timeline, the relatives on the navigation panel and a status bar. The page
// is a view: ShowPersonPage fills it from the store, CommitPersonPage
// carries the typed fields back.

#include "mainwindow/person_page_view.h"
#include "mainwindow/ui/page_widgets.h"
#include "model/database.h"
#include "reports/analysis/person_timeline.h"

#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class PersonPage;
}

class QAbstractButton;
class QLabel;

namespace kestrin {

class FactsModel;
struct ReportSettings;
class NamesModel;
class TimelineModel;

class PersonPage final : public QWidget, public PageContext
{
    Q_OBJECT
  public:
    explicit PersonPage(Database& db, QWidget* parent = nullptr);
    ~PersonPage() override;

    // The "Empty Database" picture; the page makes its own until given one.
    void SetEmptyDatabaseMark(const QPixmap* mark);

    // The lists and controls that need the language's texts: name types,
    // birth sexes, the relative buttons' hints.
    void FormShow();
    // The surnames the surname box offers (the database's most frequent).
    void SetSurnameLookup(const std::vector<std::string>& surnames);
    // The main window's historical events, which the timeline shows while
    // the setting asks for them; kept by date until given others.
    void SetHistoricalFacts(std::span<const std::unique_ptr<GenFact>> facts);
    // The report settings (the report commands', which outlive the page):
    // the timeline shows ids in names as the reports do. Until given, the
    // default report options.
    void SetReportSettings(const ReportSettings& settings) { reportSettings_ = &settings; }

    void ShowPersonPage(RecordId personId);
    void CommitPersonPage(RecordId personId);
    void ShowPersonHeader(RecordId personId);
    void ShowNameDetails(const GenName* name);
    void FillNamesList(RecordId personId);
    void FillPersonFactsList(RecordId personId);
    void ShowPersonStatusBar(RecordId personId);
    void ShowParentsChoice(int position);
    void ShowPartnerChoice(int position);
    void ShowSiblingChoice(int position);
    void ShowOffspringChoice(int position);
    void ShowBirthSexDisplay(int birthSex);
    void UpdatePersonPageButtons(RecordId personId);
    void UpdateNameButtons();
    void UpdateFactButtons();
    void FillPersonTimeline(RecordId personId);

    // The person shown last.
    RecordId ShownPersonId() const { return shownId_; }
    // The store holds no person: the facts list shows the empty mark.
    bool ShowEmptyMark() const { return showEmptyMark_; }
    // What the main window enables after a show: QueryBloodToolButton and
    // FamAddFamilySpeedButton (a person exists), "Add a Bookmark".
    bool HasPeople() const { return buttons_.HasPeople; }
    bool AddBookmarkEnabled() const { return buttons_.AddBookmark; }

    const PersonPageLists& Lists() const { return lists_; }
    int ParentsIndex = 0;
    int PartnerIndex = 0;
    int SiblingIndex = 0;
    int OffspringIndex = 0;

    // The fact of the one selected row of the facts list, else null.
    const GenFact* SelectedFact() const;
    // Selects the row of that fact (row 0 when it is not listed), scrolled
    // into view, and gives the list the focus.
    void SelectFact(const GenFact* fact);

    Ui::PersonPage& Form() { return *ui_; }

    // Header clicks: the rows sorted by the column, the store unchanged.
    void P_FactsListViewColumnClick(int column);
    void N_NamesListViewColumnClick(int column);
    // The selected facts row dropped before another row (-1: at the end);
    // the selection follows it.
    void DropFactRow(int beforeRow);
    // The facts in the order the list shows them.
    std::vector<GenFact*> ShownFactOrder() const;
    // The name of the one selected row of the names list, else null.
    const GenName* SelectedName() const;
    int NameRowCount() const;
    // Selects the row of that name (row 0 when it is not listed), scrolled
    // into view, and shows its details.
    void SelectName(const GenName* name);
    // The selected timeline row: false without one; record is null for a
    // row made from a name.
    bool SelectedTimelineRecord(const GenFact*& record) const;

  signals:
    // The page was filled (also when it followed a change of the store by
    // itself): the main window updates what depends on it.
    void Shown();

  public slots:
    // An edit box changed by the user (never by a fill).
    void MainPageDataChanged();

  private:
    void BirthSexComboBoxChange(int index);
    void TypeComboBoxSelect(int index);
    void PrivateCheckBoxClicked();
    void NameSelectionChanged();
    void DatabaseChanged(const ChangeNotice& notice);
    void SetRelativeSlot(QAbstractButton* button, const RelativeSlot& slot);
    void SetCodeHint(int nameType);

    Database& db_;
    std::unique_ptr<Ui::PersonPage> ui_;
    FactsModel* facts_;
    NamesModel* names_;
    TimelineModel* timeline_;
    QLabel* panels_[5] = {};

    QPixmap ownMark_;
    const QPixmap* mark_ = nullptr;

    PersonPageLists lists_;
    PersonPageButtons buttons_;
    HistoricalEvents history_;
    const ReportSettings* reportSettings_ = nullptr;
    RecordId shownId_ = 0;
    bool showEmptyMark_ = false;
    bool showing_ = false;
    Subscription subscription_;
};

} // namespace kestrin
