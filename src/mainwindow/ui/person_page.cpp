/*
 * Shows one person on a form with facts, names, timeline and relatives, and writes the edited
 * fields back to the database. ShowPersonPage drives a show: it fills lists_ for the person, then
 * the header, the lists, the relative choices and the buttons, which all read from the store or
 * from lists_. Typing only marks the database modified; CommitPersonPage later collects the
 * controls, while a birth sex or privacy change commits at once. List rows hold pointers into the
 * store, so a change notice that may mean removed records causes a fresh show. The showing_ flag
 * keeps notices that arrive during a show from starting another.
 */
#include "mainwindow/ui/person_page.h"
#include "model/ui/qt_text.h"

#include "mainwindow/list_sorting.h"
#include "mainwindow/ui/page_models.h"
#include "model/code_tables.h"
#include "model/ui/font_text_measurer.h"
#include "reports/framework/report_settings.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "ui_person_page.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kestrin {

namespace {

// A code-table list: each row's label at the position of its code.
void FillCodeList(QComboBox* box, const CodeTable& table)
{
    // A code doubles as its item index when the page reads the box back, so the rows must run 0,
    // 1, 2 without gaps. insertItem appends when the index is beyond the end: code 5 in a box of
    // two items would land at index 2.
    const QSignalBlocker blocker(box);
    box->clear();
    for (const CodeRow& row : table.Rows())
        box->insertItem(row.Code, ToQString(row.String));
    box->setCurrentIndex(0);
}

} // namespace

// The order matters: setupUi creates the controls, SetupPageList gives each view its model and
// with it the selection model, and only then can the selection signals be connected. FormShow
// comes last and fills the code lists and hints.
PersonPage::PersonPage(Database& db, QWidget* parent)
    : QWidget(parent), db_(db), ui_(std::make_unique<Ui::PersonPage>())
{
    ui_->setupUi(this);
    facts_ = new FactsModel(this);
    names_ = new NamesModel(this);
    timeline_ = new TimelineModel(this);
    SetupPageList(ui_->P_FactsListView, facts_, {100, 95}, {2});
    SetupPageList(ui_->N_NamesListView, names_, {}, {0});
    SetupPageList(ui_->P_TimelineListView, timeline_, {}, {2});
    ui_->P_TimelineListView->horizontalHeader()->setStretchLastSection(true);
    // Several names can be selected at once, so SelectedName and NameSelectionChanged both test
    // for exactly one row.
    ui_->N_NamesListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The tab is found by its widget, so hiding it does not depend on its position.
    ui_->PageControl_Personal->setTabVisible(ui_->PageControl_Personal->indexOf(ui_->P_LDSTabSheet),
                                             false);
    AddStatusPanels(ui_->PersonalStatusBar, panels_);

    // Only the user's own changes mark the database modified.
    for (QLineEdit* edit : {ui_->GivenNameEdit, ui_->FamiliarNameEdit, ui_->TitleEdit,
                            ui_->SuffixEdit, ui_->P_UserIDEdit})
        connect(edit, &QLineEdit::textEdited, this, &PersonPage::MainPageDataChanged);
    connect(ui_->SurnameLUCombo->lineEdit(), &QLineEdit::textEdited, this,
            &PersonPage::MainPageDataChanged);
    // Like textEdited, activated is sent for the user's choice and not for setCurrentIndex, so
    // filling the page does not run these handlers.
    connect(ui_->SurnameLUCombo, &QComboBox::activated, this, &PersonPage::MainPageDataChanged);
    connect(ui_->BirthSexComboBox, &QComboBox::activated, this,
            &PersonPage::BirthSexComboBoxChange);
    connect(ui_->TypeComboBox, &QComboBox::activated, this, &PersonPage::TypeComboBoxSelect);
    connect(ui_->PrivateCheckBox, &QCheckBox::clicked, this, &PersonPage::PrivateCheckBoxClicked);
    connect(ui_->P_FactsListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PersonPage::UpdateFactButtons);
    connect(ui_->N_NamesListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PersonPage::NameSelectionChanged);
    connect(ui_->P_FactsListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PersonPage::P_FactsListViewColumnClick);
    connect(ui_->N_NamesListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PersonPage::N_NamesListViewColumnClick);
    ui_->P_FactsListView->setDragEnabled(true);
    ui_->P_FactsListView->setAcceptDrops(true);
    ui_->P_FactsListView->setDragDropMode(QAbstractItemView::DragDrop);
    // After a move action Qt's item views remove the dragged rows themselves. With a copy action
    // the source row stays, and DropFactRow does the reordering.
    ui_->P_FactsListView->setDefaultDropAction(Qt::CopyAction);
    connect(ui_->P_FactsListView, &FactsListView::RowDropped, this, &PersonPage::DropFactRow);

    subscription_ = db_.Subscribe([this](const ChangeNotice& notice) { DatabaseChanged(notice); });
    FormShow();
}

// Defined here because the unique_ptr needs the complete Ui::PersonPage to delete it, and
// ui_person_page.h is included in this file.
PersonPage::~PersonPage() = default;

// The page keeps the pointer and not a copy, so the pixmap must outlive the page or be replaced
// before it goes.
void PersonPage::SetEmptyDatabaseMark(const QPixmap* mark)
{
    mark_ = mark;
    ui_->P_FactsListView->SetEmptyMark(mark_, showEmptyMark_);
}

// Sets the texts and lists that do not depend on the person. It leaves both code lists at item 0,
// so a person already on the page must be shown again afterwards to get their own values back.
void PersonPage::FormShow()
{
    for (QAbstractButton* button : {ui_->FatherSpeedButton, ui_->MotherSpeedButton})
        button->setToolTip(ToQString(GetMsgStr("HINT_FATHERBUTTON")));
    ui_->MotherSpeedButton->setToolTip(ToQString(GetMsgStr("HINT_MOTHERBUTTON")));
    ui_->PartnerSpeedButton->setToolTip(ToQString(GetMsgStr("HINT_PARTNERBUTTON")));

    FillCodeList(ui_->TypeComboBox, NameTypes());
    SetCodeHint(0);
    {
        const QSignalBlocker blocker(ui_->BirthSexComboBox);
        ui_->BirthSexComboBox->clear();
        // The adding order gives each item its birth sex code as index: 0 unknown, 1 male, 2
        // female and, only with the option on, 3 intersex. The option is read here alone, so a
        // change to it needs another FormShow.
        for (const char* key : {"STR_UNKNOWN", "STR_BIRTHSEX_MALE", "STR_BIRTHSEX_FEMALE"})
            ui_->BirthSexComboBox->addItem(ToQString(GetGeneralStr(key)));
        if (settings_.SupportIntersex) {
            ui_->BirthSexComboBox->addItem(ToQString(GetGeneralStr("STR_BIRTHSEX_INTERSEX")));
            ui_->SexIntersexImage->setToolTip(ToQString(GetGeneralStr("STR_BIRTHSEX_INTERSEX")));
        }
        ui_->BirthSexComboBox->setCurrentIndex(0);
    }
    const struct
    {
        QLabel* image;
        const char* glyph;
        int code;
    } images[] = {{ui_->SexMaleImage, "\u2642", 1},
                  {ui_->SexFemaleImage, "\u2640", 2},
                  {ui_->SexIntersexImage, "\u26A5", 3},
                  {ui_->SexUnknownImage, "?", 0}};
    for (const auto& image : images) {
        image.image->setText(QString::fromUtf8(image.glyph));
        SetTextColour(image.image, BirthSexColour(image.code));
    }
    // A mark handed in earlier is kept; the page draws its own only when it has none.
    if (mark_ == nullptr) {
        ownMark_ = MakeEmptyDatabaseMark(ToQString(GetGeneralStr("STR_EMPTY_DB")));
        mark_ = &ownMark_;
    }
}

// Shows the person from scratch, with each relative choice back at its first position. The steps
// depend on one another: lists_ serves the status bar and the relative choices, and showEmptyMark_
// must be set before FillPersonFactsList hands it to the view.
void PersonPage::ShowPersonPage(RecordId personId)
{
    // While this is set DatabaseChanged returns at once, so a change made by a hook during the
    // show cannot start a second show inside this one.
    showing_ = true;
    shownId_ = personId;
    FillPersonPageLists(db_, lists_, personId, settings_.HalfSiblings);
    ShowPersonHeader(personId);
    showEmptyMark_ = db_.Store().People.empty();
    FillPersonFactsList(personId);
    FillNamesList(personId);
    ParentsIndex = PartnerIndex = SiblingIndex = OffspringIndex = 0;
    ShowParentsChoice(0);
    ShowPartnerChoice(0);
    ShowSiblingChoice(0);
    ShowOffspringChoice(0);
    // This enables the edit buttons for names and facts whenever there are people. The two calls
    // after it narrow that by the selection, so they have to come later.
    UpdatePersonPageButtons(personId);
    UpdateNameButtons();
    UpdateFactButtons();
    ResetSortAndBookmark();
    FillPersonTimeline(personId);
    ShowAttachments(personId);
    // Cleared before the signal, so that a database change made by a receiver of Shown is handled
    // normally.
    showing_ = false;
    emit Shown();
}

// Fills the single-value controls above and on the main tab. Each is set from code, which does not
// send the textEdited, activated and clicked signals the page listens to, so showing a person does
// not mark the database modified.
void PersonPage::ShowPersonHeader(RecordId personId)
{
    const PersonHeader header = GetPersonHeader(db_.Store(), personId, settings_.EvidBullets);
    const QSignalBlocker sexBlocker(ui_->BirthSexComboBox);
    // A birth sex the list does not offer shows no item and is kept.
    ui_->BirthSexComboBox->setCurrentIndex(
        header.BirthSex < ui_->BirthSexComboBox->count() ? header.BirthSex : -1);
    ShowBirthSexDisplay(header.BirthSex);
    ui_->P_UserIDEdit->setText(ToQString(header.UserID));
    ui_->PrivateCheckBox->setChecked(header.IsPrivate);
    SetEvidenceLook(ui_->P_NoteSpeedButton, header.Note);
    SetEvidenceLook(ui_->P_SourceSpeedButton, header.Source);

    ui_->NameGroupBox->setTitle(ToQString(header.NameCaption));
    {
        const QSignalBlocker surnameBlocker(ui_->SurnameLUCombo);
        ui_->SurnameLUCombo->setEditText({});
        ui_->SurnameLUCombo->setEditText(ToQString(header.Surname));
    }
    ui_->GivenNameEdit->setText(ToQString(header.Given));
    ui_->FamiliarNameEdit->setText(ToQString(header.Familiar));
    ui_->TitleEdit->setText(ToQString(header.Title));
    ui_->SuffixEdit->setText(ToQString(header.Suffix));
    const QSignalBlocker typeBlocker(ui_->TypeComboBox);
    ui_->TypeComboBox->setCurrentIndex(header.NameType);
    SetCodeHint(header.NameType);
}

void PersonPage::SetCodeHint(int nameType)
{
    ui_->TypeComboBox->setToolTip(ToQString(NameTypes().Hint(nameType)));
}

// Takes a birth sex code, which for a user's choice is the index in the list. One of the four
// images is shown, and the surname and given name take the colour of the code.
void PersonPage::ShowBirthSexDisplay(int birthSex)
{
    const QString surname = ui_->SurnameLUCombo->currentText();
    // The array is indexed by code, so its order must stay unknown 0, male 1, female 2, intersex
    // 3.
    QLabel* images[] = {ui_->SexUnknownImage, ui_->SexMaleImage, ui_->SexFemaleImage,
                        ui_->SexIntersexImage};
    // A code outside 1 to 3 falls back to the unknown image, so -1 or 7 cannot index past the
    // array. The colours below still get the code as it came.
    const int shown = birthSex >= BirthSexCode::Male && birthSex <= BirthSexCode::Intersex
                          ? birthSex
                          : BirthSexCode::Unknown;
    for (int i = 0; i < 4; ++i)
        images[i]->setVisible(i == shown);
    images[shown]->raise();
    SetTextColour(ui_->SurnameLUCombo, BirthSexColour(birthSex));
    SetTextColour(ui_->GivenNameEdit, BirthSexColour(birthSex));
    const QSignalBlocker blocker(ui_->SurnameLUCombo);
    ui_->SurnameLUCombo->setEditText(surname);
}

// Also refreshes the status bar, which reads lists_, so lists_ must already be filled for the same
// person.
void PersonPage::FillPersonFactsList(RecordId personId)
{
    facts_->SetRows(FactRows(db_.Store(), personId, false));
    ui_->P_FactsListView->SetEmptyMark(mark_, showEmptyMark_);
    ShowPersonStatusBar(personId);
    // A model reset clears the selection without a selectionChanged signal, so the buttons cannot
    // rely on that signal here.
    UpdateFactButtons();
}

void PersonPage::ShowPersonStatusBar(RecordId personId)
{
    SetStatusPanels(panels_, PersonStatusTexts(db_.Store(), lists_, personId));
}

void PersonPage::FillNamesList(RecordId personId)
{
    std::vector<NameRow> rows = NameRows(db_.Store(), personId);
    // Found before the rows are moved into the model, since the vector must not be relied on
    // afterwards.
    const int selected = PreferredNameRow(rows);
    names_->SetRows(std::move(rows));
    if (selected >= 0) {
        QTableView* view = ui_->N_NamesListView;
        // Focus is taken only when the names tab is in front, so filling the list does not pull it
        // away from another tab.
        if (ui_->PageControl_Personal->currentWidget() == ui_->P_NameTabSheet)
            view->setFocus();
        const QModelIndex index = names_->index(selected, 0);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
        // The current index decides where keyboard moves start. NoUpdate sets it without touching
        // the selection just made.
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        view->scrollTo(index);
        ShowNameDetails(names_->Row(selected)->Name);
    }
    UpdateNameButtons();
}

// Accepts null: the plain labels then show whatever GetNameDetails gives for no name, and the two
// evidence labels are emptied.
void PersonPage::ShowNameDetails(const GenName* name)
{
    const NameDetails d = GetNameDetails(db_.Store(), name);
    // The pairs point into d, so the table is usable only while d lives.
    const std::pair<QLabel*, const std::string*> plain[] = {
        {ui_->N_Surname, &d.Surname},     {ui_->N_Given, &d.Given},
        {ui_->N_Familiar, &d.Familiar},   {ui_->N_Title, &d.Title},
        {ui_->N_Suffix, &d.Suffix},       {ui_->N_Type, &d.Type},
        {ui_->N_Date, &d.Date},           {ui_->N_Surety, &d.Surety},
        {ui_->N_DisplayAs, &d.DisplayAs}, {ui_->N_Preferred, &d.Preferred}};
    for (const auto& [label, text] : plain)
        label->setText(ToQString(*text));
    if (name == nullptr) {
        // The held ids stay as they were.
        ui_->N_Evidence->clear();
        ui_->N_Source->clear();
        return;
    }
    SetLabelEvidence(ui_->N_Evidence, d.Evidence, d.EvidenceMarked, d.NoteId);
    SetLabelEvidence(ui_->N_Source, d.Source, d.SourceMarked, d.SourceId);
}

// Puts a relative on a button. The person id travels with the button, so the relative can be read
// back from it without another look into the lists.
void PersonPage::SetRelativeSlot(QAbstractButton* button, const RelativeSlot& slot)
{
    SetFittedCaption(button, slot.Caption);
    button->setEnabled(slot.Enabled);
    SetHeldId(button, slot.PersonId);
    SetTextColour(button, slot.Colour);
}

// The position picks one of the person's parent families. The label texts come from the choice
// along with the people, so the captions beside the two buttons follow the family shown.
void PersonPage::ShowParentsChoice(int position)
{
    const ParentsChoice choice =
        GetParentsChoice(db_.Store(), db_.Display(), lists_.ParentFamilies, position);
    SetRelativeSlot(ui_->FatherSpeedButton, choice.Upper);
    SetRelativeSlot(ui_->MotherSpeedButton, choice.Lower);
    ui_->FatherLabel->setText(ToQString(choice.Upper.Label));
    ui_->MotherLabel->setText(ToQString(choice.Lower.Label));
    // Family id 0 stands for no family, which disables the button; the id is held on it either
    // way.
    ui_->ParentSiblingSpeedButton->setEnabled(choice.FamilyId != 0);
    SetHeldId(ui_->ParentSiblingSpeedButton, choice.FamilyId);
    ui_->ParentsNextBtn->setEnabled(choice.NextEnabled);
    ui_->ParentsPrevBtn->setEnabled(choice.PrevEnabled);
}

// Passes lists_.PersonId rather than shownId_, so the partner is worked out for the same person
// the family list was filled for.
void PersonPage::ShowPartnerChoice(int position)
{
    const PartnerChoice choice = GetPartnerChoice(
        db_.Store(), db_.Display(), lists_.PartnerFamilies, lists_.PersonId, position);
    SetRelativeSlot(ui_->PartnerSpeedButton, choice.Partner);
    ui_->PartnerChildrenSpeedButton->setEnabled(choice.FamilyId != 0);
    SetHeldId(ui_->PartnerChildrenSpeedButton, choice.FamilyId);
    ui_->DescendantsSpeedButton->setEnabled(choice.DescendantsEnabled);
    ui_->PartnerNextBtn->setEnabled(choice.NextEnabled);
    ui_->PartnerPrevBtn->setEnabled(choice.PrevEnabled);
    ui_->PartnerPickBtn->setEnabled(choice.PickEnabled);
}

void PersonPage::ShowSiblingChoice(int position)
{
    const RelativeChoice choice =
        GetSiblingChoice(db_.Store(), db_.Display(), lists_.Siblings, position);
    SetRelativeSlot(ui_->SiblingSpeedButton, choice.Relative);
    ui_->SiblingNextBtn->setEnabled(choice.NextEnabled);
    ui_->SiblingPrevBtn->setEnabled(choice.PrevEnabled);
    ui_->SiblingPickBtn->setEnabled(choice.PickEnabled);
}

void PersonPage::ShowOffspringChoice(int position)
{
    const RelativeChoice choice =
        GetOffspringChoice(db_.Store(), db_.Display(), lists_.Offspring, position);
    SetRelativeSlot(ui_->OffspringSpeedButton, choice.Relative);
    ui_->OffspringNextBtn->setEnabled(choice.NextEnabled);
    ui_->OffspringPrevBtn->setEnabled(choice.PrevEnabled);
    ui_->OffspringPickBtn->setEnabled(choice.PickEnabled);
}

// The first and previous buttons share one flag, as do next and last: where there is nobody before
// this person, there is no first one to go to either.
void PersonPage::UpdatePersonPageButtons(RecordId personId)
{
    buttons_ = GetPersonPageButtons(db_.Store(), personId);
    ui_->PrevPersonSpeedButton->setEnabled(buttons_.PrevPerson);
    ui_->FirstPersonSpeedButton->setEnabled(buttons_.PrevPerson);
    ui_->NextPersonSpeedButton->setEnabled(buttons_.NextPerson);
    ui_->LastPersonSpeedButton->setEnabled(buttons_.NextPerson);
    // These controls need at least one person in the database. The edit buttons for names and
    // facts are among them, so UpdateNameButtons and UpdateFactButtons must run after this method.
    QWidget* const needPeople[] = {ui_->NumPersonSpeedButton,
                                   ui_->P_NewFactSpeedButton,
                                   ui_->P_EditFactSpeedButton,
                                   ui_->N_NewSpeedButton,
                                   ui_->N_EditSpeedButton,
                                   ui_->DeletePersonSpeedButton,
                                   ui_->AncestorsSpeedButton,
                                   ui_->CloseRelSpeedButton,
                                   ui_->SurnameLUCombo,
                                   ui_->GivenNameEdit,
                                   ui_->FamiliarNameEdit,
                                   ui_->TitleEdit,
                                   ui_->SuffixEdit,
                                   ui_->TypeComboBox,
                                   ui_->BirthSexComboBox,
                                   ui_->P_UserIDEdit,
                                   ui_->PrivateCheckBox,
                                   ui_->P_NoteSpeedButton,
                                   ui_->P_SourceSpeedButton,
                                   ui_->P_AttachAddSpeedButton,
                                   ui_->P_AttachCleanupSpeedButton,
                                   ui_->PersAddFamilySpeedButton};
    for (QWidget* control : needPeople)
        control->setEnabled(buttons_.HasPeople);
}

// Depends on the number of names as well as on the selection, so it is called after a refill and
// after each selection change.
void PersonPage::UpdateNameButtons()
{
    const ListButtons buttons =
        NameButtons(names_->rowCount(), SelectedRowCount(ui_->N_NamesListView));
    ui_->N_DeleteSpeedButton->setEnabled(buttons.Delete);
    ui_->N_EditSpeedButton->setEnabled(buttons.Edit);
}

void PersonPage::UpdateFactButtons()
{
    const ListButtons buttons = FactButtons(SelectedRowCount(ui_->P_FactsListView));
    ui_->P_DeleteFactSpeedButton->setEnabled(buttons.Delete);
    ui_->P_EditFactSpeedButton->setEnabled(buttons.Edit);
}

// Builds the rows from the store on each call, so changed settings, report options or historical
// facts appear at the next fill.
void PersonPage::FillPersonTimeline(RecordId personId)
{
    QGroupBox* box = ui_->P_TimelineGroupBox;
    const std::string caption = PersonTimelineCaption(db_, personId);
    const FontTextMeasurer measurer(box->fontMetrics());
    // Twenty pixels are kept free of the caption: a box 320 wide leaves 300, and only a longer
    // text is shortened. A box of 20 or less gets the whole caption.
    const int width = box->width() - 20;
    box->setTitle(ToQString(width > 0 && measurer.TextWidth(caption) > width
                                ? FitTextToWidth(caption, measurer, width)
                                : caption));
    // Ids in names follow Report Setup, as in the chronology reports.
    TimelineSettings options;
    // Without report settings the default report options decide.
    options.IncludeIds = reportSettings_ != nullptr ? reportSettings_->Option(RptIncludeIds)
                                                    : (DefaultReportOptions & RptIncludeIds) != 0;
    options.History = settings_.HistoricalTimelines ? &history_ : nullptr;
    PersonTimeline timeline;
    std::vector<TimelineRow> rows;
    // When no timeline can be built, rows stays empty and SetRows below clears what the last
    // person left in the list.
    if (BuildPersonTimeline(db_.Store(), timeline, personId, options)) {
        // The life dates are the same for each entry, so they are looked up once before the loop.
        const TimelineLife life = TimelineLifeDates(db_.Store(), personId);
        rows.reserve(timeline.size());
        for (const TimelineEntry& entry : timeline) {
            TimelineTexts texts =
                FormatTimelineEntry(db_.Store(), entry, personId, options.IncludeIds, life);
            // The shown fact decides whether a row is historical, while the row's record is the
            // origin fact, which SelectedTimelineRecord hands out. A historical row gets an empty
            // event text.
            const bool historical = IsHistoricalEvent(*entry.ShownFact);
            rows.push_back(
                {entry.OriginFact, historical, historical ? std::string() : std::move(texts.Event),
                 std::move(texts.Date), std::move(texts.PlaceDetail), std::move(texts.Age)});
        }
    }
    timeline_->SetRows(std::move(rows));
}

void PersonPage::SetHistoricalFacts(std::span<const std::unique_ptr<GenFact>> facts)
{
    history_ = HistoricalEvents(facts);
}

// Reads all the fields of the page, not just the one that changed, so text typed earlier is passed
// on together with a new birth sex or privacy mark. The controls must therefore still show
// personId.
void PersonPage::CommitPersonPage(RecordId personId)
{
    PersonPageEdits edits;
    // The item index is the type code, as FillCodeList laid the items out. The birth sex index
    // below works alike and is -1 when the person's code is not in the list.
    edits.NameType = ui_->TypeComboBox->currentIndex();
    edits.Surname = FromQString(ui_->SurnameLUCombo->currentText());
    edits.Given = FromQString(ui_->GivenNameEdit->text());
    edits.Familiar = FromQString(ui_->FamiliarNameEdit->text());
    edits.Title = FromQString(ui_->TitleEdit->text());
    edits.Suffix = FromQString(ui_->SuffixEdit->text());
    edits.BirthSex = ui_->BirthSexComboBox->currentIndex();
    edits.UserID = FromQString(ui_->P_UserIDEdit->text());
    edits.IsPrivate = ui_->PrivateCheckBox->isChecked();
    const bool personTab = ui_->PageControl_Personal->currentWidget() == ui_->P_MainTabSheet;
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function.
    kestrin::CommitPersonPage(db_, personId, edits, personTab, settings_.SNFormat);
}

void PersonPage::MainPageDataChanged()
{
    db_.SetModified(true);
}

// The display is updated before the commit, and the commit reads the new value from the box
// itself.
void PersonPage::BirthSexComboBoxChange(int index)
{
    db_.SetModified(true);
    ShowBirthSexDisplay(index);
    CommitPersonPage(shownId_);
}

// Writes the type straight to the preferred name and does not go through CommitPersonPage. Without
// a preferred name, or when the same type is picked again, no edit is opened.
void PersonPage::TypeComboBoxSelect(int index)
{
    SetCodeHint(index);
    const GenName* name = GetPreferredName(db_.Store().Names, shownId_);
    if (name == nullptr || name->Type == index)
        return;
    EditScope scope(db_);
    scope.Edit(*name).Type = index;
}

void PersonPage::PrivateCheckBoxClicked()
{
    const GenPerson* person = FindPersonById(db_.Store().People, shownId_);
    // The stored value is compared first, so the database is marked here only for a real change;
    // the commit follows either way.
    if (person != nullptr && person->IsPrivate != ui_->PrivateCheckBox->isChecked())
        db_.SetModified(true);
    CommitPersonPage(shownId_);
}

// With no row or several rows selected the details stay as they are, and only the buttons follow.
void PersonPage::NameSelectionChanged()
{
    const QModelIndexList rows = ui_->N_NamesListView->selectionModel()->selectedRows();
    if (rows.size() == 1)
        ShowNameDetails(names_->Row(rows.front().row())->Name);
    UpdateNameButtons();
}

// Notices that cannot mean a removed record are ignored here, so the page does not refresh itself
// for ordinary edits.
void PersonPage::DatabaseChanged(const ChangeNotice& notice)
{
    // Rows and buttons point into the store: once a record may have gone,
    // the page is shown again before anything uses them.
    if (showing_)
        return;
    if (MayHaveRemovedRecords(notice))
        ShowPersonPage(shownId_);
}

const GenFact* PersonPage::SelectedFact() const
{
    return SelectedFactOf(*ui_->P_FactsListView, *facts_);
}

void PersonPage::SelectFact(const GenFact* fact)
{
    SelectFactRow(*ui_->P_FactsListView, *facts_, fact);
}

void PersonPage::SetSurnameLookup(const std::vector<std::string>& surnames)
{
    // Offering other surnames is not an edit: the shown surname stays.
    const QSignalBlocker blocker(ui_->SurnameLUCombo);
    // Read before clear(), which also empties the edit field of an editable box.
    const QString shown = ui_->SurnameLUCombo->currentText();
    ui_->SurnameLUCombo->clear();
    for (const std::string& surname : surnames)
        ui_->SurnameLUCombo->addItem(ToQString(surname));
    ui_->SurnameLUCombo->setEditText(shown);
}

void PersonPage::P_FactsListViewColumnClick(int column)
{
    ListSortState& sort = SortState();
    SortColumnClick(column, sort.PersonFactSortColumn, sort.FactListAscending);
    // Read after SortColumnClick has dealt with the click, so the rows are sorted in the direction
    // now stored. The lambda copies both values.
    const bool ascending = sort.FactListAscending;
    facts_->SortRows([column, ascending](const FactRow& a, const FactRow& b) {
        return CompareFactItems(a, b, column, ascending);
    });
}

void PersonPage::N_NamesListViewColumnClick(int column)
{
    ListSortState& sort = SortState();
    SortColumnClick(column, sort.NameSortColumn, sort.NameListAscending);
    const bool ascending = sort.NameListAscending;
    names_->SortRows([column, ascending](const NameRow& a, const NameRow& b) {
        return CompareNameItems(a, b, column, ascending);
    });
}

// Moves the selected row in front of beforeRow and keeps the same fact selected. Without a
// selection there is nothing to move.
void PersonPage::DropFactRow(int beforeRow)
{
    const QModelIndexList rows = ui_->P_FactsListView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The fact is remembered by pointer, because after the move its old row number may belong to
    // another fact.
    const GenFact* dragged = facts_->Row(rows.front().row())->Fact;
    facts_->MoveRowBefore(rows.front().row(), beforeRow);
    SelectFact(dragged);
}

std::vector<GenFact*> PersonPage::ShownFactOrder() const
{
    return facts_->FactOrder();
}

// Returns null unless exactly one name is selected, so callers must expect null with several names
// marked too.
const GenName* PersonPage::SelectedName() const
{
    const QModelIndexList rows = ui_->N_NamesListView->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return nullptr;
    const NameRow* row = names_->Row(rows.front().row());
    return row != nullptr ? row->Name : nullptr;
}

int PersonPage::NameRowCount() const
{
    return names_->rowCount();
}

// Selects the row of the given name. A name not in the list, null included, selects the first row
// instead; an empty list is left alone.
void PersonPage::SelectName(const GenName* name)
{
    if (names_->rowCount() == 0)
        return;
    int found = 0;
    for (int row = 0; row < names_->rowCount(); ++row) {
        if (names_->Row(row)->Name == name) {
            found = row;
            break;
        }
    }
    QTableView* view = ui_->N_NamesListView;
    const QModelIndex index = names_->index(found, 0);
    view->selectionModel()->select(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view->scrollTo(index);
    // Called directly because selecting a row that is already selected sends no signal, and the
    // details would then not be refreshed.
    ShowNameDetails(names_->Row(found)->Name);
}

// The result tells whether a row is selected, apart from what its record pointer holds. On false,
// record is left untouched, so the caller must not read it without having set it.
bool PersonPage::SelectedTimelineRecord(const GenFact*& record) const
{
    const QModelIndexList rows = ui_->P_TimelineListView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return false;
    const TimelineRow* row = timeline_->Row(rows.front().row());
    if (row == nullptr)
        return false;
    record = row->Record;
    return true;
}

} // namespace kestrin
