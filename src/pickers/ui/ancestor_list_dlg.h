#pragma once

// The ancestor browser: a person and four generations of birth ancestors as
// a chart of 31 buttons. A click chooses a person; Shift-click or the
// context menu makes an ancestor the base of the chart.

#include "pickers/ancestor_chart.h"
#include "pickers/ui/relative_browser.h"

#include <QPoint>

#include <array>
#include <memory>

class QAbstractButton;
class QMenu;

namespace Ui {
class TAncestorListDlg;
}

namespace kestrin {

class TAncestorListDlg final : public RelativeBrowser
{
  public:
    explicit TAncestorListDlg(Database& db, QWidget* parent = nullptr);
    ~TAncestorListDlg() override;

    RecordId BasePerson = 0;

    // The chart as last built.
    const AncestorChart& Chart() const { return chart_; }
    QAbstractButton* Button(int chartIndex) const;

    void FormShow();
    void AncestorButtonClick(QAbstractButton* button);
    void PromotetobaseClick();
    void BrowseModeCheckBoxClick();
    void CancelBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildChart();
    // The name in the button's own font (bold for the base).
    void ShowButton(QAbstractButton* button, RecordId personId);
    void FitCaptions();
    void PaintPanel();
    void Reroot(QAbstractButton* button);

    std::unique_ptr<Ui::TAncestorListDlg> ui_;
    std::array<QAbstractButton*, AncestorChartSlots> buttons_{};
    AncestorChart chart_;
    QMenu* promotePopup_ = nullptr;
    QAbstractButton* popupButton_ = nullptr;
};

} // namespace kestrin
