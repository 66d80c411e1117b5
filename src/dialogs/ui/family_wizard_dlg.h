#pragma once

// "Create a new family group": the user picks the two people who become the
// prime and the partner of a new family, and the wizard explains on a result
// page what will be made or why nothing can be. It changes nothing itself:
// after Finish the caller reads FirstPersonID and SecondPersonID.

#include "model/database.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;

namespace Ui {
class TFamilyWizardDlg;
}

namespace kestrin {

class RtfPane;

class TFamilyWizardDlg final : public QDialog
{
    Q_OBJECT

  public:
    TFamilyWizardDlg(const Database& database, QWidget* parent = nullptr);
    ~TFamilyWizardDlg() override;

    // Set by the caller before the show, read after Finish; 0 is nobody.
    RecordId FirstPersonID = 0;
    RecordId SecondPersonID = 0;

    // Shows the person picker for a partner and returns the lowest id of
    // its selection, 0 when nothing was chosen. Unset: the wizard's own
    // picker.
    std::function<RecordId()> ChoosePerson;

    Ui::TFamilyWizardDlg& Form() { return *ui; }
    int PageIndex() const;

    void FormCreate();
    void FormShow();
    void SelectionClear1BtnClick();
    void SelectionClear2BtnClick();
    void SelectionBrowse1BtnClick();
    void SelectionBrowse2BtnClick();
    void BackBtnClick();
    void NextBtnClick();
    void UpdateButtons();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowPage(int page);
    void ShowPersonInEdit(QLineEdit* edit, RecordId personId);
    void Browse(RecordId& place, QLineEdit* edit);
    RecordId PickPartner();
    static void ShowRtf(RtfPane* pane, const std::string& rtf);

    const Database& database;
    std::unique_ptr<Ui::TFamilyWizardDlg> ui;
    int helpContext = 0;
};

} // namespace kestrin
