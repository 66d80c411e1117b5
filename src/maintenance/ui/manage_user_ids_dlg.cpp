/*
 * Edits the formats from which the user ids of people and families are made, each with a preview
 * that follows the typing. The settings are loaded in the constructor and saved in the destructor,
 * so changes are stored whether the dialog was accepted or cancelled. The counter width is
 * measured from the store on each show and shared by the previews and the formats handed to
 * callers.
 */
#include "maintenance/ui/manage_user_ids_dlg.h"

#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/ui/window_made.h"
#include "text/str_utils.h"
#include "ui_manage_user_ids_dlg.h"

#include <QKeyEvent>

namespace kestrin {

namespace {

constexpr std::string_view UserIdsSettingsSection = "UserID";
constexpr int UserIdsHelpTopic = 5014;

} // namespace

TManageUserIDsDlg::TManageUserIDsDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui_(std::make_unique<Ui::ManageUserIDsDlg>())
{
    ui_->setupUi(this);
    Ui::ManageUserIDsDlg& f = *ui_;
    connect(f.OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.PersonFormatEdit, &QLineEdit::textChanged, this,
            &TManageUserIDsDlg::ShowPersonPreview);
    connect(f.FamilyFormatEdit, &QLineEdit::textChanged, this,
            &TManageUserIDsDlg::ShowFamilyPreview);
    // Setting the texts can already trigger the preview handlers connected above. showEvent draws
    // both again once the counter width has been measured.
    LoadUserIdSettings();
    WindowMade(*this);
}

TManageUserIDsDlg::~TManageUserIDsDlg()
{
    // The save reads the edit fields, so it has to happen here, while ui_ and the widgets still
    // exist.
    SaveUserIdSettings();
}

bool TManageUserIDsDlg::Overwrite() const
{
    return ui_->OverwriteCheckBox->isChecked();
}

// The texts are current, but the counter width is the one measured at the last show.
UserIdFormats TManageUserIDsDlg::Formats() const
{
    return {ui_->PersonFormatEdit->text().toStdString(),
            ui_->FamilyFormatEdit->text().toStdString(), counterWidth_};
}

std::string TManageUserIDsDlg::MakeUserID(RecordId id, bool family) const
{
    // The namespace is needed: the member of the same name hides the free function.
    return kestrin::MakeUserID(database_.Store(), id, family, Formats());
}

std::vector<QWidget*> TManageUserIDsDlg::AutotextFields() const
{
    return {ui_->PersonFormatEdit, ui_->FamilyFormatEdit};
}

void TManageUserIDsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Measured anew because the store may have changed since the last show, and before the
    // previews, which use it.
    counterWidth_ = UserIdCounterWidth(database_.Store());
    ShowPersonPreview();
    ShowFamilyPreview();
}

void TManageUserIDsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(UserIdsHelpTopic, database_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TManageUserIDsDlg::ShowPersonPreview()
{
    ui_->PersonalPreviewRE->ShowRtf(UserIdPreviewRtf(
        database_.Store(), ui_->PersonFormatEdit->text().toStdString(), false, counterWidth_));
}

void TManageUserIDsDlg::ShowFamilyPreview()
{
    ui_->FamilyPreviewRE->ShowRtf(UserIdPreviewRtf(
        database_.Store(), ui_->FamilyFormatEdit->text().toStdString(), true, counterWidth_));
}

void TManageUserIDsDlg::LoadUserIdSettings()
{
    const IniFile file = OpenSettingsFile();
    const UserIdFormats defaults;
    ui_->PersonFormatEdit->setText(QString::fromStdString(
        file.ReadString(UserIdsSettingsSection, "PersonFormat", defaults.PersonFormat)));
    ui_->FamilyFormatEdit->setText(QString::fromStdString(
        file.ReadString(UserIdsSettingsSection, "FamilyFormat", defaults.FamilyFormat)));
    // SaveUserIdSettings writes this key as 1 or 0; when it is absent the box starts unticked.
    ui_->OverwriteCheckBox->setChecked(file.ReadBool(UserIdsSettingsSection, "OverWrite", false));
}

void TManageUserIDsDlg::SaveUserIdSettings() const
{
    IniFile file = OpenSettingsFile();
    // Trim serves only to test for a blank format. One made of spaces is not written, while any
    // other is stored as typed, with its outer spaces.
    const std::string person = ui_->PersonFormatEdit->text().toStdString();
    const std::string family = ui_->FamilyFormatEdit->text().toStdString();
    // A format cleared by the user keeps the one stored.
    if (!Trim(person).empty())
        file.WriteString(UserIdsSettingsSection, "PersonFormat", person);
    if (!Trim(family).empty())
        file.WriteString(UserIdsSettingsSection, "FamilyFormat", family);
    file.WriteInteger(UserIdsSettingsSection, "OverWrite", Overwrite() ? 1 : 0);
    UpdateSettingsFile(file); // failures at exit are ignored
}

} // namespace kestrin
