#pragma once

// "Global Replace": replaces a text in the chosen fields of the chosen kinds
// of record throughout the database, without a question per occurrence and
// without undo. Its choices last from one show to the next until the
// program ends; a change of language returns them to the defaults.

#include "maintenance/global_replace.h"
#include "model/database.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class GlobalReplaceDlg;
}

namespace kestrin {

class TGlobalReplaceDlg : public QDialog
{
    Q_OBJECT
  public:
    TGlobalReplaceDlg(Database& database, QWidget* parent = nullptr);
    ~TGlobalReplaceDlg() override;

    // Set after a change of language: the next show applies the defaults.
    bool LanguageChanged = true;

    // True when a run since the last show replaced anything, so that the
    // main window shows its pages again.
    bool ReplacedAnything() const { return replacedAnything_; }

    // The options of the next run as the controls stand.
    ReplaceOptions Options() const;
    int CurrentKindIndex() const { return currentKindIndex_; }

    // The fields in which F3 expands an autotext.
    std::vector<QWidget*> AutotextFields() const;

    void ReplaceBtnClick();
    void ObjectsCheckListBoxClick();
    void ObjectsCheckListBoxClickCheck();

    Ui::GlobalReplaceDlg& Form() { return *ui_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ApplyDefaults();
    void FitCaution();
    void FillAttributeList(int kindIndex, bool enabled);
    void ShowAttributeMask(int kindIndex);
    void StoreAttributeMask(int kindIndex);
    void CheckObjectsFromMask(int mask);
    void RememberText(QWidget* combo);

    Database& database_;
    std::unique_ptr<Ui::GlobalReplaceDlg> ui_;
    int currentKindIndex_ = ReplaceFacts;
    std::array<int, ReplaceKindCount> masks_{};
    bool filling_ = false;
    bool replacedAnything_ = false;
};

} // namespace kestrin
