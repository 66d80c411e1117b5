#pragma once

// Asks for one line of text (a scheme or report definition name, a tool's
// display name, a surname exception). The caller sets Mode, presets the box
// through StringEdit(), shows the window modally and reads the box after OK;
// the prompt itself checks nothing.

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class TStringDlg;
}

namespace kestrin {

class TStringDlg final : public QDialog
{
    Q_OBJECT
    // 1 while the autotext shortcut may open the Preferences from the box.
    Q_PROPERTY(int Tag READ Tag)

  public:
    explicit TStringDlg(QWidget* parent = nullptr);
    ~TStringDlg() override;

    // See StringDlgMode; any other value asks for a text in general.
    int Mode = 0;

    QLineEdit* StringEdit() const;
    int Tag() const { return tag_; }

    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TStringDlg> ui;
    int tag_ = 0;
};

} // namespace kestrin
