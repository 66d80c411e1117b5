/*
 * Runs the search window: the state of the form is gathered into search criteria, the engine fills
 * results_, and a table model that holds a reference to that vector shows it. Code that alters
 * results_ does so between the model's Begin and End. Picking a row turns it into a record key in
 * selected_, which outlives the closing of the window while the results do not. The list handlers
 * return at once while filling_ is set, so code that fills or resets lists raises it first. Menu
 * commands set up the form and then run the same search as the button.
 */
#include "maintenance/ui/find_dlg.h"
#include "maintenance/ui/kind_field_lists.h"

#include "maintenance/search_details.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "reports/framework/ui/report_dispatcher.h"
#include "reports/framework/ui/window_position.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "ui_find_dlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace kestrin {

namespace {

constexpr std::string_view FindSettingsSection = "FindForm";
constexpr int FindHelpTopic = 3013;
// Limits the text of the middle column; the pane below the list gets the details of the selected
// result separately.
constexpr int PreviewLength = 150;

std::span<const KindFields> SearchKinds()
{
    return KindFieldList(FieldList::Search);
}

// The index is not checked here: callers must pass 0 to SearchKindCount - 1, as FillAttributeList
// makes sure before it calls.
const KindFields& SearchKindFields(int kindIndex)
{
    return SearchKinds()[static_cast<size_t>(kindIndex)];
}

// The hourglass for the length of a command.
class BusyCursor
{
  public:
    // Qt keeps override cursors on a stack, so each set needs one restore. The destructor gives it
    // on any way out of the block, and copying is ruled out because a copy would restore a second
    // time.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

// ---- The results list ------------------------------------------------------

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must get 0, as Qt expects of flat models.
    return parent.isValid() ? 0 : static_cast<int>(results_.size());
}

int SearchResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    // The row is tested against the vector as it is now, which guards against an index that was
    // made before results_ shrank.
    if (!index.isValid() || index.row() >= static_cast<int>(results_.size()))
        return {};
    // Alignment is answered before the role test below, which turns away whatever is not display
    // text.
    if (role == Qt::TextAlignmentRole && index.column() == 2)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const GenSearch& result = results_[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return ToQString(result.Label);
    case 1:
        return ToQString(MakeTextPreview(result.Text, PreviewLength));
    default:
        return ToQString(result.Date.GetText());
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row numbers and other roles are left to the base class; the three captions belong to the
    // horizontal header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return tr("Item");
    case 1:
        return tr("Reference to result");
    default:
        return tr("Date");
    }
}

// ---- The window ------------------------------------------------------------

TFindDlg::TFindDlg(Database& database, FindDlgHooks hooks, QWidget* parent)
    : QDialog(parent), database_(database), hooks_(std::move(hooks)),
      ui_(std::make_unique<Ui::FindDlg>())
{
    ui_->setupUi(this);
    // An empty progress bar beside the search buttons looks like a field to
    // type into: it stays out of sight, its room kept, while nothing runs.
    QSizePolicy barPolicy = ui_->ProgressBar1->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    ui_->ProgressBar1->setSizePolicy(barPolicy);
    ui_->ProgressBar1->hide();
    Ui::FindDlg& f = *ui_;
    // The model keeps a reference to results_, not a copy, so a change to the vector is a change
    // to the model and has to be announced with Begin and End.
    model_ = new SearchResultsModel(results_, this);
    f.ResultsListView->setModel(model_);
    f.ResultsListView->verticalHeader()->hide();
    f.ResultsListView->horizontalHeader()->setSectionsClickable(true);
    f.ResultsListView->horizontalHeader()->setStretchLastSection(true);
    f.ResultsListView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    BuildMenus();

    connect(f.NewSearchButton, &QPushButton::clicked, this, &TFindDlg::NewSearchButtonClick);
    connect(f.RefineSearchButton, &QPushButton::clicked, this, &TFindDlg::RefineSearchButtonClick);
    connect(f.REButton, &QToolButton::clicked, this, &TFindDlg::REButtonClick);
    connect(f.DateEditButton, &QToolButton::clicked, this, &TFindDlg::DateEditButtonClick);
    connect(f.SearchTypeRegex, &QRadioButton::toggled, this, &TFindDlg::SearchTypeClick);
    connect(f.ObjectsCheckListBox, &QListWidget::currentRowChanged, this,
            &TFindDlg::ObjectsCheckListBoxClick);
    connect(f.ObjectsCheckListBox, &QListWidget::itemChanged, this,
            &TFindDlg::ObjectsCheckListBoxClickCheck);
    // A tick set by the user is written to the mask of the current kind at once. Ticks set by code
    // are passed over through filling_; otherwise a half-filled list would overwrite the stored
    // mask.
    connect(f.AttributesCheckListBox, &QListWidget::itemChanged, this, [this] {
        if (!filling_)
            StoreAttributeMask(currentKindIndex_);
    });
    connect(f.ResultsListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFindDlg::ResultsListViewColumnClick);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would be tied to the old one.
    connect(f.ResultsListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFindDlg::SelectionChanged);
    // A double click acts as OK, but not without a selected row, so the window does not close with
    // nothing chosen.
    connect(f.ResultsListView, &QTableView::doubleClicked, this, [this] {
        if (ui_->ResultsListView->selectionModel()->hasSelection())
            accept();
    });
    connect(f.OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Moving the splitter can shrink the list until the selected row is out of view, so it is
    // scrolled back.
    connect(f.Splitter1, &QSplitter::splitterMoved, this, [this] {
        const QModelIndex current = ui_->ResultsListView->currentIndex();
        if (current.isValid() && ui_->ResultsListView->selectionModel()->hasSelection())
            ui_->ResultsListView->scrollTo(current);
    });
    // The filter goes on the search text alone, because focus there decides whether the expression
    // builder is offered.
    f.WithComboBox->installEventFilter(this);
    if (hooks_.EnableAutotext) {
        hooks_.EnableAutotext(f.WithComboBox);
        hooks_.EnableAutotext(f.WithoutComboBox);
    }

    // The window is modal: removals come while it is hidden, and its
    // results would point at records that are gone.
    subscription_ = database_.Subscribe([this](const ChangeNotice& notice) {
        // Notices that remove nothing leave the list standing; one removal is enough to drop it,
        // whichever record it was.
        const bool removed = std::any_of(
            notice.Changes.begin(), notice.Changes.end(),
            [](const RecordChange& change) { return change.Change == ChangeKind::Removed; });
        if (notice.Everything || removed)
            DropResults();
        // The remembered key is judged apart from the list: results can be dropped while the
        // chosen record still exists and stays remembered for the next show.
        if (SearchRecordMayHaveGone(selected_, notice))
            selected_ = {};
    });
    LoadSettings();
    WindowMade(*this);
}

TFindDlg::~TFindDlg()
{
    // The main window's commands, and their dispatcher, may be gone already.
    if (reports_ != nullptr)
        reports_->Generators().Unregister(SearchResultsReportId);
    // Sizes and column widths are read from the live widgets, so this has to run here, while ui_
    // still exists.
    SaveSettings();
}

// Builds the menu bar and the popup of expression fragments in code. Both go through the add
// helper, which gives the action its object name and ties its trigger to a handler.
void TFindDlg::BuildMenus()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("ActionsMainMenu");
    layout()->setMenuBar(menuBar_);
    QMenu* actions = menuBar_->addMenu(tr("&Actions"));
    actions->setObjectName("Actions1");
    auto add = [&](QMenu* menu, const char* name, const QString& caption,
                   std::function<void()> handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, std::move(handler));
        return action;
    };
    // The position in this array and in the captions is the kind index handed to FindAllClick,
    // which uses it as bit number and as mask index. The order must therefore match that of the
    // kinds in the object list.
    const char* findAll[SearchKindCount] = {"Findallnames1",       "Findallfacts1",
                                            "Findallnotes1",       "Findallsources1",
                                            "Findallattachments1", "Findallrepositories1"};
    const QString captions[SearchKindCount] = {
        tr("Find all names"),   tr("Find all facts"),       tr("Find all notes"),
        tr("Find all sources"), tr("Find all attachments"), tr("Find all repositories")};
    for (int k = 0; k < SearchKindCount; ++k)
        add(actions, findAll[k], captions[k], [this, k] { FindAllClick(k); });
    add(actions, "Findeverything1", tr("Find everything"), [this] { FindEverythingClick(); });
    actions->addSeparator();
    add(actions, "Resettodefaults1", tr("Reset to defaults"), [this] { ResetToDefaultsClick(); });
    actions->addSeparator();
    // The handler reads reportAction_ when it is triggered, not when it is built, so it is no
    // matter that the member is assigned after the lambda is made.
    reportAction_ = add(actions, "Reportresults1", tr("Report results"), [this] {
        if (reports_ != nullptr)
            reports_->DispatchReportCommand(reportAction_);
    });
    reportAction_->setEnabled(false);

    rePopup_ = new QMenu(this);
    rePopup_->setObjectName("REPopupMenu");
    // The fragments are inserted as they stand; "\\d" in the source puts the two characters \d
    // into the field. The AND template is a lookahead, which tests without consuming text, so
    // several can follow one another: (?=.*mill)(?=.*1850) matches a text that holds both, in
    // either order.
    const struct
    {
        const char* Name;
        QString Caption;
        const char* Fragment;
    } builder[] = {
        {"Anysinglecharacter1", tr("Any single character"), "."},
        {"Anysingledigit1", tr("Any single digit"), "\\d"},
        {"Singlewhitespacecharacter1", tr("Any whitespace character"), "\\s"},
        {"AnycharacterEXCEPTwhitespace1", tr("Any NON-whitespace character"), "\\S"},
        {"N0ormoreoccurrences1", tr("0 or more occurrences"), "*"},
        {"N0or1occurrence1", tr("0 or 1 occurrence"), "?"},
        {"N1ormoreoccurrences1", tr("1 or more occurrences"), "+"},
        {"ORoperator1", tr("OR operator"), "|"},
        {"ANDtemplate1", tr("AND template (replace '###')"), "(?=.*###)"},
    };
    for (const auto& item : builder) {
        const QString fragment = QString::fromLatin1(item.Fragment);
        add(rePopup_, item.Name, item.Caption, [this, fragment] { InsertRegexText(fragment); });
    }
}

// Swaps the dispatcher. The report is first taken out of the old one, since its registered
// callback captures this window. Passing null just disables the command.
void TFindDlg::SetReportDispatcher(ReportDispatcher* dispatcher)
{
    if (reports_ != nullptr)
        reports_->Generators().Unregister(SearchResultsReportId);
    reports_ = dispatcher;
    reportAction_->setEnabled(dispatcher != nullptr);
    if (dispatcher == nullptr)
        return;
    // The report lives as long as the window; the action runs it.
    RegisterSearchResultsReport(dispatcher->Generators(), [this] { return ReportInput(); });
    dispatcher->RegisterSender(reportAction_);
}

// Looks the record up anew from its key at each call, so the answer follows the store and not a
// reference taken when the row was selected.
RecordRef TFindDlg::SelectedRecord() const
{
    return FindSearchRecord(database_.Store(), selected_);
}

// Reads the search text, type and case from the widgets, but the field masks and the date limit
// from members, because the field list shows one kind at a time and the date display may be
// shortened.
SearchCriteria TFindDlg::Criteria() const
{
    SearchCriteria criteria;
    // Row i of the object list is bit i: with rows 0 and 2 ticked, Kinds becomes 1 | 4 = 5. With
    // nothing ticked it stays 0.
    criteria.Kinds = 0;
    for (int i = 0; i < ui_->ObjectsCheckListBox->count() && i < SearchKindCount; ++i) {
        if (ui_->ObjectsCheckListBox->item(i)->checkState() == Qt::Checked)
            criteria.Kinds |= 1u << i;
    }
    criteria.Masks = masks_;
    criteria.RegularExpression = ui_->SearchTypeRegex->isChecked();
    criteria.MatchCase = ui_->SearchCaseMatch->isChecked();
    criteria.WithText = ui_->WithComboBox->currentText().toStdString();
    criteria.WithoutText = ui_->WithoutComboBox->currentText().toStdString();
    criteria.DateLimit = dateLimit_;
    return criteria;
}

// Hands out a pointer to results_, not a copy, so the input must be used while the window lives
// and before the next search or close changes the list.
SearchReportInput TFindDlg::ReportInput() const
{
    return {Criteria(), dateLimitText_, &results_};
}

// ---- Showing and closing ----------------------------------------------------

void TFindDlg::showEvent(QShowEvent* event)
{
    // Closing emptied the results, so each show searches again with the criteria still in the
    // form, or with the defaults after a change of language.
    QDialog::showEvent(event);
    if (LanguageChanged)
        FirstShowInitialisation();
    if (!ui_->SearchTypeRegex->isChecked())
        ui_->REButton->setEnabled(false);
    // The search clears selected_, so the key is put aside and restored before the row is looked
    // for.
    const SearchRecordKey remembered = selected_;
    NewSearchButtonClick();
    selected_ = remembered;
    SelectRemembered();
}

// Puts the criteria back to their defaults and fills the kind list again, so that its captions
// come in the present language. Clearing LanguageChanged at the end keeps later shows from
// discarding the user's criteria.
void TFindDlg::FirstShowInitialisation()
{
    Ui::FindDlg& f = *ui_;
    dateLimit_ = GenDate{};
    ShowDateLimit();
    {
        Filling filling(filling_);
        FillKindList(*f.ObjectsCheckListBox, SearchKinds());
    }
    currentKindIndex_ = 0;
    CheckObjectsFromMask(1);
    FillAttributeList(0, true);
    // The masks must be reset before ShowAttributeMask, which ticks the freshly filled list from
    // them.
    masks_ = DefaultSearchMasks;
    ShowAttributeMask(0);
    SelectKindItem(0);
    SetSearchType(false);
    SetSearchCase(false);
    f.MatchCountLabel->setText(ToQString(FoundCountText(0)));
    LanguageChanged = false;
}

// OK and Cancel both end here. The results go, but selected_ stays, so the caller can still ask
// for SelectedRecord after the window has closed.
void TFindDlg::done(int result)
{
    {
        Filling filling(filling_);
        model_->Begin();
        results_.clear();
        model_->End();
    }
    ui_->ContextRichEdit->clear();
    QDialog::done(result);
}

void TFindDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(FindHelpTopic, database_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFindDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The date text is cut to the width of its field, so a new size needs a new cut.
    ShowDateLimit();
}

bool TFindDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The builder serves the search text: it is offered while that has the
    // focus (a menu popping up takes none from it).
    if (watched == ui_->WithComboBox && ui_->SearchTypeRegex->isChecked()) {
        if (event->type() == QEvent::FocusIn)
            ui_->REButton->setEnabled(true);
        else if (event->type() == QEvent::FocusOut &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            ui_->REButton->setEnabled(false);
    }
    // The focus events are watched, not consumed: the combo box still has to receive them.
    return QDialog::eventFilter(watched, event);
}

// ---- Kinds and fields -------------------------------------------------------

void TFindDlg::FillAttributeList(int kindIndex, bool enabled)
{
    // Clearing and filling would otherwise report item changes, and the handler would store the
    // state of a half-built list as the user's choice.
    Filling filling(filling_);
    QListWidget* list = ui_->AttributesCheckListBox;
    list->clear();
    if (kindIndex >= 0 && kindIndex < SearchKindCount) {
        FillFieldList(*list, SearchKindFields(kindIndex));
    }
    list->setEnabled(enabled);
}

void TFindDlg::ShowAttributeMask(int kindIndex)
{
    // An index outside the kinds is ignored, since it would reach past the end of masks_.
    if (kindIndex < 0 || kindIndex >= SearchKindCount)
        return;
    Filling filling(filling_);
    CheckListFromMask(*ui_->AttributesCheckListBox, masks_[static_cast<size_t>(kindIndex)], 1);
}

void TFindDlg::StoreAttributeMask(int kindIndex)
{
    if (kindIndex < 0 || kindIndex >= SearchKindCount)
        return;
    // The old mask is passed in along with the list, and the last argument must stay the same as
    // in ShowAttributeMask, or the ticks would be read back as other bits than they were set from.
    uint32_t& mask = masks_[static_cast<size_t>(kindIndex)];
    mask = MaskFromCheckList(*ui_->AttributesCheckListBox, mask, 1);
}

void TFindDlg::CheckObjectsFromMask(uint32_t mask)
{
    Filling filling(filling_);
    CheckListFromMask(*ui_->ObjectsCheckListBox, mask, 0);
}

// Moves the current row without running ObjectsCheckListBoxClick; callers set currentKindIndex_
// and the field list themselves.
void TFindDlg::SelectKindItem(int kindIndex)
{
    Filling filling(filling_);
    const QSignalBlocker block(ui_->ObjectsCheckListBox);
    ui_->ObjectsCheckListBox->setCurrentRow(kindIndex);
}

void TFindDlg::ObjectsCheckListBoxClick()
{
    if (filling_)
        return;
    const int row = ui_->ObjectsCheckListBox->currentRow();
    if (row < 0)
        return;
    // Has to follow the row, because later ticks in the field list are stored under this index.
    currentKindIndex_ = row;
    FillAttributeList(row, ui_->ObjectsCheckListBox->item(row)->checkState() == Qt::Checked);
    ShowAttributeMask(row);
}

// Ticking a kind need not make it the current row, so the field list is enabled by the state of
// the current row, not of the item that changed.
void TFindDlg::ObjectsCheckListBoxClickCheck()
{
    if (filling_)
        return;
    QListWidgetItem* current = ui_->ObjectsCheckListBox->currentItem();
    ui_->AttributesCheckListBox->setEnabled(current != nullptr &&
                                            current->checkState() == Qt::Checked);
}

// ---- Type, case, date limit and builder -------------------------------------

void TFindDlg::SearchTypeClick()
{
    Ui::FindDlg& f = *ui_;
    // Just this radio button is connected: its toggled signal comes both when it is switched on
    // and when the other one switches it off.
    const bool regex = f.SearchTypeRegex->isChecked();
    f.WithLabel->setText(ToQString(GetMsgStr(regex ? "MSG_FIND_MATCH" : "MSG_FIND_CONTAIN")));
    f.WithComboBox->setToolTip(
        ToQString(GetMsgStr(regex ? "MSG_FIND_REGEX_HINT" : "MSG_FIND_CONTAIN_HINT")));
    f.WithoutComboBox->setEnabled(!regex);
    f.WithoutLabel->setEnabled(!regex);
    // Plain text switches the builder off at once. An expression does not switch it on here; that
    // happens when the search text gets the focus, or in the find commands.
    if (!regex)
        f.REButton->setEnabled(false);
}

void TFindDlg::SetSearchType(bool regex)
{
    {
        // The signal is blocked and the handler called by hand, so labels and hints are set
        // exactly once, even when the button was in that state already and would have sent
        // nothing.
        const QSignalBlocker block(ui_->SearchTypeRegex);
        (regex ? ui_->SearchTypeRegex : ui_->SearchTypePlain)->setChecked(true);
    }
    SearchTypeClick();
}

void TFindDlg::SetSearchCase(bool matchCase)
{
    (matchCase ? ui_->SearchCaseMatch : ui_->SearchCaseIgnore)->setChecked(true);
}

void TFindDlg::DateEditButtonClick()
{
    if (!hooks_.EditDateLimit)
        return;
    // An empty answer means the edit was cancelled, and the present limit stays.
    if (const std::optional<GenDate> edited = hooks_.EditDateLimit(this, dateLimit_))
        ApplyDateLimit(*edited);
}

void TFindDlg::ApplyDateLimit(const GenDate& limit)
{
    dateLimit_ = limit;
    ShowDateLimit();
}

void TFindDlg::ShowDateLimit()
{
    // The full text is kept for the tooltip and the report; only the field shows the shortened
    // form.
    dateLimitText_ = DateLimitDisplayText(dateLimit_);
    if (dateLimitText_.empty())
        dateLimitText_ = GetMsgStr("MSG_IGNORE_DATES");
    QLineEdit* display = ui_->DateDisplay;
    display->setText(display->fontMetrics().elidedText(ToQString(dateLimitText_), Qt::ElideRight,
                                                       std::max(0, display->width() - 8)));
    display->setToolTip(ToQString(dateLimitText_));
}

void TFindDlg::REButtonClick()
{
    QToolButton* button = ui_->REButton;
    rePopup_->popup(button->mapToGlobal(QPoint(button->width(), button->height())));
}

void TFindDlg::InsertRegexText(const QString& text)
{
    QLineEdit* edit = ui_->WithComboBox->lineEdit();
    // The caret is read first because setText moves it to the end. With "ab", the caret at 1 and
    // the fragment \d, the text becomes "a\db" and the caret goes to 1 + 2 = 3, behind the
    // fragment.
    const int at = edit->cursorPosition();
    QString whole = edit->text();
    whole.insert(at, text);
    edit->setText(whole);
    ui_->WithComboBox->setFocus();
    edit->setCursorPosition(at + static_cast<int>(text.size()));
}

// ---- Searching --------------------------------------------------------------

void TFindDlg::RememberText(QWidget* widget)
{
    // Newest first, for as long as the program runs.
    auto* combo = static_cast<QComboBox*>(widget);
    // Copied before the list is touched, since removing the current item can change the text in
    // the field.
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    const QSignalBlocker block(combo);
    // Case counts, so "Mill" and "mill" are two entries. An exact repeat is moved to the top:
    // entering "a" with the list b, a gives a, b.
    const int old = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (old >= 0)
        combo->removeItem(old);
    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
}

void TFindDlg::ShowOutcome(const SearchOutcome& outcome)
{
    if (outcome.Status != SearchStatus::Done)
        database_.Services().Messages().ShowMessageBox(SearchOutcomeMessage(outcome), MkError);
}

void TFindDlg::ShowCount()
{
    ui_->MatchCountLabel->setText(ToQString(FoundCountText(results_.size())));
}

// Replaces the results with those of a fresh search over the store and forgets the selection, as
// its row numbers no longer apply.
void TFindDlg::NewSearchButtonClick()
{
    RememberText(ui_->WithComboBox);
    RememberText(ui_->WithoutComboBox);
    SearchOutcome outcome;
    {
        // The block ends before the outcome is shown: the hourglass is then gone and the model
        // reset finished, so a message box finds a normal cursor and a list that may be repainted.
        BusyCursor busy;
        Filling filling(filling_);
        model_->Begin();
        outcome = RunNewSearch(database_.Store(), Criteria(), database_.Display(), results_);
        model_->End();
    }
    selected_ = {};
    ui_->ContextRichEdit->clear();
    ShowCount();
    ShowOutcome(outcome);
}

// Differs from a new search in that results_ is not replaced from scratch but handed over as the
// material to work on, with the criteria now in the form.
void TFindDlg::RefineSearchButtonClick()
{
    RememberText(ui_->WithComboBox);
    RememberText(ui_->WithoutComboBox);
    SearchOutcome outcome;
    {
        BusyCursor busy;
        Filling filling(filling_);
        model_->Begin();
        outcome = RefineSearch(database_.Store(), Criteria(), results_);
        model_->End();
    }
    selected_ = {};
    ui_->ContextRichEdit->clear();
    ShowCount();
    ShowOutcome(outcome);
}

void TFindDlg::FindAllClick(int kindIndex)
{
    currentKindIndex_ = kindIndex;
    CheckObjectsFromMask(1u << kindIndex);
    FillAttributeList(kindIndex, true);
    // Set between filling the list and ticking it, so that the ticks show the full mask. The masks
    // of the other kinds keep the user's choice.
    masks_[static_cast<size_t>(kindIndex)] = FullSearchMasks[static_cast<size_t>(kindIndex)];
    ShowAttributeMask(kindIndex);
    SelectKindItem(kindIndex);
    SetSearchCase(false);
    // Makes the ".*" below an expression that matches any text; as plain text it would stand for
    // the two characters themselves.
    SetSearchType(true);
    ui_->WithComboBox->setEditText(QStringLiteral(".*"));
    ui_->REButton->setEnabled(true);
    NewSearchButtonClick();
}

void TFindDlg::FindEverythingClick()
{
    // One bit per kind: with six kinds, (1 << 6) - 1 = 63, bits 0 to 5.
    CheckObjectsFromMask((1u << SearchKindCount) - 1);
    masks_ = FullSearchMasks;
    const int row = ui_->ObjectsCheckListBox->currentRow();
    if (row >= 0) {
        currentKindIndex_ = row;
        ShowAttributeMask(row);
        // The kinds were ticked under filling_, so the handler that would have enabled the field
        // list did nothing.
        ui_->AttributesCheckListBox->setEnabled(true);
    }
    ui_->WithComboBox->setEditText(QStringLiteral(".*"));
    SetSearchCase(false);
    SetSearchType(true);
    ui_->REButton->setEnabled(true);
    // Lets the changed criteria appear on screen before the search keeps the window busy.
    QApplication::processEvents();
    NewSearchButtonClick();
}

void TFindDlg::ResetToDefaultsClick()
{
    currentKindIndex_ = 0;
    CheckObjectsFromMask(1);
    FillAttributeList(0, true);
    // As in the first show, the masks come before the ticks that are drawn from them.
    masks_ = DefaultSearchMasks;
    ShowAttributeMask(0);
    SelectKindItem(0);
    SetSearchCase(false);
    SetSearchType(false);
    ui_->WithComboBox->setEditText(QString());
    ui_->REButton->setEnabled(false);
}

// ---- The results list ------------------------------------------------------

void TFindDlg::ResultsListViewColumnClick(int column)
{
    // Another column starts ascending, the same one turns round. Clicks on 2, 2, 2, 0 sort
    // ascending, descending, ascending, ascending; the initial -1 makes the first click ascending
    // on any column.
    sortAscending_ = column != lastSortColumn_ || !sortAscending_;
    lastSortColumn_ = column;
    {
        BusyCursor busy;
        Filling filling(filling_);
        model_->Begin();
        SortSearchResults(results_, column, sortAscending_);
        model_->End();
    }
    // The rows have moved, so a kept row number would point at a different result.
    ui_->ResultsListView->clearSelection();
    selected_ = {};
    ui_->ContextRichEdit->clear();
}

void TFindDlg::SelectionChanged()
{
    if (filling_)
        return;
    const QModelIndexList rows = ui_->ResultsListView->selectionModel()->selectedRows();
    // No selection, or a row beyond the end of the list, empties the pane and the remembered key
    // together, so the two do not disagree.
    if (rows.isEmpty() || rows.front().row() >= static_cast<int>(results_.size())) {
        ui_->ContextRichEdit->clear();
        selected_ = {};
        return;
    }
    const GenSearch& result = results_[static_cast<size_t>(rows.front().row())];
    // The key is what is kept; the reference in the result is dropped with the list.
    selected_ = KeyOfSearchRecord(database_.Store(), result.Record, result.Kind);
    ui_->ContextRichEdit->ShowRtf(SearchResultDetails(database_.Store(), result.Record, result.Kind,
                                                      SearchDetailsUse::Pane, database_.Display()));
}

// Selects the first result with the remembered record again. Selecting it runs SelectionChanged,
// which sets selected_ and fills the pane; if the record is gone or not among the results,
// selected_ stays empty.
void TFindDlg::SelectRemembered()
{
    const RecordRef record = FindSearchRecord(database_.Store(), selected_);
    selected_ = {};
    if (!record)
        return;
    for (size_t i = 0; i < results_.size(); ++i) {
        if (results_[i].Record != record)
            continue;
        const QModelIndex index = model_->index(static_cast<int>(i), 0);
        ui_->ResultsListView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
        ui_->ResultsListView->setCurrentIndex(index);
        ui_->ResultsListView->scrollTo(index);
        return;
    }
}

void TFindDlg::ClearResults()
{
    Filling filling(filling_);
    model_->Begin();
    results_.clear();
    model_->End();
}

// Called when records were removed. It leaves selected_ alone, since the subscriber decides about
// that on its own.
void TFindDlg::DropResults()
{
    if (results_.empty())
        return;
    ClearResults();
    ui_->ContextRichEdit->clear();
    ShowCount();
}

// ---- Settings ---------------------------------------------------------------

void TFindDlg::LoadSettings()
{
    const IniFile file = OpenSettingsFile();
    const int dpi = logicalDpiY();
    // The designed size is too small for the criteria and a few rows of
    // results in most fonts: the window opens at least as large as its
    // layout asks.
    const QSize needed = sizeHint();
    // The design sizes are for 96 dpi: at 120 dpi they give 480 * 120 / 96 = 600 and 455 * 120 /
    // 96 = 568. Multiplying before dividing avoids losing the fraction of 120 / 96. A stored size
    // takes precedence over both this and the layout's wish.
    resize(
        file.ReadInteger(FindSettingsSection, "Width", std::max(480 * dpi / 96, needed.width())),
        file.ReadInteger(FindSettingsSection, "Height", std::max(455 * dpi / 96, needed.height())));
    LoadWindowPosition(*this, file, FindSettingsSection);
    const int widths[3] = {110, 215, 95};
    for (int c = 0; c < 3; ++c)
        ui_->ResultsListView->setColumnWidth(
            c, file.ReadInteger(FindSettingsSection, "ResColW" + std::to_string(c), widths[c]));
    // The reference takes the room the item and the date leave.
    ShareListWidth(*ui_->ResultsListView, {1});
}

void TFindDlg::SaveSettings() const
{
    IniFile file = OpenSettingsFile();
    file.WriteInteger(FindSettingsSection, "Height", height());
    file.WriteInteger(FindSettingsSection, "Width", width());
    SaveWindowPosition(*this, file, FindSettingsSection);
    // The key names, ResColW0 to ResColW2, must match those LoadSettings reads.
    for (int c = 0; c < 3; ++c)
        file.WriteInteger(FindSettingsSection, "ResColW" + std::to_string(c),
                          ui_->ResultsListView->columnWidth(c));
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

} // namespace kestrin
