#pragma once

// "Order Children": the caller fills Children with a family's children and
// shows the dialog; the moves and the birth sort reorder the list, OK
// writes the order numbers 1 to n into the links. After OK the caller takes
// Children back in its new order.

#include "dialogs/child_order_logic.h"

#include <QDialog>

#include <memory>

namespace Ui {
class OrderKidsDlg;
}

class QAbstractTableModel;

namespace kestrin {

class KidsListModel;

class TOrderKidsDlg : public QDialog
{
    Q_OBJECT
  public:
    explicit TOrderKidsDlg(Database& database, QWidget* parent = nullptr);
    ~TOrderKidsDlg() override;

    ChildInfoList& Children() { return order_.Children; }
    bool Changed() const { return order_.Changed(); }

    Ui::OrderKidsDlg& Form() { return *ui_; }
    // The selected row, -1 for none.
    int SelectedRow() const;
    void SelectRow(int row);

    void BirthSpeedButtonClick();
    void FirstSpeedButtonClick();
    void UpSpeedButtonClick();
    void DownSpeedButtonClick();
    void LastSpeedButtonClick();
    void UpdateMoveButtons();
    void OkBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void RefreshList();
    void Moved(int row);

    Database& database_;
    std::unique_ptr<Ui::OrderKidsDlg> ui_;
    ChildOrder order_;
    KidsListModel* model_ = nullptr;
};

} // namespace kestrin
