#pragma once

// "Regnal Date Converter": a day and month in a year of a monarch's reign
// turned into a calendar date. The caller sets ShowPictures, shows the dialog
// modally and, after OK, reads ResultDate, which is then always set.

#include "model/gen_date.h"

#include <QDialog>

#include <memory>

namespace Ui {
class RegnalDateDlg;
}

namespace kestrin {

class Services;

class TRegnalDateDlg : public QDialog
{
    Q_OBJECT

  public:
    explicit TRegnalDateDlg(const Services& services, QWidget* parent = nullptr);
    ~TRegnalDateDlg() override;

    bool ShowPictures = false;
    // The converted date; empty while the selection gives none.
    GenDate ResultDate;
    // Set again after a change of language: the next show refills the months.
    bool LanguageChanged = true;

    Ui::RegnalDateDlg& Form() { return *ui_; }

    void ShowReign(int row);
    void UpdatePictureLayout();
    void AnyValueChange();
    void OKBtnClick();
    // The picture of the monarch in the row; the box stays empty when the
    // program has none.
    void LoadPicture(int row);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FormCreate();

    const Services& services_;
    std::unique_ptr<Ui::RegnalDateDlg> ui_;
};

} // namespace kestrin
