#pragma once

// The working window: says what kind of work is under way, keeps a small
// animation going and offers Abort, which sets the program-wide abort flag
// of the walks. The window stays up until its caller hides it.

#include <QDialog>

#include <memory>

namespace Ui {
class TQueryAnimationForm;
}

namespace kestrin {

class TQueryAnimationForm final : public QDialog
{
    Q_OBJECT

  public:
    explicit TQueryAnimationForm(QWidget* parent = nullptr);
    ~TQueryAnimationForm() override;

    // Centres the window on its owner, sets the texts of mode (see
    // WorkingTextsForMode) and shows it without waiting.
    void ShowWorking(int mode);
    void HideWorking();

  public slots:
    void AbortButtonClick();

  protected:
    // Esc and the close box do not end the work; Abort does.
    void reject() override;

  private:
    std::unique_ptr<Ui::TQueryAnimationForm> ui;
};

} // namespace kestrin
