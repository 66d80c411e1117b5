#pragma once

// The program's progress window: a text, a bar with its percentage and an
// optional Abort button, shown application-modal while a long operation runs
// on the window thread. It is also the engine's Progress.

#include "model/progress.h"

#include <QDialog>

#include <memory>
#include <string_view>

namespace Ui {
class TSimpleProgressDlg;
}

namespace kestrin {

class TSimpleProgressDlg final : public QDialog, public Progress
{
    Q_OBJECT

  public:
    explicit TSimpleProgressDlg(QWidget* parent = nullptr);
    ~TSimpleProgressDlg() override;

    // Shows the window with text, the bar from 0 to maximum at 0, and the
    // Abort button when withAbort; clears Aborted. A second call while the
    // window is up restarts it.
    void ShowProgress(std::string_view text, int maximum, bool withAbort);
    void SetProgressText(std::string_view text);
    // Moves the bar; a position beyond the maximum (or below 0) is ignored.
    void SetProgressPosition(int position);
    // Set by the Abort button; the caller clears it when it has ended.
    bool Aborted() const override { return aborted_; }
    void SetAborted(bool aborted) { aborted_ = aborted; }
    // The last position taken.
    int Position() const { return position_; }
    int Maximum() const { return maximum_; }

    void Start(std::string_view text, int maximum, bool canAbort) override;
    void SetText(std::string_view text) override;
    void SetPosition(int position) override;
    // Closes the window; Aborted stays as it is until the next start.
    void Finish() override;

  public slots:
    void AbortBtnClick();

  protected:
    // Esc and the close box stand for Abort when it is offered; otherwise the
    // window stays up until its operation ends.
    void reject() override;

  private:
    std::unique_ptr<Ui::TSimpleProgressDlg> ui;
    int maximum_ = 0;
    int position_ = 0;
    int shownPercent_ = 0;
    bool aborted_ = false;
};

} // namespace kestrin
