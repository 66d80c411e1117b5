/*
 * Keeps the program's preferences, surname exceptions and autotexts, and shows the window that
 * edits them. The constructor reads them from the settings file over the defaults, and the
 * destructor writes them back. At each show FormShow copies Options and settings_ into the
 * controls; OK gathers the controls with PageValues and applies them, while Cancel drops them.
 * Exceptions and autotexts are different: they change as soon as their own buttons are used, and
 * Cancel does not take them back. Questions to the user go through function members such as
 * PickPerson, AskText and AskAutotext, which can be replaced.
 */
#include "dialogs/ui/preferences_dlg.h"

#include "dialogs/report_viewer_lookup.h"
#include "dialogs/string_dlg_logic.h"
#include "dialogs/ui/autotext_edit_dlg.h"
#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/string_dlg.h"
#include "dialogs/version_aware_about_logic.h"
#include "model/command_result.h"
#include "model/file_dialogs.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/window_made.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "ui_preferences_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <system_error>

namespace kestrin {

namespace {

constexpr int OptionChoiceItemHeight = 25;
// A path box keeps its whole path in this property, as its visible text may be shortened.
constexpr const char* FullPathProperty = "fullPath";
// A row of the Tools list shows only the program's name and carries the path under this role.
constexpr int PathRole = Qt::UserRole;

QString FromStd(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStd(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The item is a button's id within the group. An id that no button has leaves them all unchecked.
void CheckItem(QButtonGroup* group, int item)
{
    // An exclusive group cannot show no item; 395 of the backup reminders
    // must show none.
    group->setExclusive(false);
    // setChecked does not send idClicked, so working copies such as dateOption_ are not touched
    // here and the caller has to set them itself.
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == item);
    // Made exclusive again, or the user's next click would leave two buttons checked.
    group->setExclusive(true);
}

QButtonGroup* MakeGroup(QObject* owner, std::initializer_list<QAbstractButton*> buttons)
{
    auto* group = new QButtonGroup(owner);
    int id = 0;
    // Ids count from 0 in the order of the list, so the third date button has id 2. That id
    // becomes the option's value on a click, so the order of the buttons must not change.
    for (QAbstractButton* button : buttons)
        group->addButton(button, id++);
    return group;
}

// Only for focus events: the cast below is not checked.
bool LeavesByUser(const QEvent* event)
{
    // A prompt opened from the page takes the focus for a while; only a move
    // to another control of this window counts as leaving the list.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

int SelectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // Gives -1 both for no selection and for more than one row.
    return selected.size() == 1 ? list->indexOfTopLevelItem(selected.front()) : -1;
}

constexpr std::string_view ShortcutWidthKey = "AtxtColW0";
constexpr std::string_view TextWidthKey = "AtxtColW1";
constexpr int DefaultShortcutWidth = 55;
constexpr int DefaultTextWidth = 145;

// Asks through messages before an autotext's text is replaced.
ConfirmAutotextReplace ConfirmReplace(MessageSink& messages)
{
    // The message sink is captured by reference, so the returned function must not be kept longer
    // than the sink lives. Any answer other than Yes counts as a refusal.
    return [&messages](const std::string& shortcut) {
        return messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_EXISTAUTOTEXT", shortcut),
                                       MkConfirm) == MrYes;
    };
}

} // namespace

TPreferencesDlg::TPreferencesDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui(std::make_unique<Ui::TPreferencesDlg>())
{
    ui->setupUi(this);
    // The window follows its layout's size and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    for (int row = 0; row < ui->OptionChoice->count(); ++row)
        ui->OptionChoice->item(row)->setSizeHint(QSize(0, OptionChoiceItemHeight));
    // The form's size is smaller than its pages need: the window is made at
    // the size its layout asks for, so the window system never holds a size
    // that squeezes its check boxes.
    adjustSize();

    dateGroup_ = MakeGroup(this, {ui->DateFormatItem0, ui->DateFormatItem1, ui->DateFormatItem2});
    backupGroup_ = MakeGroup(this, {ui->BackupItem0, ui->BackupItem1, ui->BackupItem2});
    surnameGroup_ = MakeGroup(this, {ui->SurnameItem0, ui->SurnameItem1, ui->SurnameItem2});
    // Without this the header reports no clicks and the sort direction of the exceptions could not
    // be switched.
    ui->Exc_ListView->header()->setSectionsClickable(true);
    ui->Exc_ListView->setColumnWidth(0, 265);

    // OK may reformat all the surnames of the database, so it runs inside the handler for memory
    // running out.
    connect(ui->OKBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(database_, [this] { OKBtnClick(); }); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TPreferencesDlg::CancelBtnClick);
    // Connected before the first row is chosen below, so that choice can already turn the page.
    connect(ui->OptionChoice, &QListWidget::currentRowChanged, this,
            &TPreferencesDlg::OptionChoiceClick);
    connect(ui->ShowTooltipsItem, &QCheckBox::toggled, this,
            &TPreferencesDlg::ShowTooltipsItemClick);
    // idClicked comes only from the user's clicks, so checking a button from code leaves the
    // working copies alone.
    connect(dateGroup_, &QButtonGroup::idClicked, this, [this](int item) { dateOption_ = item; });
    connect(backupGroup_, &QButtonGroup::idClicked, this, [this](int item) { backupFreq_ = item; });
    connect(surnameGroup_, &QButtonGroup::idClicked, this, &TPreferencesDlg::SurnameGBClick);
    // One choice toggles two buttons, the one switched on and the one switched off, so the handler
    // may run twice. It reads the buttons afresh each time and ends with the right state.
    for (QRadioButton* button : {ui->LastUsedPersonRadioButton, ui->UserPIDRadioButton,
                                 ui->LastUsedFamilyRadioButton, ui->UserFIDRadioButton})
        connect(button, &QRadioButton::toggled, this, &TPreferencesDlg::OnLoadingRadioButtonClick);
    connect(ui->PID_Button, &QPushButton::clicked, this, &TPreferencesDlg::PID_ButtonClick);
    connect(ui->FID_Button, &QPushButton::clicked, this, &TPreferencesDlg::FID_ButtonClick);
    connect(ui->ViewerButton, &QPushButton::clicked, this,
            &TPreferencesDlg::ReportViewerButtonClick);
    connect(ui->DefaultButton, &QPushButton::clicked, this,
            &TPreferencesDlg::DefaultReportViewerButtonClick);
    connect(ui->CustomTools_ListView, &QTreeWidget::itemSelectionChanged, this,
            &TPreferencesDlg::CustomTools_ListViewSelectItem);
    connect(ui->Custom_AddSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Custom_AddSpeedButtonClick);
    connect(ui->Custom_EditSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Custom_EditSpeedButtonClick);
    connect(ui->Custom_RemoveSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Custom_RemoveSpeedButtonClick);
    connect(ui->Custom_CleanupSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Custom_CleanupSpeedButtonClick);
    connect(ui->Exc_NewSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Exc_NewSpeedButtonClick);
    connect(ui->Exc_EditSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Exc_EditSpeedButtonClick);
    connect(ui->Exc_DeleteSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Exc_DeleteSpeedButtonClick);
    connect(ui->Exc_ListView, &QTreeWidget::itemSelectionChanged, this,
            &TPreferencesDlg::UpdateExceptionButtons);
    connect(ui->Exc_ListView->header(), &QHeaderView::sectionClicked, this,
            &TPreferencesDlg::Exc_ListViewColumnClick);
    // The filter adds what these controls do not offer themselves: a click on the label, a check
    // of keys typed into the ID boxes, and a reaction when a list gains or loses the focus.
    for (QObject* watched :
         {static_cast<QObject*>(ui->ShowTooltipsLabel), static_cast<QObject*>(ui->PID_Edit),
          static_cast<QObject*>(ui->FID_Edit), static_cast<QObject*>(ui->CustomTools_ListView),
          static_cast<QObject*>(ui->Exc_ListView)})
        watched->installEventFilter(this);

    // Until the record pickers exist the boxes take the id typed in.
    const auto noPicker = [this] {
        database_.Services().Messages().ShowMessageBox(
            ToStd(tr("Choosing from a list is not available in this version of "
                     "Kestrin yet: type the ID into the box.")),
            MkInformation);
        // An id of 0 means that nothing was chosen, and the box keeps its text.
        return RecordId{0};
    };
    PickPerson = noPicker;
    PickFamily = noPicker;
    // No value means the prompt was cancelled, which callers keep apart from an empty text
    // confirmed with OK.
    AskText = [this](int mode, const std::string& text) -> std::optional<std::string> {
        TStringDlg prompt(this);
        prompt.Mode = mode;
        prompt.StringEdit()->setText(FromStd(text));
        if (prompt.exec() != QDialog::Accepted)
            return std::nullopt;
        return ToStd(prompt.StringEdit()->text());
    };
    ShowHelp = [this](int topic) { ShowContextHelp(topic, database_.Services()); };
    SetUpAutotexts();

    // Creation: everything at its default, then the settings file.
    ui->OptionChoice->setCurrentRow(GeneralPage);
    // The form's own tool tip is kept because ShowViewerPath replaces it with the program's name
    // and needs it again when there is no name.
    viewerHint_ = ui->ViewerDisplay->toolTip();
    CheckItem(dateGroup_, 0);
    CheckItem(backupGroup_, 0);
    // Looked up before ReadSettings, so that the viewer has a value even when the settings file
    // cannot be read.
    settings_.ViewApp = LookupDefaultReportViewer("*.rtf");
    viewerPath_ = settings_.ViewApp;
    ReadSettings();
    // Reading the exceptions must not count as a change, or the first OK would reformat all the
    // surnames.
    exceptions_.ClearChanged();
    // Both lists are filled only now, as they show what ReadSettings has just read; -1 selects no
    // row.
    FillExceptionRows(-1);
    FillAutotextRows(-1);
    // The service gets the address of Autotexts and a callback that uses this window, so the
    // destructor has to take it out again.
    InstallAutotextService();
    setAcceptDrops(true);
    WindowMade(*this);
}

TPreferencesDlg::~TPreferencesDlg()
{
    // Program end: a "Last displayed" choice records what is shown now.
    setAcceptDrops(false);
    // Comes first, while Autotexts still exists, because the service holds its address.
    UninstallAutotextService();
    // Has to run before WriteSettings, which writes the ids this call puts into settings_.
    StoreOnLoadingIDs();
    WriteSettings();
}

void TPreferencesDlg::ReadSettings()
{
    const IniFile file = OpenSettingsFile();
    // When the file cannot be loaded, the defaults set by the constructor stay in force.
    if (file.Status() == IniFile::LoadStatus::Failed)
        return;
    ReadPreferencesSettings(file, settings_, exceptions_);
    // The autotexts are read as a group of their own; reading them reports no failure, so the
    // group gives true.
    RunSettingsGroups({[&] {
        ReadAutotexts(file);
        return true;
    }});
}

void TPreferencesDlg::WriteSettings()
{
    // The destructor calls this, and an exception that leaves a destructor ends the program, so it
    // is stopped here.
    try {
        // The file is opened anew rather than kept since the start, so the writing begins from
        // what it holds now.
        IniFile file = OpenSettingsFile();
        if (file.Status() == IniFile::LoadStatus::Failed)
            return; // never write over a file that could not be read
        WritePreferencesSettings(file, settings_, exceptions_);
        RunSettingsGroups({[&] { return WriteAutotexts(file); }});
        // Comes last, when the settings and the autotexts have both been put into the file object.
        UpdateSettingsFile(file);
    } catch (const std::exception&) {
        // Settings that cannot be written at program end are given up.
    }
}

QString TPreferencesDlg::FullPath(const QLineEdit* box)
{
    // Empty for a box that was never given a path.
    return box->property(FullPathProperty).toString();
}

void TPreferencesDlg::ShowPath(QLineEdit* box, const QString& path)
{
    // The whole path is stored beside the shortened text, so code that needs the path must use
    // FullPath and not the box's text.
    box->setProperty(FullPathProperty, path);
    // Leaves 8 pixels for the box's edges: a box 200 wide has 192 for the text. A very narrow box
    // gets 0 instead of a negative width.
    const int width = std::max(box->width() - 8, 0);
    box->setText(box->fontMetrics().elidedText(path, Qt::ElideMiddle, width));
}

void TPreferencesDlg::ShowViewerPath(const std::string& path, const std::string& productName)
{
    ShowPath(ui->ViewerDisplay, FromStd(path));
    // Without a product name the form's own hint comes back, so the name of an earlier program
    // does not linger.
    ui->ViewerDisplay->setToolTip(productName.empty() ? viewerHint_ : FromStd(productName));
}

void TPreferencesDlg::showEvent(QShowEvent* event)
{
    // The controls are loaded again at each show, so entries dropped by Cancel do not reappear.
    FormShow();
    QDialog::showEvent(event);
    // The boxes know their width only now.
    ShowPath(ui->ViewerDisplay, FullPath(ui->ViewerDisplay));
    ShowPath(ui->CustomDisplay, FullPath(ui->CustomDisplay));
}

void TPreferencesDlg::FormShow()
{
    // 1. Hints.
    ui->ShowTooltipsLabel->setToolTip(ui->ShowTooltipsItem->toolTip());
    ui->ViewerDisplay->setToolTip(viewerHint_);
    // 2. The radio groups' working copies.
    dateOption_ = Options.DateOption;
    CheckItem(dateGroup_, dateOption_);
    // The copy keeps the stored value and only the button goes through BackupItemOf, so OK without
    // a click hands back the value unchanged, even when no button stands for it.
    backupFreq_ = Options.BackupFreq;
    CheckItem(backupGroup_, BackupItemOf(backupFreq_));
    // 3. The General page.
    ui->StrictKidCheckBox->setChecked(Options.StrictChildChecks);
    ui->AutoBMCheckBox->setChecked(Options.AutoBookmarks);
    // This option and the next are stored as negatives: NoSplash false shows as a checked box.
    ui->ShowSplashCheckBox->setChecked(!Options.NoSplash);
    ui->EnableHintsCheckBox->setChecked(!Options.NoHints);
    ui->ShowTooltipsItem->setChecked(Options.ShowTooltips);
    ui->HideThumbnails->setChecked(Options.HideThumbnails);
    ui->ShowPersonIDItem->setChecked(Options.ShowPersonIDs);
    ui->EvidenceTooltips->setChecked(Options.EvidenceTooltips);
    ui->PersInfoTooltips->setChecked(Options.PersInfoTooltips);
    ui->ImmFamTooltips->setChecked(Options.ImmFamTooltips);
    ui->WithThumbnails->setChecked(Options.TooltipThumbnails);
    // Called directly because toggled is sent only when the box changes, and setChecked above may
    // have changed nothing.
    ShowTooltipsItemClick();
    ui->ShowHistorical->setChecked(Options.HistoricalTimelines);
    // The check mark is kept even when the box is greyed, so PageValues hands the stored choice
    // back.
    ui->ShowHistorical->setEnabled(Options.OnThisDayAvailable);
    // 4. The Database page.
    ShowOnLoadingState();
    // 5. The Report Viewer page.
    ui->ViewReportsCheckBox->setChecked(settings_.AutoMode);
    // Forgets a viewer that was chosen earlier and then cancelled.
    viewerPath_ = settings_.ViewApp;
    // The box always shows the viewer that OK would keep, also when there is
    // none.
    ShowViewerPath(viewerPath_, ProductNameOfFile(viewerPath_));
    // 6. The Surnames page.
    ui->CarryOverCheckBox->setChecked(Options.CarryOverSurnames);
    SNFormat = Options.SNFormat;
    // With -1 the group is hidden. Its first button is checked all the same, but SNFormat stays -1
    // because CheckItem does not write to it.
    ui->SurnameGB->setVisible(SNFormat != -1);
    CheckItem(surnameGroup_, SNFormat == -1 ? 0 : SNFormat);
    // 7. The Tools page.
    LoadToolsMenuPage();
    // 8. The page asked for.
    ui->OptionChoice->setCurrentRow(PageIndex);
    // The row signal comes only when the row changes, so the page is also turned here for a row
    // that was already current.
    OptionChoiceClick(ui->OptionChoice->currentRow());
    ui->OptionChoice->setFocus();
}

void TPreferencesDlg::ShowOnLoadingState()
{
    // Both buttons of a pair are set, because the checked button of an exclusive set cannot be
    // switched off by itself; it gives way only when its partner is switched on.
    ui->LastUsedPersonRadioButton->setChecked(settings_.State_Person);
    ui->UserPIDRadioButton->setChecked(!settings_.State_Person);
    ui->LastUsedFamilyRadioButton->setChecked(settings_.State_Family);
    ui->UserFIDRadioButton->setChecked(!settings_.State_Family);
    OnLoadingRadioButtonClick();
    // The box is filled only when a fixed ID is in use; otherwise it keeps whatever text it has.
    if (!settings_.State_Person)
        ui->PID_Edit->setText(QString::number(settings_.OL_Person));
    if (!settings_.State_Family)
        ui->FID_Edit->setText(QString::number(settings_.OL_Family));
    ui->LastUsedCheckBox->setChecked(settings_.Load_Last);
}

void TPreferencesDlg::OnLoadingRadioButtonClick()
{
    // The ID box and its button can be used only while the choice is not "last displayed".
    const bool personId = !ui->LastUsedPersonRadioButton->isChecked();
    ui->PID_Edit->setEnabled(personId);
    ui->PID_Button->setEnabled(personId);
    const bool familyId = !ui->LastUsedFamilyRadioButton->isChecked();
    ui->FID_Edit->setEnabled(familyId);
    ui->FID_Button->setEnabled(familyId);
}

void TPreferencesDlg::StoreOnLoadingIDs()
{
    // The namespace is spelled out because this method has the same name and would hide the free
    // function.
    kestrin::StoreOnLoadingIDs(settings_, database_.CurrentPersonId(), database_.CurrentFamilyId(),
                               ToStd(ui->PID_Edit->text()), ToStd(ui->FID_Edit->text()));
}

PreferencesPageValues TPreferencesDlg::PageValues() const
{
    PreferencesPageValues page;
    page.StrictChildChecks = ui->StrictKidCheckBox->isChecked();
    page.AutoBookmarks = ui->AutoBMCheckBox->isChecked();
    page.ShowSplash = ui->ShowSplashCheckBox->isChecked();
    page.EnableHints = ui->EnableHintsCheckBox->isChecked();
    // The groups' values come from the working copies, not from the buttons, as a stored value may
    // have no button.
    page.DateOption = dateOption_;
    page.BackupFreq = backupFreq_;
    page.ShowTooltips = ui->ShowTooltipsItem->isChecked();
    page.EvidenceTooltips = ui->EvidenceTooltips->isChecked();
    page.PersInfoTooltips = ui->PersInfoTooltips->isChecked();
    page.ImmFamTooltips = ui->ImmFamTooltips->isChecked();
    page.TooltipThumbnails = ui->WithThumbnails->isChecked();
    page.ShowPersonIDs = ui->ShowPersonIDItem->isChecked();
    page.HideThumbnails = ui->HideThumbnails->isChecked();
    page.HistoricalTimelines = ui->ShowHistorical->isChecked();
    page.LastDisplayedPerson = ui->LastUsedPersonRadioButton->isChecked();
    page.LastDisplayedFamily = ui->LastUsedFamilyRadioButton->isChecked();
    page.PersonIdText = ToStd(ui->PID_Edit->text());
    page.FamilyIdText = ToStd(ui->FID_Edit->text());
    page.LoadLast = ui->LastUsedCheckBox->isChecked();
    page.AutoMode = ui->ViewReportsCheckBox->isChecked();
    // Taken from the working copy, since the text in the display box may be shortened.
    page.ViewerPath = viewerPath_;
    page.CarryOverSurnames = ui->CarryOverCheckBox->isChecked();
    return page;
}

void TPreferencesDlg::OKBtnClick()
{
    // Applied before the surnames are reformatted, which reads Options.
    ApplyPreferencesPage(PageValues(), Options, settings_, database_.CurrentPersonId(),
                         database_.CurrentFamilyId());
    // The mark outlives a Cancel, just as the changed exceptions do, so the reformatting then
    // happens at the next OK.
    if (exceptions_.Changed()) {
        ReformatAllSurnames(0);
        // Cleared only after the reformatting has finished: if that ends in an exception, the next
        // OK tries again.
        exceptions_.ClearChanged();
    }
    accept();
}

void TPreferencesDlg::CancelBtnClick()
{
    // The ID boxes are read again at program end, so an ID typed and then cancelled has to be put
    // back now and not only at the next show.
    ShowOnLoadingState();
    reject();
}

void TPreferencesDlg::ReformatAllSurnames(int /*flag*/)
{
    WaitCursorGuard wait(database_.Services().Cursor());
    // All the surnames are changed within one edit scope. The exceptions used are the copy that
    // FillExceptionRows installed in the display settings.
    EditScope scope(database_);
    kestrin::ReformatAllSurnames(scope, Options.SNFormat, database_.Display().Exceptions);
}

void TPreferencesDlg::OptionChoiceClick(int row)
{
    // A list without a current row gives -1, which leaves the page as it is. Rows and pages must
    // stand in the same order, as the row number is used as the page number.
    if (row >= 0 && row < ui->PageControl->count())
        ui->PageControl->setCurrentIndex(row);
}

void TPreferencesDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp(PreferencesHelpTopic(ui->OptionChoice->currentRow()));
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPreferencesDlg::ShowTooltipsItemClick()
{
    const bool enabled = ui->ShowTooltipsItem->isChecked();
    ui->EnhancedTooltipsGB->setEnabled(enabled);
    // The boxes are only greyed and keep their check marks, so switching tooltips on again brings
    // back the earlier choice.
    for (QCheckBox* box :
         {ui->EvidenceTooltips, ui->PersInfoTooltips, ui->ImmFamTooltips, ui->WithThumbnails})
        box->setEnabled(enabled);
}

void TPreferencesDlg::ShowTooltipsLabelClick()
{
    // The toggle sends the box's own signal, so the dependent boxes follow without a further call.
    ui->ShowTooltipsItem->toggle();
}

void TPreferencesDlg::PID_ButtonClick()
{
    // Without a picker, or when it gives 0, the typed ID stays.
    if (const RecordId id = PickPerson ? PickPerson() : 0; id != 0)
        ui->PID_Edit->setText(QString::number(id));
}

void TPreferencesDlg::FID_ButtonClick()
{
    if (const RecordId id = PickFamily ? PickFamily() : 0; id != 0)
        ui->FID_Edit->setText(QString::number(id));
}

bool TPreferencesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of the event here; events not taken go on to the control.
    if (watched == ui->ShowTooltipsLabel && event->type() == QEvent::MouseButtonRelease) {
        ShowTooltipsLabelClick();
        return true;
    }
    if ((watched == ui->PID_Edit || watched == ui->FID_Edit) && event->type() == QEvent::KeyPress) {
        // OnLoadID_EditKeyPress: digits and backspace only.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A letter is printable and not a digit, so it is refused with a beep. Backspace carries a
        // control character or no text, fails the first tests and gets through.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(text.size() == 1 && text.at(0) >= '0' && text.at(0) <= '9')) {
            QApplication::beep();
            return true;
        }
    }
    if (watched == ui->CustomTools_ListView || watched == ui->Exc_ListView) {
        auto* list = static_cast<QTreeWidget*>(watched);
        // Leaving the list drops its selection, so the buttons that work on a selected row depend
        // on not taking the focus when they are clicked.
        if (event->type() == QEvent::FocusOut && LeavesByUser(event)) {
            list->clearSelection();
            list->setCurrentItem(nullptr);
        }
        // Runs after the clearing above, so the buttons are set from the selection that is left.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (list == ui->CustomTools_ListView)
                CustomTools_ListViewSelectItem();
            else
                UpdateExceptionButtons();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Report Viewer page ----

void TPreferencesDlg::ReportViewerButtonClick()
{
    FileDialogRequest request;
    request.Title = "Select Report Viewer Application";
    request.Filter = "All Files (*.*)|*.*";
    // The search starts in the folder of the present viewer; with no viewer the initial path is
    // empty.
    request.InitialPath = std::filesystem::path(viewerPath_).parent_path();
    const auto chosen = database_.Services().Dialogs().Ask(request);
    if (!chosen)
        return;
    const OfferedProgram program = ProgramOfFile(*chosen);
    // A file that is not a program leaves the present viewer in place.
    if (!program.IsProgram) {
        database_.Services().Messages().ShowMessageBox(GetErrStr("ERR_NOTAPPLICATION_STR"),
                                                       MkError);
        return;
    }
    // Only the working copy changes; settings_ gets the new path on OK.
    viewerPath_ = program.Program.string();
    ShowViewerPath(viewerPath_, program.Name);
}

void TPreferencesDlg::DefaultReportViewerButtonClick()
{
    // Going back to the default also switches off automatic viewing. Like the path, this takes
    // effect only on OK.
    ui->ViewReportsCheckBox->setChecked(false);
    viewerPath_ = LookupDefaultReportViewer("*.rtf");
    ShowViewerPath(viewerPath_, ProductNameOfFile(viewerPath_));
}

// ---- Tools page ----

void TPreferencesDlg::LoadToolsMenuPage()
{
    ui->CustomTools_ListView->clearSelection();
    ui->CustomTools_ListView->clear();
    // The old list's path must not stay on display, as no row is selected after the reload.
    ShowPath(ui->CustomDisplay, {});
    for (const ToolRow& row : ToolRowsOfMenuItems(Options.ToolsMenuItems)) {
        auto* item = new QTreeWidgetItem(ui->CustomTools_ListView, {FromStd(row.Caption)});
        // The path travels with its row, so it stays with the right program when other rows are
        // removed.
        item->setData(0, PathRole, FromStd(row.Path));
    }
    UpdateToolsButtons();
}

void TPreferencesDlg::StoreToolsMenuItems()
{
    std::vector<ToolRow> rows;
    // Reads the rows back in the order shown, the reverse of LoadToolsMenuPage, with the path
    // taken from the row's hidden data.
    for (int i = 0; i < ui->CustomTools_ListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui->CustomTools_ListView->topLevelItem(i);
        rows.push_back({ToStd(item->text(0)), ToStd(item->data(0, PathRole).toString())});
    }
    Options.ToolsMenuItems = kestrin::StoreToolsMenuItems(rows);
}

void TPreferencesDlg::UpdateToolsButtons()
{
    const bool one = SelectedRow(ui->CustomTools_ListView) >= 0;
    ui->Custom_RemoveSpeedButton->setEnabled(one);
    ui->Custom_EditSpeedButton->setEnabled(one);
}

void TPreferencesDlg::CustomTools_ListViewSelectItem()
{
    const int row = SelectedRow(ui->CustomTools_ListView);
    QString path;
    if (row >= 0)
        path = ui->CustomTools_ListView->topLevelItem(row)->data(0, PathRole).toString().trimmed();
    // With no single row selected the path is empty, which clears the box.
    ShowPath(ui->CustomDisplay, path);
    UpdateToolsButtons();
}

bool TPreferencesDlg::AddToolRow(const OfferedProgram& program)
{
    MessageSink& messages = database_.Services().Messages();
    // The Add button and a dropped file both end here, so both get the same checks and messages. A
    // refused program leaves the list as it was.
    if (!program.IsProgram) {
        messages.ShowMessageBox(GetErrStr("ERR_NOTAPPLICATION_STR"), MkError);
        return false;
    }
    // The main window keeps only this many: a further one would be lost at
    // the next start.
    if (ui->CustomTools_ListView->topLevelItemCount() >= MaxToolsMenuItems) {
        messages.ShowMessageBox(FormatStr(TextTable::Err, "ERR_TOOLSMENUFULL", MaxToolsMenuItems),
                                MkError);
        return false;
    }
    // Naming the list as parent appends the row and hands its ownership to the list.
    auto* item = new QTreeWidgetItem(ui->CustomTools_ListView, {FromStd(program.Name)});
    item->setData(0, PathRole, FromStd(program.Program.string()));
    return true;
}

void TPreferencesDlg::Custom_AddSpeedButtonClick()
{
    FileDialogRequest request;
    request.Title = "Select External Application";
    request.Filter = "All Files (*.*)|*.*";
    request.InitialPath = "/usr/bin";
    // The result is not needed, as AddToolRow has already told the user about a refusal.
    if (const auto chosen = database_.Services().Dialogs().Ask(request))
        AddToolRow(ProgramOfFile(*chosen));
}

void TPreferencesDlg::Custom_EditSpeedButtonClick()
{
    const int row = SelectedRow(ui->CustomTools_ListView);
    if (row < 0)
        return;
    QTreeWidgetItem* item = ui->CustomTools_ListView->topLevelItem(row);
    const auto text = AskText(StringApplicationName, ToStd(item->text(0)));
    if (!text)
        return;
    const std::string trimmed = Trim(*text);
    // A name of blanks only is ignored and the old one stays. The program's path is not touched by
    // a rename.
    if (!trimmed.empty())
        item->setText(0, FromStd(trimmed));
}

void TPreferencesDlg::Custom_RemoveSpeedButtonClick()
{
    const int row = SelectedRow(ui->CustomTools_ListView);
    if (row < 0)
        return;
    QTreeWidgetItem* item = ui->CustomTools_ListView->topLevelItem(row);
    const std::string question =
        FormatStr(TextTable::Msg, "MSG_REMOVEAPPLICATION", ToStd(item->text(0)));
    if (database_.Services().Messages().ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    // Deleting the item also takes it out of the list.
    delete item;
    ShowPath(ui->CustomDisplay, {});
    UpdateToolsButtons();
}

void TPreferencesDlg::Custom_CleanupSpeedButtonClick()
{
    // Goes from the last row to the first because a deletion moves up the rows behind it: when row
    // 2 of 4 goes, the old row 3 becomes row 2, but it has been checked already.
    for (int i = ui->CustomTools_ListView->topLevelItemCount(); i-- > 0;) {
        QTreeWidgetItem* item = ui->CustomTools_ListView->topLevelItem(i);
        const std::string path = ToStd(item->data(0, PathRole).toString().trimmed());
        std::error_code error;
        // With the error code given, a path that cannot be examined throws nothing and counts as
        // no file, so its row is removed too.
        if (path.empty() || !std::filesystem::is_regular_file(path, error))
            delete item;
    }
    // The selected row may be among those deleted, so the path box and the buttons are set afresh.
    CustomTools_ListViewSelectItem();
}

// ---- Dropped files ----

void TPreferencesDlg::dragEnterEvent(QDragEnterEvent* event)
{
    const int page = ui->PageControl->currentIndex();
    // Only the Report Viewer and Tools pages have a use for a file; elsewhere the drag is not
    // accepted.
    if (event->mimeData()->hasUrls() && (page == ReportViewerPage || page == ToolsPage))
        event->acceptProposedAction();
}

void TPreferencesDlg::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first of several dropped files is used, and only if it is a local one.
    if (!urls.isEmpty() && urls.front().isLocalFile())
        DropFile(ToStd(urls.front().toLocalFile()));
    event->acceptProposedAction();
}

void TPreferencesDlg::DropFile(const std::filesystem::path& file)
{
    const int page = ui->PageControl->currentIndex();
    // The page is tested here as well, so a call that does not come from a drag is held to the
    // same rule.
    if ((page != ReportViewerPage && page != ToolsPage) || file.empty())
        return;
    const OfferedProgram program = ProgramOfFile(file);
    // The Tools page adds the program to its list; on the Report Viewer page it becomes the
    // viewer.
    if (page == ToolsPage) {
        AddToolRow(program);
        return;
    }
    if (!program.IsProgram) {
        database_.Services().Messages().ShowMessageBox(GetErrStr("ERR_NOTAPPLICATION_STR"),
                                                       MkError);
        return;
    }
    viewerPath_ = program.Program.string();
    ShowViewerPath(viewerPath_, program.Name);
}

// ---- Surnames page ----

// The list shows the exceptions after every change, and the database's
// display settings take a copy of them at once.
void TPreferencesDlg::FillExceptionRows(int selectRow)
{
    InstallSurnameExceptions(database_, exceptions_);
    QTreeWidget* list = ui->Exc_ListView;
    list->clear();
    // Rows are added in the order of Rows(), so a row number in the list is also the index into
    // the exceptions. The handlers below depend on that.
    for (const std::string& row : exceptions_.Rows())
        new QTreeWidgetItem(list, {FromStd(row)});
    // A row of -1, or one past the end, selects nothing.
    if (selectRow >= 0 && selectRow < list->topLevelItemCount()) {
        list->setCurrentItem(list->topLevelItem(selectRow));
        list->topLevelItem(selectRow)->setSelected(true);
    }
    UpdateExceptionButtons();
}

void TPreferencesDlg::UpdateExceptionButtons()
{
    const bool one = SelectedRow(ui->Exc_ListView) >= 0;
    ui->Exc_DeleteSpeedButton->setEnabled(one);
    ui->Exc_EditSpeedButton->setEnabled(one);
}

void TPreferencesDlg::Exc_NewSpeedButtonClick()
{
    const auto text = AskText(StringSurnameException, {});
    if (!text)
        return;
    const int row = exceptions_.Add(*text);
    // A negative row means nothing was added, so there is nothing to redraw.
    if (row >= 0)
        FillExceptionRows(row);
}

void TPreferencesDlg::Exc_EditSpeedButtonClick()
{
    const int row = SelectedRow(ui->Exc_ListView);
    if (row < 0)
        return;
    const auto text = AskText(StringSurnameException, exceptions_.Rows()[static_cast<size_t>(row)]);
    if (!text)
        return;
    // The list is kept in sorted order, so a changed text may land on another row; the returned
    // row is the one to select.
    const int moved = exceptions_.Edit(static_cast<size_t>(row), *text);
    if (moved >= 0)
        FillExceptionRows(moved);
}

void TPreferencesDlg::Exc_DeleteSpeedButtonClick()
{
    const int row = SelectedRow(ui->Exc_ListView);
    if (row < 0)
        return;
    // The question quotes the exception, so it is put together before the removal.
    const std::string question = FormatStr(TextTable::Msg, "MSG_DELETEEXCEPTION",
                                           exceptions_.Rows()[static_cast<size_t>(row)]);
    if (database_.Services().Messages().ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    exceptions_.Remove(static_cast<size_t>(row));
    FillExceptionRows(-1);
}

void TPreferencesDlg::Exc_ListViewColumnClick()
{
    // The sorting is done by exceptions_ and not by the widget, which keeps row numbers and
    // indexes in step.
    exceptions_.SetAscending(!exceptions_.Ascending());
    FillExceptionRows(-1);
}

void TPreferencesDlg::SurnameGBClick(int item)
{
    // Reached only by a click, so a format of -1 survives until the user picks one.
    SNFormat = item;
}

// ---- The Autotexts page ------------------------------------------------------
void TPreferencesDlg::SetUpAutotexts()
{
    connect(ui->Autotxt_NewSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Autotxt_NewSpeedButtonClick);
    connect(ui->Autotxt_EditSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Autotxt_EditSpeedButtonClick);
    connect(ui->Autotxt_DeleteSpeedButton, &QPushButton::clicked, this,
            &TPreferencesDlg::Autotxt_DeleteSpeedButtonClick);
    connect(ui->Autotxt_ListView, &QTreeWidget::itemSelectionChanged, this,
            &TPreferencesDlg::Autotxt_ListViewSelectItem);
    // A double click opens the same editor as the Edit button; the handler looks at the selection
    // and not at the clicked item.
    connect(ui->Autotxt_ListView, &QTreeWidget::itemDoubleClicked, this,
            &TPreferencesDlg::Autotxt_EditSpeedButtonClick);
    // Gives the two texts just as they were typed, or no value when the dialog is cancelled.
    AskAutotext = [this](const Autotext& preset) -> std::optional<Autotext> {
        TAutotextEditDlg dialog(database_.Services(), this);
        dialog.ShortcutEdit()->setText(FromStd(preset.Shortcut));
        dialog.AutotextEdit()->setText(FromStd(preset.Text));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return Autotext{dialog.ShortcutEdit()->text().toStdString(),
                        dialog.AutotextEdit()->text().toStdString()};
    };
    // Starting widths, which ReadAutotexts replaces later in the constructor when the settings
    // file can be read.
    ui->Autotxt_ListView->setColumnWidth(0, DefaultShortcutWidth);
    ui->Autotxt_ListView->setColumnWidth(1, DefaultTextWidth);
    ShareListWidth(*ui->Autotxt_ListView, {1});
}

void TPreferencesDlg::InstallAutotextService()
{
    InstallAutotexts(&Autotexts, [this] {
        // Ctrl+F3 in a field of a window shown over this one does nothing.
        if (isVisible())
            return;
        // Set before exec, because FormShow reads it while the window is being shown.
        PageIndex = AutotextsPage;
        exec();
    });
}

void TPreferencesDlg::UninstallAutotextService()
{
    UninstallAutotexts(&Autotexts);
}

void TPreferencesDlg::ReadAutotexts(const IniFile& file)
{
    Autotexts.Read(file);
    // A width that is not in the file falls back to the default.
    ui->Autotxt_ListView->setColumnWidth(
        0, file.ReadInteger(AutotextColumnsSection, ShortcutWidthKey, DefaultShortcutWidth));
    ui->Autotxt_ListView->setColumnWidth(
        1, file.ReadInteger(AutotextColumnsSection, TextWidthKey, DefaultTextWidth));
}

bool TPreferencesDlg::WriteAutotexts(IniFile& file) const
{
    // The result is kept for the end, so a failure here does not stop the column widths from being
    // written.
    const bool listWritten = Autotexts.Write(file);
    file.EraseSection(AutotextColumnsSection);
    // True only if both widths and the list were written; if the first width fails, the second is
    // not tried.
    return file.WriteInteger(AutotextColumnsSection, ShortcutWidthKey,
                             ui->Autotxt_ListView->columnWidth(0)) &&
           file.WriteInteger(AutotextColumnsSection, TextWidthKey,
                             ui->Autotxt_ListView->columnWidth(1)) &&
           listWritten;
}

void TPreferencesDlg::FillAutotextRows(int selectRow)
{
    QTreeWidget* list = ui->Autotxt_ListView;
    list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(Autotexts.Size()));
    // The rows are made without a parent and added in one go, so the list is updated once; it owns
    // them from then on. They follow the order of Items(), which lets a row number serve as an
    // index.
    for (const Autotext& item : Autotexts.Items())
        rows.push_back(new QTreeWidgetItem({FromStd(item.Shortcut), FromStd(item.Text)}));
    list->addTopLevelItems(rows);
    if (selectRow >= 0 && selectRow < list->topLevelItemCount()) {
        list->setCurrentItem(list->topLevelItem(selectRow));
        // Brings the row into view in a long list.
        list->scrollToItem(list->topLevelItem(selectRow));
    }
    UpdateAutotextButtons();
}

void TPreferencesDlg::UpdateAutotextButtons()
{
    const bool one = ui->Autotxt_ListView->selectedItems().size() == 1;
    ui->Autotxt_DeleteSpeedButton->setEnabled(one);
    ui->Autotxt_EditSpeedButton->setEnabled(one);
}

void TPreferencesDlg::Autotxt_ListViewSelectItem()
{
    UpdateAutotextButtons();
}

void TPreferencesDlg::Autotxt_NewSpeedButtonClick()
{
    const auto entered = AskAutotext(Autotext{});
    if (!entered)
        return;
    const AutotextPageChange change = NewAutotext(Autotexts, entered->Shortcut, entered->Text,
                                                  ConfirmReplace(database_.Services().Messages()));
    // Nothing has changed, for example after a refused replacement, so the list and its selection
    // stay.
    if (!change.Changed)
        return;
    FillAutotextRows(change.SelectRow);
    // Filling has scrolled to the new entry; the selection is then dropped, so the entry is
    // visible but Edit and Delete stay grey.
    ui->Autotxt_ListView->clearSelection();
    UpdateAutotextButtons();
}

void TPreferencesDlg::Autotxt_EditSpeedButtonClick()
{
    const QList<QTreeWidgetItem*> selected = ui->Autotxt_ListView->selectedItems();
    if (selected.size() != 1)
        return;
    const int row = ui->Autotxt_ListView->indexOfTopLevelItem(selected.front());
    // Keeps the index within the autotexts before it is used on Items().
    if (row < 0 || static_cast<std::size_t>(row) >= Autotexts.Size())
        return;
    const auto entered = AskAutotext(Autotexts.Items()[static_cast<std::size_t>(row)]);
    if (!entered)
        return;
    // Receives the row as well, so that the entry being edited is known; the confirmation is there
    // for a text that would be replaced.
    const AutotextPageChange change = EditAutotext(Autotexts, row, entered->Shortcut, entered->Text,
                                                   ConfirmReplace(database_.Services().Messages()));
    if (change.Changed)
        FillAutotextRows(change.SelectRow);
}

void TPreferencesDlg::Autotxt_DeleteSpeedButtonClick()
{
    const QList<QTreeWidgetItem*> selected = ui->Autotxt_ListView->selectedItems();
    if (selected.size() != 1)
        return;
    const int row = ui->Autotxt_ListView->indexOfTopLevelItem(selected.front());
    if (row < 0 || static_cast<std::size_t>(row) >= Autotexts.Size())
        return;
    // Refers to the text inside the list itself, so it may be used only until the Delete below.
    const std::string& shortcut = Autotexts.Items()[static_cast<std::size_t>(row)].Shortcut;
    if (database_.Services().Messages().ShowMessageBox(
            FormatStr(TextTable::Msg, "MSG_DELETEAUTOTEXT", shortcut), MkConfirm) != MrYes)
        return;
    Autotexts.Delete(static_cast<std::size_t>(row));
    // The rows behind the deleted one have moved up, so the list is filled again and no row is
    // selected.
    FillAutotextRows(-1);
}

} // namespace kestrin
