#pragma once

// The question before a GEDCOM file is appended to the open database: the
// records are added as they are, nothing is matched. No is the default, so
// Enter and Escape both keep the database as it is.

#include "model/database.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TAppendGedcomDlg;
}

namespace kestrin {

class TAppendGedcomDlg final : public QDialog
{
    Q_OBJECT

  public:
    // What exec() returns for Yes; No and closing give Rejected.
    static constexpr int Yes = 6;

    // The database lends its services (help).
    explicit TAppendGedcomDlg(Database& database, QWidget* parent = nullptr);
    ~TAppendGedcomDlg() override;

    void FormCreate();
    void FormShow();
    void HelpBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Database& database_;
    std::unique_ptr<Ui::TAppendGedcomDlg> ui;
    int helpContext_ = 0;
};

} // namespace kestrin
