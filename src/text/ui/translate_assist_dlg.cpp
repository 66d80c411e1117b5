/*
 * Runs a modal-style tool dialog that writes a language template, applies a language file for a
 * test, or asks for a revert through its result code. The owner fills in the version, the English
 * flag and the two section callbacks before the buttons are used, as the handlers pass them on to
 * ProcessLanguageFile. A test sets tested_, which is never cleared: from then on the template
 * button stays disabled and the Done button reports the test.
 */
#include "text/ui/translate_assist_dlg.h"

#include "language/language_file.h"
#include "model/database.h"
#include "model/file_dialogs.h"
#include "model/message_box.h"
#include "model/paths.h"
#include "model/progress.h"
#include "model/ui/window_made.h"
#include "ui_translate_assist_dlg.h"

#include <QPushButton>

#include <algorithm>

namespace kestrin {

namespace {

// Pairs of label and pattern parted by "|"; several patterns for one label are parted by ";".
constexpr const char* LanguageFilter = "Language Files (*.LNG)|*.LNG;*.lng|All files (*.*)|*.*";

} // namespace

TTranslateAssistDlg::TTranslateAssistDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database), ui(std::make_unique<Ui::TTranslateAssistDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The lambda reads doneResult_ at the click, so a test made after construction changes the
    // code returned.
    connect(ui->DoneBtn, &QPushButton::clicked, this, [this] { done(doneResult_); });
    connect(ui->TemplateBtn, &QPushButton::clicked, this, &TTranslateAssistDlg::TemplateBtnClick);
    connect(ui->TestBtn, &QPushButton::clicked, this, &TTranslateAssistDlg::TestBtnClick);
    connect(ui->RevertButton, &QPushButton::clicked, this, &TTranslateAssistDlg::RevertButtonClick);
    // Comes last, so that the dialog is passed on with its controls and connections in place.
    WindowMade(*this);
}

TTranslateAssistDlg::~TTranslateAssistDlg()
{
    ProcessLanguageFile({}, LanguageFileMode::Release);
}

void TTranslateAssistDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    // move() places the top left corner, so half the dialog's own size is taken off. With the
    // parent's centre at (500, 400) and a dialog of 300 by 200, rect().center() is (149, 99) and
    // the corner goes to (351, 301).
    if (parentWidget() != nullptr)
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
}

void TTranslateAssistDlg::FormShow()
{
    // Worked out again at each show, as one dialog object may be shown more than once.
    doneResult_ = tested_ ? TestedResult : DoneResult;
    ui->TemplateBtn->setEnabled(EnglishInUse && !tested_);
}

void TTranslateAssistDlg::TemplateBtnClick()
{
    std::string version = ProgramVersion;
    // "8.3" becomes "8-3", giving "EnglishTemplate_v8-3.lng" with its only dot before the
    // extension.
    std::replace(version.begin(), version.end(), '.', '-');
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Save;
    request.Title = "Save English language template";
    request.Filter = LanguageFilter;
    request.DefaultExtension = "lng";
    request.InitialPath = UserDataFolder() / ("EnglishTemplate_v" + version + ".lng");
    request.ConfirmOverwrite = true;
    EnsureFolder(UserDataFolder());
    const auto path = database.Services().Dialogs().Ask(request);
    if (!path)
        return;
    LanguageFileResult result;
    {
        // The block ends the wait cursor before a message box can open.
        WaitCursorGuard wait(database.Services().Cursor());
        LanguageFileOptions options;
        options.ProgramVersion = ProgramVersion;
        options.StartEmpty = true;
        options.FormSections = TemplateSections;
        result = ProcessLanguageFile(*path, LanguageFileMode::Write, options);
    }
    if (!result.Ok && !result.Message.empty())
        database.Services().Messages().ShowMessageBox(result.Message, MkError);
}

void TTranslateAssistDlg::TestBtnClick()
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Open;
    request.Title = "Load translation file";
    request.Filter = LanguageFilter;
    request.InitialPath = UserDataFolder();
    const auto path = database.Services().Dialogs().Ask(request);
    if (!path)
        return;
    LanguageFileResult result;
    {
        WaitCursorGuard wait(database.Services().Cursor());
        // Must come before the file is processed, since ProcessFormSection reads this setting for
        // each window while applying.
        SetShowMissingTranslations(ui->ShowErrorsCheckBox->isChecked());
        LanguageFileOptions options;
        options.ProgramVersion = ProgramVersion;
        options.FormSections = TestSections;
        result = ProcessLanguageFile(*path, LanguageFileMode::Apply, options);
        // The texts in use are no longer the English ones, whatever came of
        // the apply.
        tested_ = true;
        // FormShow runs only when the dialog is shown, so the result and the button are brought up
        // to date here as well.
        doneResult_ = TestedResult;
        ui->TemplateBtn->setEnabled(false);
    }
    if (!result.Ok && !result.Message.empty())
        database.Services().Messages().ShowMessageBox(result.Message, MkError);
}

void TTranslateAssistDlg::RevertButtonClick()
{
    done(RevertResult);
}

} // namespace kestrin
