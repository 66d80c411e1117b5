#pragma once

// A small pop-up list of the current person's siblings, partners or
// children under the main window's pick button. A click outside closes it
// as Cancel and reaches nothing else.

#include "model/database.h"
#include "pickers/immediate_family.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <utility>

namespace Ui {
class TPickImmediate;
}

namespace kestrin {

class TPickImmediate final : public QDialog
{
  public:
    explicit TPickImmediate(Database& db, QWidget* parent = nullptr);
    ~TPickImmediate() override;

    // 0 siblings, 1 partners, 2 children.
    int Mode = 0;
    // The person page's list of that kind, and whose relatives they are.
    ImmediateRelatives Relatives;
    RecordId PersonId = 0;
    // The person picked after OK, else null.
    const GenPerson* ChosenPerson = nullptr;
    // Set by the main window: the pick button of a kind and the button
    // beside it whose left edge the pop-up lines up with.
    std::function<std::pair<QWidget*, QWidget*>(int mode)> Anchor;

    Ui::TPickImmediate& Form() { return *ui_; }

    void FormShow();
    void DisplayBtnClick();
    void NameListBoxDblClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The person the selected row stands for; 0 for none.
    RecordId SelectedPerson() const;

    Database& db_;
    std::unique_ptr<Ui::TPickImmediate> ui_;
    class RowsModel;
    RowsModel* model_;
};

} // namespace kestrin
