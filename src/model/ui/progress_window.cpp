/*
 * Runs one QProgressDialog at a time: Start builds it, SetText and SetPosition update it, and
 * Finish destroys it. Outside a run those last three do nothing. Updates let Qt handle events
 * while the caller's work holds the GUI thread; an Abort click handled then only sets a flag, so
 * the caller has to poll Aborted and stop by itself.
 */
#include "model/ui/progress_window.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

namespace kestrin {

ProgressWindow::ProgressWindow(QWidget* parent) : parent_(parent)
{
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Start(std::string_view text, int maximum, bool canAbort)
{
    // Reset here and not in Finish, so Aborted still answers for a run that has ended.
    aborted_ = false;
    dialog_ = std::make_unique<QProgressDialog>(parent_);
    dialog_->setWindowModality(Qt::ApplicationModal);
    // With either of these left on, reaching the maximum would reset or hide the dialog before
    // Finish.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setLabelText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // A maximum of zero or less gives the range 0 to 0, which Qt draws as a busy bar; SetPosition
    // then leaves the value alone.
    dialog_->setRange(0, maximum > 0 ? maximum : 0);
    if (!canAbort)
        dialog_->setCancelButton(nullptr);
    else
        dialog_->setCancelButtonText(QStringLiteral("Abort"));
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { aborted_ = true; });
    dialog_->setValue(0);
    dialog_->show();
    KeepAlive(true);
}

void ProgressWindow::SetText(std::string_view text)
{
    if (!dialog_)
        return;
    dialog_->setLabelText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    KeepAlive(false);
}

void ProgressWindow::SetPosition(int position)
{
    if (!dialog_)
        return;
    if (dialog_->maximum() > 0)
        dialog_->setValue(std::clamp(position, 0, dialog_->maximum()));
    KeepAlive(false);
}

bool ProgressWindow::Aborted() const
{
    return aborted_;
}

void ProgressWindow::Finish()
{
    if (!dialog_)
        return;
    // The run's own result decides what comes next, not a late click.
    QObject::disconnect(dialog_.get(), &QProgressDialog::canceled, nullptr, nullptr);
    dialog_->hide();
    dialog_.reset();
}

void ProgressWindow::KeepAlive(bool force)
{
    if (!force && sinceEvents_.isValid() && sinceEvents_.elapsed() < 50)
        return;
    QCoreApplication::processEvents();
    sinceEvents_.restart();
}

} // namespace kestrin
