/*
 * Lists the place texts of the facts with their use counts, and lets the user filter, choose or
 * edit one and see its references. BuildPlaceList fills places from the store, ApplyFilter fills
 * shown with indexes into places, and the list model reads its cells through both. The selected
 * pointer aims into places as well, so the three are cleared or rebuilt together and the model is
 * reset after each change. The data lives only while the window is visible: showEvent builds it
 * and hideEvent drops it. The references window is a child dialog that follows the selection while
 * it is open.
 */
#include "pickers/ui/pick_list_of_places_dlg.h"

#include "model/command_result.h"
#include "model/database.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/window_made.h"
#include "pickers/ui/evidence_dlg.h"
#include "pickers/ui/picker_placement.h"
#include "pickers/ui/replace_place_dlg.h"
#include "text/text_tables.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kestrin {

namespace {

// Reading and writing the settings both go through this one layout, so the section and key names
// cannot drift apart.
const ListFormLayout& PlaceFormLayout()
{
    static const ListFormLayout layout{"PickPlaceForm",          327,      535, 535,
                                       {"PlcColW0", "PlcColW1"}, {440, 50}};
    return layout;
}

QPushButton* MakePlaceButton(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter
    // press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TPickListOfPlacesDlg::TPickListOfPlacesDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database)
{
    setObjectName("PickListOfPlacesDlg");
    setWindowTitle(tr("List of Places"));
    auto* layout = new QVBoxLayout(this);
    auto* filterRow = new QHBoxLayout;
    filterCombo = new QComboBox(this);
    filterCombo->setObjectName("PlaceFilterComboBox");
    filterCombo->addItems({tr("Show all places"), tr("Place matches...")});
    filterEdit = new QLineEdit(this);
    filterEdit->setObjectName("PlaceFilterEdit");
    auto* apply = MakePlaceButton(this, tr("&Apply Filter"), "ApplyFilterButton");
    filterRow->addWidget(filterCombo);
    filterRow->addWidget(filterEdit, 1);
    filterRow->addWidget(apply);
    layout->addLayout(filterRow);

    list = new QTableView(this);
    list->setObjectName("PlaceListView");
    layout->addWidget(list, 1);

    auto* middle = new QHBoxLayout;
    referencesButton = MakePlaceButton(this, tr("References..."), "ReferencesButton");
    referencesButton->setToolTip(tr("Show where the selected place is used"));
    countLabel = new QLabel(this);
    countLabel->setObjectName("CountLabel");
    countLabel->setStyleSheet("color: grey");
    editButton = MakePlaceButton(this, tr("&Edit"), "EditSpeedButton");
    editButton->setToolTip(tr("Edit selected place"));
    middle->addWidget(referencesButton);
    middle->addWidget(countLabel);
    middle->addStretch(1);
    middle->addWidget(editButton);
    layout->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    useBtn = MakePlaceButton(this, tr("Use"), "UseBtn");
    cancelBtn = MakePlaceButton(this, tr("Cancel"), "CancelBtn");
    bottom->addStretch(1);
    bottom->addWidget(useBtn);
    bottom->addWidget(cancelBtn);
    layout->addLayout(bottom);

    // The dialog is itself the row source of its model, so Cell, Caption and RowCount below answer
    // for the list.
    model = std::make_unique<PickerListModel>(static_cast<const PickerRowSource&>(*this));
    list->setModel(model.get());
    SetupPickerList(*list);
    ShareListWidth(*list, {0});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->horizontalHeader()->setSectionsClickable(false);
    // The selection model comes into being with setModel, so this connection has to stay after it.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPickListOfPlacesDlg::SelectionChanged);
    // The constructor's parameter hides the member of the same name and the lambda captures only
    // this, hence this->database.
    connect(list, &QTableView::doubleClicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { EditSpeedButtonClick(); }); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so the reset
    // in showEvent does not run the filter a second time.
    connect(filterCombo, &QComboBox::activated, this,
            &TPickListOfPlacesDlg::PlaceFilterComboBoxSelect);
    connect(apply, &QPushButton::clicked, this, &TPickListOfPlacesDlg::ApplyFilterButtonClick);
    connect(editButton, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { EditSpeedButtonClick(); }); });
    connect(referencesButton, &QPushButton::clicked, this,
            &TPickListOfPlacesDlg::ReferencesButtonClick);
    connect(useBtn, &QPushButton::clicked, this, &TPickListOfPlacesDlg::UseBtnClick);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // findChildren goes through all levels, so every widget made so far gets the key filter. The
    // loop stands before the evidence dialog is made, which keeps that dialog's widgets out of it.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->installEventFilter(this);

    evidence = std::make_unique<TEvidenceDlg>(database, this);
    // The hook is looked up when a jump happens, not now, so a GoToRecord assigned after
    // construction is still found. Without one the answer is false.
    evidence->GoToRecord = [this](const RecordRef& record) {
        return GoToRecord ? GoToRecord(record) : false;
    };

    const PlacementContext context = PlacementFor(this);
    // The sizes are given for 96 pixels per inch and scaled up: at 144 the minimum becomes 802 by
    // 300.
    setMinimumSize(535 * context.PixelsPerInch / 96, 200 * context.PixelsPerInch / 96);
    const IniFile file = OpenSettingsFile();
    ApplyListPlacement(*this, list, ReadListFormSettings(file, PlaceFormLayout(), context));
    WindowMade(*this);
}

TPickListOfPlacesDlg::~TPickListOfPlacesDlg()
{
    PickerSettings settings;
    KeepListPlacement(*this, list, 2, settings);
    IniFile file = OpenSettingsFile();
    WriteListFormSettings(file, PlaceFormLayout(), settings);
    UpdateSettingsFile(file); // a settings file that cannot be written is left as it is
}

// A list row is a position in shown, which holds the position in places. With shown {2, 5}, row 1
// is places[5]. The second column is the length of the place's chain of facts.
std::string TPickListOfPlacesDlg::Cell(size_t row, int column) const
{
    const PlaceRow& place = places[shown[row]];
    return column == 0 ? place.Text : std::to_string(place.Chain.size());
}

QString TPickListOfPlacesDlg::Caption(int column) const
{
    return column == 0 ? tr("Place name") : tr("# Used");
}

// exec returns only when the window has closed, so the lines after it put the buttons back for the
// next use as a picker. ListOnly is not reset here but in hideEvent.
void TPickListOfPlacesDlg::ShowAsList()
{
    useBtn->hide();
    cancelBtn->setText(QString::fromStdString(GetGeneralStr("STR_DONE")));
    ListOnly = true;
    exec();
    useBtn->show();
    cancelBtn->setText(QString::fromStdString(GetGeneralStr("STR_CANCEL")));
}

// The selection, shown and the model are emptied before places is replaced; otherwise the view
// could ask for rows through indexes that no longer fit, and selected would dangle. Returns what
// ApplyFilter returns.
bool TPickListOfPlacesDlg::BuildPlaceList()
{
    list->clearSelection();
    selected = nullptr;
    shown.clear();
    model->Reset();
    {
        WaitCursorGuard wait(database.Services().Cursor());
        places = kestrin::BuildPlaceList(database.Store(), nullptr);
    }
    return ApplyFilter();
}

bool TPickListOfPlacesDlg::ApplyFilter()
{
    WaitCursorGuard wait(database.Services().Cursor());
    // Clearing the selection can run SelectionChanged, which reads shown, so it is done while
    // shown still matches the list.
    list->clearSelection();
    selected = nullptr;
    const int mode = filterCombo->currentIndex() == PlaceMatches ? PlaceMatches : AllPlaces;
    const bool compiled = CompilePlaceFilter(filter, mode, filterEdit->text().toStdString());
    PlaceFilter all;
    shown = FilterPlaceRows(places, compiled ? filter : all);
    model->Reset();
    countLabel->setText(QString::fromStdString(PlaceCountLabel(shown.size())));
    // Set directly because clearing an already empty selection sends no signal, and a model reset
    // does not report a selection change either.
    editButton->setEnabled(false);
    referencesButton->setEnabled(false);
    cancelBtn->setFocus();
    return compiled;
}

void TPickListOfPlacesDlg::UpdateFilterHint()
{
    const char* keys[] = {"MSG_PLACEALL", "MSG_PLACEREGEX"};
    // An index outside the two keys, such as the -1 of a combo box with no current item, falls
    // back to the default hint.
    const int index = filterCombo->currentIndex();
    filterCombo->setToolTip(
        QString::fromStdString(GetMsgStr(index >= 0 && index < 2 ? keys[index] : "MSG_PLACEDEF")));
}

void TPickListOfPlacesDlg::PlaceFilterComboBoxSelect(int)
{
    UpdateFilterHint();
    ApplyFilterButtonClick();
}

void TPickListOfPlacesDlg::ApplyFilterButtonClick()
{
    if (!ApplyFilter() && filter.Mode == PlaceMatches)
        database.Services().Messages().ShowMessageBox(PlaceFilterErrorText(filter), MkError);
}

void TPickListOfPlacesDlg::SelectionChanged()
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    // With nothing selected the row becomes shown.size(), which fails the next test and gives
    // null: with 3 rows shown, 3 < 3 is false.
    const size_t row = rows.isEmpty() ? shown.size() : static_cast<size_t>(rows.front().row());
    selected = row < shown.size() ? &places[shown[row]] : nullptr;
    editButton->setEnabled(selected != nullptr);
    referencesButton->setEnabled(selected != nullptr);
    if (selected != nullptr && evidence->isVisible())
        RefreshEvidence();
}

void TPickListOfPlacesDlg::RefreshEvidence()
{
    evidence->EvidenceKind = PlaceEvidence;
    evidence->EvidenceId = 0;
    evidence->PlaceFacts = selected != nullptr ? selected->Chain : std::vector<const GenFact*>{};
    evidence->Refresh();
}

// An open references window is only refreshed for the selected place. Otherwise it is set up and
// shown, and JumpOwner is this dialog only in list mode; in pick mode it stays null.
void TPickListOfPlacesDlg::ReferencesButtonClick()
{
    if (selected != nullptr && evidence->isVisible()) {
        RefreshEvidence();
        return;
    }
    evidence->EvidenceKind = PlaceEvidence;
    evidence->EvidenceId = 0;
    evidence->PlaceFacts = selected != nullptr ? selected->Chain : std::vector<const GenFact*>{};
    evidence->JumpOwner = ListOnly ? this : nullptr;
    evidence->show();
}

// The text is copied before accept, because closing hides the window and hideEvent then empties
// places. With no selection ChosenPlace is empty, just as after Cancel.
void TPickListOfPlacesDlg::UseBtnClick()
{
    ChosenPlace = selected != nullptr ? selected->Text : std::string();
    accept();
}

// EditChain points into the selected row of places, so the list may be rebuilt only after the
// replace dialog has returned. The references window is closed first, as its facts were taken from
// the old rows. After the rebuild no place is selected.
void TPickListOfPlacesDlg::EditSpeedButtonClick()
{
    if (selected == nullptr)
        return;
    TReplacePlaceDlg replace(database, this);
    replace.ReplaceMode = TReplacePlaceDlg::EditMode;
    replace.EditChain = &selected->Chain;
    if (replace.exec() != QDialog::Accepted)
        return;
    evidence->close();
    BuildPlaceList();
}

// LanguageChanged starts out true, so the first show also sets the combo box and its hint. The
// filter text is kept between shows, and a kept pattern that does not compile gives a beep here
// instead of the message box of ApplyFilterButtonClick.
void TPickListOfPlacesDlg::showEvent(QShowEvent* event)
{
    if (LanguageChanged) {
        filterCombo->setCurrentIndex(AllPlaces);
        UpdateFilterHint();
        LanguageChanged = false;
    }
    evidence->JumpOwner = nullptr;
    ChosenPlace.clear();
    if (!BuildPlaceList() && filter.Mode == PlaceMatches)
        QApplication::beep();
    QDialog::showEvent(event);
}

// Drops the rows and resets the model in the same call, so the list is empty until the next
// showEvent. ListOnly falls back to false, which makes picking the default mode.
void TPickListOfPlacesDlg::hideEvent(QHideEvent* event)
{
    evidence->close();
    shown.clear();
    places.clear();
    selected = nullptr;
    model->Reset();
    ListOnly = false;
    QDialog::hideEvent(event);
}

// Takes Enter and F1 from whichever child has the focus and passes them straight to keyPressEvent.
// Returning true keeps the child from handling the key too; other events go on as usual.
bool TPickListOfPlacesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_F1) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPickListOfPlacesDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        ShowContextHelp(2014, database.Services());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on to the next control and never closes the window.
        focusNextChild();
        return;
    // Other keys keep the QDialog behaviour, so Escape still rejects.
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace kestrin
