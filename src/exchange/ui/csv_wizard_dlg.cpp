/*
 * Leads through the pages of a notebook, gathers the export's choices from the widgets and runs
 * the export from its last page. BaseName and OutputFolder are kept as members and copied to the
 * widgets, while sections and delimiters live in the check boxes and radio buttons alone.
 * Options() reads both kinds afresh, for the summary on the last page as well as for the writer.
 * Every page change must be followed by UpdatePage, which sets the buttons and fills that summary.
 */
#include "exchange/ui/csv_wizard_dlg.h"

#include "dialogs/ui/autotext_hook.h"
#include "exchange/csv_wizard_logic.h"
#include "model/command_result.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "text/text_tables.h"
#include "ui_csv_wizard_dlg.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QStyle>

#include <filesystem>

namespace kestrin {

namespace {

constexpr int CsvHelpTopic = 5013;

// Drops trailing slashes but keeps a lone "/", then cuts the middle out of the path until it fits
// the control's width less lessWidth pixels. "/home/a//" becomes "/home/a". The width is held at 0
// or more for a control narrower than that margin.
QString ElidedFolder(const QWidget* control, const std::string& folder, int lessWidth)
{
    QString text = ToQString(folder);
    while (text.size() > 1 && text.endsWith('/'))
        text.chop(1);
    return control->fontMetrics().elidedText(text, Qt::ElideMiddle,
                                             std::max(0, control->width() - lessWidth));
}

} // namespace

TCSVWizardDlg::TCSVWizardDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database), ui(std::make_unique<Ui::TCSVWizardDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    EnableAutotext(ui->FilenameBaseEdit);
    // Takes the larger of the layout's wish and the designed size in each direction, so a long
    // translation or a large font still fits in the fixed window.
    setFixedSize(sizeHint().expandedTo(size()));
    connect(ui->NextBtn, &QPushButton::clicked, this, &TCSVWizardDlg::NextBtnClick);
    connect(ui->BackBtn, &QPushButton::clicked, this, &TCSVWizardDlg::BackBtnClick);
    // The member needs this-> here: plain "database" would name the constructor's parameter, which
    // the inner lambda does not capture.
    connect(ui->ExportBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { ExportBtnClick(); }); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->FilenameBaseEdit, &QLineEdit::textChanged, this,
            &TCSVWizardDlg::FilenameBaseEditChange);
    connect(ui->FilenameOutDirBrowseButton, &QPushButton::clicked, this,
            &TCSVWizardDlg::FilenameOutDirBrowseButtonClick);
    FormCreate();
    WindowMade(*this);
}

TCSVWizardDlg::~TCSVWizardDlg() = default;

void TCSVWizardDlg::FormCreate()
{
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QPixmap picture = icon.pixmap(size, size);
    // When the style has no such icon the pixmap is null and the label keeps what the form gave
    // it.
    if (!picture.isNull()) {
        ui->WarningImage->setPixmap(picture);
        ui->WarningImage->setFixedSize(picture.size() / picture.devicePixelRatio());
    }
    QPalette palette = ui->WarningPanel1->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    ui->WarningPanel1->setPalette(palette);
}

int TCSVWizardDlg::Page() const
{
    return ui->Notebook1->currentIndex();
}

void TCSVWizardDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TCSVWizardDlg::FormShow()
{
    // Only empty values are filled in, so a name and folder set by the caller, or left from an
    // earlier show, survive.
    if (BaseName.empty())
        BaseName = GetGeneralStr("STR_UNTITLED");
    {
        // A name the caller gives is shown as it is.
        const QSignalBlocker quiet(ui->FilenameBaseEdit);
        ui->FilenameBaseEdit->setText(ToQString(BaseName));
        // With the modified flag off, FilenameBaseEditChange leaves the text uncleaned; the flag
        // turns on once the user edits it.
        ui->FilenameBaseEdit->setModified(false);
    }
    if (OutputFolder.empty()) {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty())
            documents = QDir::homePath();
        OutputFolder = documents.toStdString();
    }
    ShowFolder();
    // Each show starts at the first page, yet the choices made on the others stay as they were.
    // UpdatePage has to follow, since the buttons still match the page last seen.
    ui->Notebook1->setCurrentIndex(0);
    UpdatePage();
    ui->TextItem0->setText("\" [" + ToQString(GetGeneralStr("STR_DEFAULT")) + "]");
    ui->TextItem1->setText("'");
}

void TCSVWizardDlg::ShowFolder()
{
    ui->FilenameOutDirEdit->setText(ElidedFolder(ui->FilenameOutDirEdit, OutputFolder, 8));
    // The wider margin of 20 leaves room for the " -" that is added after the path has been
    // shortened.
    ui->FinalLocnLabel2->setText(ElidedFolder(ui->FinalLocnLabel2, OutputFolder, 20) + " -");
}

void TCSVWizardDlg::NextBtnClick()
{
    // The clamp keeps the index on an existing page even if the slot is called on the last one.
    ui->Notebook1->setCurrentIndex(std::min(Page() + 1, CsvWizardPageCount - 1));
    UpdatePage();
}

void TCSVWizardDlg::BackBtnClick()
{
    ui->Notebook1->setCurrentIndex(std::max(Page() - 1, 0));
    UpdatePage();
}

void TCSVWizardDlg::UpdatePage()
{
    const CsvPageButtons buttons = CsvWizardButtons(Page());
    ui->BackBtn->setEnabled(buttons.Back);
    ui->NextBtn->setEnabled(buttons.Next);
    ui->ExportBtn->setEnabled(buttons.Export);
    // The rest fills the summary, which depends on all earlier pages, so it is rebuilt each time
    // the last page is reached and skipped elsewhere.
    if (Page() != CsvWizardPageCount - 1)
        return;
    const CsvExportOptions options = Options();
    const QFontMetrics metrics = ui->FilelistLabel1->fontMetrics();
    const CsvFileColumns columns =
        CsvFinalFileColumns(options, ui->FilelistLabel1->width(), [&](std::string_view text) {
            // Text is measured in the label's own font, so the list is fitted by real pixel widths
            // and not by a count of characters. The first label's width is the one passed for the
            // split into two columns.
            return metrics.horizontalAdvance(ToQString(text));
        });
    ui->FilelistLabel1->setText(ToQString(columns.First));
    ui->FilelistLabel2->setText(ToQString(columns.Second));
    const QList<QAbstractButton*> fieldItems{ui->FieldItem0, ui->FieldItem1, ui->FieldItem2,
                                             ui->FieldItem3};
    for (const QAbstractButton* item : fieldItems) {
        // The label is derived from the caption of the checked button, so the summary follows the
        // wording on the form.
        if (item->isChecked())
            ui->FieldDelimLabel->setText(
                ToQString(CsvFieldDelimiterLabel(item->text().toStdString())));
    }
    ui->TextDelimLabel->setText(ToQString(CsvTextDelimiterLabel(options.Delimiter)));
}

std::string TCSVWizardDlg::FitFileName(std::string_view fileName, const QWidget* label) const
{
    const QFontMetrics metrics = label->fontMetrics();
    return FitCsvFileName(fileName, label->width(), [&](std::string_view text) {
        return metrics.horizontalAdvance(ToQString(text));
    });
}

void TCSVWizardDlg::FilenameBaseEditChange(const QString& text)
{
    QLineEdit* edit = ui->FilenameBaseEdit;
    // True for typed or pasted changes and false after setText, so only what the user enters is
    // cleaned.
    if (edit->isModified()) {
        const QString cleaned = ToQString(CleanCsvBaseName(text.toStdString()));
        if (cleaned != text) {
            const int caret = edit->cursorPosition();
            // setText would call this slot again, clears the modified flag and moves the caret to
            // the end. Hence the blocked signals, and the flag and caret being put back
            // afterwards.
            const QSignalBlocker quiet(edit);
            edit->setText(cleaned);
            edit->setModified(true);
            edit->setCursorPosition(caret);
        }
    }
    // Reads the edit again because the parameter may still hold the text from before cleaning.
    BaseName = edit->text().toStdString();
}

void TCSVWizardDlg::FilenameOutDirBrowseButtonClick()
{
    std::error_code error;
    // The overload with an error code does not throw; a folder that is gone or unreadable gives an
    // empty start, and Qt then picks the place itself.
    const QString start =
        std::filesystem::is_directory(OutputFolder, error) ? ToQString(OutputFolder) : QString();
    // The dialog lets the user type and create a folder of a new name.
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Output location"), start);
    if (chosen.isEmpty())
        return;
    OutputFolder = chosen.toStdString();
    ShowFolder();
}

std::array<QCheckBox*, CsvSectionCount> TCSVWizardDlg::SectionBoxes() const
{
    // The order is a contract: box i switches Sections[i], so the children box at index 2 sets
    // Sections[2]. Moving an entry here would export the wrong section.
    return {ui->PeopleCheckBox1, ui->FamiliesCheckBox, ui->ChildrenCheckBox, ui->NamesCheckBox,
            ui->PFactsCheckBox,  ui->FFactsCheckBox,   ui->NotesCheckBox,    ui->SourcesCheckBox,
            ui->PAttachCheckBox, ui->FAttachCheckBox};
}

CsvExportOptions TCSVWizardDlg::Options() const
{
    CsvExportOptions options;
    const auto boxes = SectionBoxes();
    for (int i = 0; i < CsvSectionCount; ++i)
        options.Sections[i] = boxes[i]->isChecked();
    const QList<QAbstractButton*> fieldItems{ui->FieldItem0, ui->FieldItem1, ui->FieldItem2,
                                             ui->FieldItem3};
    for (int i = 0; i < fieldItems.size(); ++i) {
        // The position in the list is the item number: with FieldItem2 checked the separator is
        // CsvSeparatorOfItem(2). If none is checked, the default of CsvExportOptions stands.
        if (fieldItems[i]->isChecked())
            options.Separator = CsvSeparatorOfItem(i);
    }
    options.Delimiter = CsvDelimiterOfItem(ui->TextItem1->isChecked() ? 1 : 0);
    options.ProtectFormulas = ui->ProtectCheckBox->isChecked();
    options.Folder = OutputFolder;
    options.BaseName = BaseName;
    return options;
}

void TCSVWizardDlg::ExportBtnClick()
{
    CsvExportResult result;
    {
        // The inner block ends the edit scope and the wait cursor before a message box can open.
        // The result is declared outside it so that it outlives both.
        WaitCursorGuard wait(database.Services().Cursor());
        // Lets the window repaint before the writing keeps this thread busy.
        ProcessPendingEvents();
        NullProgress quiet;
        // Renumbering owned records is bookkeeping: the database is not
        // marked modified by an export.
        EditScope scope(database, EditScope::Housekeeping);
        // Options() is read at this moment, so the files follow the widgets as they stand at the
        // click. Without a progress object from the caller the quiet one takes its place.
        result = WriteCsvFiles(scope.Store(), Options(),
                               ExportProgress != nullptr ? *ExportProgress : quiet);
    }
    if (!result.Ok)
        database.Services().Messages().ShowMessageBox(GetErrStr("ERR_CSVSAVEERROR"), MkError);
    // Comes after the message, so the box appears while the wizard is still open.
    accept();
}

void TCSVWizardDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // A topic set earlier is kept; only 0 is replaced by the wizard's own.
        if (helpContext == 0)
            helpContext = CsvHelpTopic;
        ShowContextHelp(helpContext, database.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
