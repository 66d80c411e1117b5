/*
 * Works out how two people are related and shows the answer as a sentence and two lines of
 * descent. The reference and the relative are kept as record ids and looked up when needed;
 * choosing either in the dialog clears the old result and, once both are found, calls
 * CalculateRelationship(). The relative comes from a picker or from a tree of everybody grouped by
 * surname, which is built at each show and dropped in done(). The table of lines copies nothing:
 * it points into calculation_ and the tree's model, so ClearCalcResult() has to detach it before
 * either changes.
 */
#include "maintenance/ui/reln_calc_dlg.h"

#include "maintenance/ui/sex_colours.h"
#include "model/display_names.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/progress.h"
#include "model/relationship_text.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "reports/framework/ui/report_dispatcher.h"
#include "reports/framework/ui/window_position.h"
#include "richtext/ui/rtf_pane.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrin {

namespace {

constexpr std::string_view RelationshipSettingsSection = "RelnCalcForm";
constexpr int RelationshipHelpTopic = 3032;
constexpr int RelationshipReferenceMode = 8;
constexpr int RelativeMode = 10;

// The short line that joins the relative's Browse button to the tree.
class ConnectorBox final : public QWidget
{
  public:
    explicit ConnectorBox(QWidget* parent) : QWidget(parent) { setFixedSize(16, 20); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(160, 160, 164), 1));
        // At 96 dpi and a width of 16, x is 8 and y is 14: the line runs down from (8, 1) to (8,
        // 14), then right to (15, 14).
        const int d = logicalDpiX();
        const int x = (width() - 8) * d / 96;
        const int y = 14 * d / 96;
        painter.drawLine(x, d / 96, x, y);
        painter.drawLine(x, y, (width() - 1) * d / 96, y);
    }
};

} // namespace

// Everybody, grouped by surname: the groups are the top rows, their people
// the rows below. Texts are made when the view asks, so a million people
// cost no item objects.
class CalcPeopleModel final : public QAbstractItemModel
{
  public:
    using QAbstractItemModel::QAbstractItemModel;

    // Both members change inside one reset, because the groups are only positions into Entries and
    // would point at the wrong people in another list. Indexes and entry pointers taken earlier
    // are no longer valid afterwards.
    void SetPeople(CalcPeople people)
    {
        beginResetModel();
        people_ = std::move(people);
        groups_ = GroupBySurname(people_.Entries);
        endResetModel();
    }
    void Clear() { SetPeople(CalcPeople()); }
    const CalcPeople& People() const { return people_; }

    // The entry of a person node, or null for a group node.
    const CalcPerson* EntryOf(const QModelIndex& index) const
    {
        // The internal id tells the levels apart: 0 is a surname row, and g + 1 is a person under
        // groups_[g]. Row 3 with id 3 is therefore entry groups_[2].First + 3. The pointer
        // returned lasts until the next SetPeople() or Clear().
        if (!index.isValid() || index.internalId() == 0)
            return nullptr;
        const SurnameGroup& group = groups_[index.internalId() - 1];
        return &people_.Entries[group.First + static_cast<size_t>(index.row())];
    }

    QModelIndex IndexOfPerson(RecordId personId) const
    {
        const auto& entries = people_.Entries;
        // A plain search from the front, since the entries are grouped by surname and not ordered
        // by id.
        const auto found = std::find_if(entries.begin(), entries.end(), [personId](const auto& e) {
            return e.Person->ID == personId;
        });
        if (found == entries.end())
            return {};
        const size_t at = static_cast<size_t>(found - entries.begin());
        // Finds the first group that starts after the entry; the one before it holds the entry.
        // With groups starting at 0, 3 and 7 and the entry at 4, that is group 2, less one gives
        // group 1, and the row is 4 - 3 = 1 with id 2. This relies on the first group starting at
        // 0.
        const auto group = std::upper_bound(
            groups_.begin(), groups_.end(), at,
            [](size_t position, const SurnameGroup& g) { return position < g.First; });
        const size_t groupIndex = static_cast<size_t>(group - groups_.begin()) - 1;
        return createIndex(static_cast<int>(at - groups_[groupIndex].First), 0,
                           static_cast<quintptr>(groupIndex + 1));
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (row < 0 || column != 0)
            return {};
        if (!parent.isValid())
            return static_cast<size_t>(row) < groups_.size() ? createIndex(row, 0, quintptr{0})
                                                             : QModelIndex();
        // People are leaves, so nothing lies below them.
        if (parent.internalId() != 0)
            return {};
        const size_t group = static_cast<size_t>(parent.row());
        if (static_cast<size_t>(row) >= groups_[group].Count)
            return {};
        return createIndex(row, 0, static_cast<quintptr>(group + 1));
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid() || child.internalId() == 0)
            return {};
        // The id g + 1 leads back to top row g. This must build the same index as index() does for
        // that row, because views compare indexes by row, column and id.
        return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr{0});
    }
    int rowCount(const QModelIndex& parent) const override
    {
        if (!parent.isValid())
            return static_cast<int>(groups_.size());
        if (parent.internalId() != 0)
            return 0;
        return static_cast<int>(groups_[static_cast<size_t>(parent.row())].Count);
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    bool hasChildren(const QModelIndex& parent) const override { return rowCount(parent) > 0; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const CalcPerson* entry = EntryOf(index);
        if (role == Qt::DisplayRole) {
            if (entry == nullptr)
                return ToQString(groups_[static_cast<size_t>(index.row())].Text);
            return ToQString(CalcPersonText(*entry, people_.NameOptions));
        }
        // Surname rows get no colour here and keep the view's own.
        if (role == Qt::ForegroundRole && entry != nullptr)
            return SexTextColour(entry->Person->BirthSex);
        return {};
    }

  private:
    CalcPeople people_;
    std::vector<SurnameGroup> groups_;
};

// The two lines of descent side by side, row i holding entry i of each.
class LinesOfDescentModel final : public QAbstractTableModel
{
  public:
    LinesOfDescentModel(const Database& database, QObject* parent)
        : QAbstractTableModel(parent), database_(database)
    {
    }

    // Keeps the addresses only, so the lists must stay in place until the next call. The two lines
    // are given together or both left null: rowCount() tests just the reference before it reads
    // both.
    void SetLines(const PersonList* reference, const PersonList* relative, const CalcPeople* people)
    {
        beginResetModel();
        reference_ = reference;
        relative_ = relative;
        people_ = people;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.isValid() || reference_ == nullptr)
            return 0;
        // The longer line sets the count, and data() leaves the shorter one blank below its end:
        // lines of 3 and 5 entries give 5 rows, the last two empty on the left.
        return static_cast<int>(std::max(reference_->size(), relative_->size()));
    }
    int columnCount(const QModelIndex&) const override { return 4; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section % 2 == 1 ? tr("Born") : section == 0 ? tr("Reference") : tr("Relative");
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Columns 0 and 1 belong to the reference, 2 and 3 to the relative; in each pair the even
        // column is the name and the odd one the birth year.
        const PersonList* line = index.column() < 2 ? reference_ : relative_;
        const size_t row = static_cast<size_t>(index.row());
        // Also covers an invalid index, whose row of -1 becomes a huge size_t and fails the size
        // check. Null entries within a line are shown as blanks.
        if (line == nullptr || row >= line->size() || (*line)[row] == nullptr)
            return {};
        const GenPerson& person = *(*line)[row];
        const bool name = index.column() % 2 == 0;
        switch (role) {
        case Qt::DisplayRole:
            if (name)
                return ToQString(
                    GetPersonName(&database_.Store().Names, person.ID, database_.Display()));
            // A person without a birth date, or with one whose year is 0, gets an empty cell
            // instead of a zero.
            if (const GenDate* birth = people_ != nullptr ? people_->BirthOf(person.ID) : nullptr;
                birth != nullptr && birth->StartDate.Year != 0)
                return QString::number(birth->StartDate.Year);
            return {};
        case Qt::FontRole:
            if (row == 0) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::ForegroundRole:
            // Row 0 stands out in bold black; below it names take the colour of the person's sex,
            // while years are black throughout.
            return name && row > 0 ? SexTextColour(person.BirthSex) : QColor(Qt::black);
        case Qt::TextAlignmentRole:
            return name ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    }

  private:
    const Database& database_;
    const PersonList* reference_ = nullptr;
    const PersonList* relative_ = nullptr;
    const CalcPeople* people_ = nullptr;
};

TRelnCalcDlg::TRelnCalcDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database)
{
    setObjectName("RelnCalcDlg");
    setWindowTitle(tr("Relationship Calculator"));
    BuildControls();
    LoadCalcFormSettings();
    WindowMade(*this);
}

TRelnCalcDlg::~TRelnCalcDlg()
{
    // The main window's commands, and their dispatcher, may be gone already.
    if (reports_ != nullptr)
        reports_->Generators().Unregister(RelationshipReportId);
    SaveCalcFormSettings();
}

void TRelnCalcDlg::BuildControls()
{
    // Sizes are written for 96 dpi and scaled up: at 144 dpi the minimum width is 300 * 144 / 96 =
    // 450.
    const int dpi = logicalDpiX();
    setMinimumSize(300 * dpi / 96, 440 * dpi / 96);
    setMaximumWidth(750 * dpi / 96);
    auto* layout = new QVBoxLayout(this);

    auto* referenceLabel = new QLabel(tr("Reference person"), this);
    layout->addWidget(referenceLabel);
    auto* referenceRow = new QHBoxLayout;
    currentEdit_ = new QLineEdit(this);
    currentEdit_->setObjectName("CurrentEdit");
    currentEdit_->setReadOnly(true);
    currentEdit_->setStyleSheet("QLineEdit { background: rgb(234,233,232); }");
    referenceLabel->setBuddy(currentEdit_);
    auto* currentBrowse = new QPushButton(tr("Browse..."), this);
    currentBrowse->setObjectName("CurrentBrowseBtn");
    currentBrowse->setToolTip(tr("Browse database for reference person"));
    referenceRow->addWidget(currentEdit_, 1);
    referenceRow->addWidget(currentBrowse);
    layout->addLayout(referenceRow);

    auto* relativeRow = new QHBoxLayout;
    auto* possibleLabel = new QLabel(tr("Possible relative"), this);
    possibleLabel->setObjectName("PossRelLabel");
    auto* exchange = new QToolButton(this);
    exchange->setObjectName("ExchangeSpeedButton");
    exchange->setText(QStringLiteral("\u21C5"));
    exchange->setToolTip(tr("Exchange reference person\nand possible relative"));
    auto* connector = new ConnectorBox(this);
    connector->setObjectName("PaintBox1");
    auto* possibleBrowse = new QPushButton(tr("Browse..."), this);
    possibleBrowse->setObjectName("PossibleBrowseBtn");
    possibleBrowse->setToolTip(tr("Browse database for possible relative"));
    relativeRow->addWidget(possibleLabel, 1);
    relativeRow->addWidget(exchange);
    relativeRow->addWidget(connector);
    relativeRow->addWidget(possibleBrowse);
    layout->addLayout(relativeRow);

    tree_ = new QTreeView(this);
    tree_->setObjectName("AllPeopleTreeView");
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setIndentation(19);
    // Lets the view measure one row and take its height for the rest, which matters with a very
    // long list.
    tree_->setUniformRowHeights(true);
    // Both models are children of the dialog and are deleted with it; setModel() takes no
    // ownership.
    peopleModel_ = new CalcPeopleModel(this);
    tree_->setModel(peopleModel_);
    layout->addWidget(tree_, 3);

    sentence_ = new RtfPane(this);
    sentence_->setObjectName("BloodRelnRichEdit");
    sentence_->setToolTip(tr("Relationship between selected people"));
    sentence_->setStyleSheet("QTextBrowser { background: rgb(234,233,232); }");
    sentence_->setMaximumHeight(80 * dpi / 96);
    layout->addWidget(sentence_, 1);

    auto* linesLabel = new QLabel(tr("Lines of descent:"), this);
    linesLabel->setObjectName("LODLabel");
    layout->addWidget(linesLabel);
    lines_ = new QTableView(this);
    lines_->setObjectName("LODListView");
    lines_->setToolTip(tr("Lines of descent"));
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lines_->verticalHeader()->hide();
    linesModel_ = new LinesOfDescentModel(database_, this);
    lines_->setModel(linesModel_);
    QHeaderView* header = lines_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(1, 45 * dpi / 96);
    header->resizeSection(3, 45 * dpi / 96);
    layout->addWidget(lines_, 2);

    auto* buttons = new QHBoxLayout;
    auto* calc = new QPushButton(tr("Calculate"), this);
    calc->setObjectName("CalcBtn");
    // Hidden and outside the layout, yet its click is connected below, so a click made from code
    // still calculates.
    calc->setVisible(false);
    reportBtn_ = new QPushButton(tr("Report..."), this);
    reportBtn_->setObjectName("ReportBtn");
    reportBtn_->setToolTip(tr("Print relationship report"));
    reportBtn_->setEnabled(false);
    auto* doneBtn = new QPushButton(tr("Done"), this);
    doneBtn->setObjectName("DoneBtn");
    buttons->addStretch(1);
    buttons->addWidget(reportBtn_);
    buttons->addWidget(doneBtn);
    layout->addLayout(buttons);

    connect(currentBrowse, &QPushButton::clicked, this, &TRelnCalcDlg::CurrentBrowseBtnClick);
    connect(possibleBrowse, &QPushButton::clicked, this, &TRelnCalcDlg::PossibleBrowseBtnClick);
    connect(exchange, &QToolButton::clicked, this, &TRelnCalcDlg::ExchangeSpeedButtonClick);
    connect(calc, &QPushButton::clicked, this, &TRelnCalcDlg::CalculateRelationship);
    // Both reject() and accept() end in done(), so either way of closing drops what belongs to
    // this showing.
    connect(doneBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The dispatcher arrives after construction and can be replaced, so it is read at the click.
    connect(reportBtn_, &QPushButton::clicked, this, [this] {
        if (reports_ != nullptr)
            reports_->DispatchReportCommand(reportBtn_);
    });
    // Has to follow setModel(), which creates the selection model; another setModel() would put a
    // new one in its place, without this connection.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TRelnCalcDlg::TreeSelectionChanged);
    connect(tree_, &QTreeView::doubleClicked, this, &TRelnCalcDlg::TreeDoubleClicked);
    doneBtn->setDefault(false);
    doneBtn->setFocus();
}

void TRelnCalcDlg::SetReference(const GenPerson* person)
{
    // The id is kept, not the pointer, so a record that leaves the store is noticed at the next
    // lookup. A null person clears the reference.
    referenceId_ = person != nullptr ? person->ID : 0;
    ShowReferenceName();
}

const GenPerson* TRelnCalcDlg::Reference() const
{
    return referenceId_ != 0 ? database_.Store().People.Find(referenceId_) : nullptr;
}

const GenPerson* TRelnCalcDlg::Relative() const
{
    return relativeId_ != 0 ? database_.Store().People.Find(relativeId_) : nullptr;
}

void TRelnCalcDlg::SetReportDispatcher(ReportDispatcher* dispatcher)
{
    // The generator registered below captures this window, so the old dispatcher has to forget it
    // before it is let go. Null detaches the window altogether.
    if (reports_ != nullptr)
        reports_->Generators().Unregister(RelationshipReportId);
    reports_ = dispatcher;
    if (dispatcher != nullptr) {
        // The report lives as long as the window; the button runs it.
        RegisterRelationshipReport(dispatcher->Generators(), [this] { return ReportInput(); });
        dispatcher->RegisterSender(reportBtn_);
    }
    // There is nothing to report through the new dispatcher until ShowLinesOfDescent() next finds
    // rows.
    reportBtn_->setEnabled(false);
}

void TRelnCalcDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ClearCalcResult();
    {
        WaitCursorGuard wait(database_.Services().Cursor());
        // Built afresh for each showing, so people added, renamed or removed in between are listed
        // as they now are.
        peopleModel_->SetPeople(BuildCalcPeople(database_.Store(), database_.Display()));
    }
    // The reference outlives a showing, so its record may have been deleted since; an id that no
    // longer leads to a person is dropped.
    if (Reference() == nullptr)
        referenceId_ = 0;
    ShowReferenceName();
}

void TRelnCalcDlg::done(int result)
{
    // The list, the tree and the relative are for one showing.
    ClearCalcResult();
    // Comes after ClearCalcResult(), because the table of lines holds the address of the list
    // emptied here.
    peopleModel_->Clear();
    relativeId_ = 0;
    QDialog::done(result);
}

void TRelnCalcDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(RelationshipHelpTopic, database_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRelnCalcDlg::ShowReferenceName()
{
    const GenPerson* reference = Reference();
    currentEdit_->setText(
        reference != nullptr
            ? ToQString(GetPersonName(&database_.Store().Names, reference->ID, database_.Display()))
            : QString());
    QPalette palette = currentEdit_->palette();
    palette.setColor(QPalette::Text,
                     reference != nullptr ? SexTextColour(reference->BirthSex) : Qt::black);
    currentEdit_->setPalette(palette);
}

void TRelnCalcDlg::CurrentBrowseBtnClick()
{
    const RecordId chosen = PickPerson ? PickPerson(RelationshipReferenceMode) : 0;
    // On a cancel, or an id the store does not hold, the old reference and its result stay as they
    // were.
    if (chosen == 0 || !database_.Store().People.Contains(chosen))
        return;
    referenceId_ = chosen;
    ShowReferenceName();
    ClearCalcResult();
    // The relative is kept, so a new reference gets its answer at once.
    if (Relative() != nullptr)
        CalculateRelationship();
}

void TRelnCalcDlg::PossibleBrowseBtnClick()
{
    const RecordId chosen = PickPerson ? PickPerson(RelativeMode) : 0;
    if (chosen == 0 || !database_.Store().People.Contains(chosen))
        return;
    relativeId_ = chosen;
    ClearCalcResult();
    // The tree's own handler is silenced during this call, which is why relativeId_ is set above
    // and the calculation is started below, just once.
    SelectPersonNode(chosen);
    if (Reference() != nullptr)
        CalculateRelationship();
}

void TRelnCalcDlg::ExchangeSpeedButtonClick()
{
    if (Reference() == nullptr || Relative() == nullptr)
        return;
    // Swapping the ids is enough, as Reference() and Relative() look the people up from them: 12
    // and 40 become 40 and 12.
    std::swap(referenceId_, relativeId_);
    ClearCalcResult();
    ShowReferenceName();
    // The tree marks the relative, so it moves to the person who was the reference until now.
    SelectPersonNode(relativeId_);
    CalculateRelationship();
}

void TRelnCalcDlg::SelectPersonNode(RecordId personId)
{
    // clear() and setCurrentIndex() both report a change of the current row. Without the flag
    // TreeSelectionChanged() would react to them and calculate before the caller is ready.
    selecting_ = true;
    tree_->selectionModel()->clear();
    // With all groups closed, scrolling to the person opens just the one that holds the row. A
    // person not in the list leaves the tree without a current row.
    tree_->collapseAll();
    const QModelIndex node = peopleModel_->IndexOfPerson(personId);
    if (node.isValid()) {
        tree_->setCurrentIndex(node);
        tree_->scrollTo(node);
        tree_->setFocus();
    }
    selecting_ = false;
}

void TRelnCalcDlg::TreeSelectionChanged()
{
    if (selecting_)
        return;
    // Done before the test for a group, so clicking a surname blanks the old answer as well.
    ClearCalcResult();
    const CalcPerson* entry = peopleModel_->EntryOf(tree_->currentIndex());
    if (entry == nullptr)
        return; // a group: the relative stays as it was
    relativeId_ = entry->Person->ID;
    if (Reference() != nullptr)
        CalculateRelationship();
}

void TRelnCalcDlg::TreeDoubleClicked()
{
    const CalcPerson* entry = peopleModel_->EntryOf(tree_->currentIndex());
    if (entry == nullptr)
        return;
    // Taken before accept(), which ends in done() and clears the list that entry points into. The
    // person belongs to the store and outlasts it.
    const GenPerson* person = entry->Person;
    accept();
    if (GoToRecord)
        GoToRecord({PersonRecord, person});
}

void TRelnCalcDlg::CalculateRelationship()
{
    // Comes before the checks, so when either person is missing the display is left empty and not
    // stale.
    ClearCalcResult();
    const GenPerson* reference = Reference();
    const GenPerson* relative = Relative();
    if (reference == nullptr || relative == nullptr)
        return;
    // The abort flag is shared beyond this dialog. It is reset here so that an earlier abort does
    // not discard this run, and again at the end so that an abort of this run does not reach the
    // next user of the flag.
    SetAnimationAborted(false);
    // Decided once, so that hiding the working window matches showing it. A count equal to the
    // threshold does not show it.
    const bool working = database_.Store().People.size() > RelationshipWorkingThreshold;
    if (working && ShowWorking)
        ShowWorking();
    NullProgress progress;
    // Qualified because the plain name would find this member function. The result is stored
    // before it is shown, as ShowLinesOfDescent() hands out addresses inside calculation_.
    calculation_ =
        kestrin::CalculateRelationship(database_.Store(), reference, relative, database_.Display(),
                                       progress, database_.Services());
    if (working && HideWorking)
        HideWorking();
    if (calculation_.Complete && !AnimationAborted()) {
        sentence_->ShowRtf(calculation_.SentenceRtf);
        sentence_->moveCursor(QTextCursor::Start);
        ShowLinesOfDescent();
    } else {
        // An unfinished or aborted result is dropped whole, so ReportInput() cannot pick up parts
        // of it.
        calculation_ = {};
    }
    SetAnimationAborted(false);
}

void TRelnCalcDlg::ClearCalcResult()
{
    sentence_->clear();
    // The table has to let go of the two lines before the next statement replaces the calculation
    // that owns them.
    linesModel_->SetLines(nullptr, nullptr, nullptr);
    calculation_ = {};
    reportBtn_->setEnabled(false);
}

void TRelnCalcDlg::ShowLinesOfDescent()
{
    lines_->clearSelection();
    linesModel_->SetLines(&calculation_.ReferenceLine, &calculation_.RelativeLine,
                          &peopleModel_->People());
    // A result without rows still shows its sentence, but there is then nothing for the report to
    // list.
    reportBtn_->setEnabled(calculation_.LineRows() > 0);
    if (reports_ != nullptr && reportBtn_->isEnabled())
        reports_->UpdateSenders();
}

// Called by the registered generator when the report asks for its data, so it gives the people and
// result of that moment, not those at registration.
RelationshipReportInput TRelnCalcDlg::ReportInput() const
{
    RelationshipReportInput input;
    input.Reference = Reference();
    input.Relative = Relative();
    // PersonA is null while no result is held; the sentence then stays empty. Otherwise it is
    // formatted anew in plain markup, because the one kept for the pane is RTF.
    if (calculation_.Relation.PersonA != nullptr)
        input.SentenceText = FormatRelationshipText(database_.Store(), calculation_.Relation,
                                                    MarkupPlain, database_.Display());
    input.ReferenceLine = calculation_.ReferenceLine;
    input.RelativeLine = calculation_.RelativeLine;
    // An address inside the tree's model: the dates behind it are there only until done() clears
    // the list or the next show rebuilds it.
    input.BirthDates = &peopleModel_->People().BirthDates;
    return input;
}

void TRelnCalcDlg::LoadCalcFormSettings()
{
    const IniFile file = OpenSettingsFile();
    const int dpi = logicalDpiY();
    const int minimumHeight = 493 * dpi / 96;
    // A stored height below the minimum is raised: at 96 dpi 400 becomes 493, and at 120 dpi the
    // minimum is 493 * 120 / 96 = 616. The width is held only by the limits set in
    // BuildControls(), which therefore has to run first.
    resize(file.ReadInteger(RelationshipSettingsSection, "Width", 445 * dpi / 96),
           std::max(file.ReadInteger(RelationshipSettingsSection, "Height", minimumHeight),
                    minimumHeight));
    LoadWindowPosition(*this, file, RelationshipSettingsSection);
}

void TRelnCalcDlg::SaveCalcFormSettings() const
{
    // Starts from the settings already on file, so this section is changed without dropping the
    // others.
    IniFile file = OpenSettingsFile();
    file.WriteInteger(RelationshipSettingsSection, "Height", height());
    file.WriteInteger(RelationshipSettingsSection, "Width", width());
    SaveWindowPosition(*this, file, RelationshipSettingsSection);
    UpdateSettingsFile(file); // failures at exit are ignored
}

} // namespace kestrin
