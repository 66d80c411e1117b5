/*
 * Binds the audit's texts and switches to the form's controls through two arrays filled by name
 * lookup, so that loading, saving and resetting can run over plain indexes. The controls are the
 * working store: Thresholds reads them and SetThresholds writes them, and the other methods go
 * through that pair. The settings file is read in the constructor and on request, and written in
 * the destructor; OK alone does not write it. A snapshot taken at each showing lets Cancel undo
 * the edits.
 */
#include "reports/framework/ui/audit_rpt_dialog.h"

#include "model/database.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/ui/window_made.h"
#include "reports/framework/ui/digit_only_filter.h"
#include "text/text_tables.h"
#include "ui_audit_rpt_dialog.h"

#include <QKeyEvent>

namespace kestrin {

namespace {
constexpr int AuditReportHelpTopic = 3021;
}

TAuditRptDialog::TAuditRptDialog(Database& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TAuditRptDialog>()), services_(database.Services())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    for (int i = 0; i < AuditThresholdCount; ++i) {
        // The control is found by its object name, the settings key plus "Edit". Key and form must
        // agree: a failed lookup gives a null pointer, which Thresholds and SetThresholds would
        // dereference.
        const QString name = QString::fromLatin1(AuditKeys[static_cast<size_t>(i)].Key) + "Edit";
        edits_[static_cast<size_t>(i)] = findChild<QLineEdit*>(name);
        DigitOnlyFilter::Install(edits_[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < AuditSwitchCount; ++i) {
        // AuditKeys holds the threshold keys first and the switch keys after them, so switch i is
        // found at AuditThresholdCount + i.
        const QString name =
            QString::fromLatin1(AuditKeys[static_cast<size_t>(AuditThresholdCount + i)].Key) +
            "CheckBox";
        boxes_[static_cast<size_t>(i)] = findChild<QCheckBox*>(name);
    }
    connect(ui->DefaultBtn, &QPushButton::clicked, this, &TAuditRptDialog::SetAuditDefaults);
    connect(ui->LastSavedBtn, &QPushButton::clicked, this, &TAuditRptDialog::LoadAuditOptions);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TAuditRptDialog::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TAuditRptDialog::CancelBtnClick);
    // Has to follow both lookup loops, since it fills the controls through edits_ and boxes_.
    LoadAuditOptions();
    WindowMade(*this);
}

TAuditRptDialog::~TAuditRptDialog()
{
    // The controls can still be read here, because the QWidget base deletes its children only
    // after this body has run.
    SaveAuditOptions();
}

AuditThresholds TAuditRptDialog::Thresholds() const
{
    AuditThresholds values;
    for (size_t i = 0; i < edits_.size(); ++i)
        values.Texts[i] = edits_[i]->text().toStdString();
    for (size_t i = 0; i < boxes_.size(); ++i)
        values.Switches[i] = boxes_[i]->isChecked();
    return values;
}

void TAuditRptDialog::SetThresholds(const AuditThresholds& values)
{
    for (size_t i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(QString::fromStdString(values.Texts[i]));
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked(values.Switches[i]);
}

void TAuditRptDialog::SetAuditDefaults()
{
    SetThresholds(AuditThresholds());
}

void TAuditRptDialog::LoadAuditOptions()
{
    AuditThresholds values;
    values.Load(OpenSettingsFile());
    SetThresholds(values);
}

void TAuditRptDialog::SaveAuditOptions() const
{
    IniFile file = OpenSettingsFile();
    Thresholds().Save(file);
    UpdateSettingsFile(file); // nothing to be done about a failure at exit
}

void TAuditRptDialog::FormShow()
{
    shown_ = Thresholds();
}

void TAuditRptDialog::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TAuditRptDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(AuditReportHelpTopic, services_);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the Cancel path, because QDialog's own handling would reject without
        // restoring the snapshot.
        CancelBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAuditRptDialog::OKBtnClick()
{
    // Blank entries are taken as their defaults by the report.
    if (Thresholds().HasBlank())
        services_.Messages().ShowMessageBox(GetMsgStr("MSG_BLANKVALUES"), MkWarning);
    // The warning about blanks does not hold the window open; the entries are accepted as they
    // stand.
    accept();
}

void TAuditRptDialog::CancelBtnClick()
{
    SetThresholds(shown_);
    reject();
}

} // namespace kestrin
