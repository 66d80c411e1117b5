#pragma once

// "Check Spelling": walks a text control word by word with the spelling
// engine and lets the user ignore, replace or accept each refused word. The
// engine keeps the ignore and replace lists until it is closed.

#include "names/spell_checker.h"
#include "names/spell_walk.h"

#include <QDialog>

#include <functional>
#include <memory>

class QTextEdit;

namespace Ui {
class TSpellChecker;
}

namespace kestrin {

class Services;

class TSpellChecker final : public QDialog
{
    Q_OBJECT

  public:
    // The services must outlive the dialog (the open database's, as a rule).
    TSpellChecker(SpellChecker& engine, const Services& services, QWidget* parent = nullptr);
    ~TSpellChecker() override;

    struct CheckResult
    {
        bool Changed = false;  // a word was replaced in the control
        bool Replaced = false; // Replace or Always Replace was pressed
        bool Refused = false;  // the dialog was shown
    };
    CheckResult CheckEditText(QTextEdit* edit, int start = 0)
    {
        return CheckText(edit, start, true);
    }
    // The engine must be open. With report, a text without a refused word
    // gives "No spelling errors found." instead of the dialog.
    CheckResult CheckText(QTextEdit* edit, int start, bool report);

    // The options dialog over this one when it is visible; a new dictionary
    // reopens the engine. The modal result.
    int EditOptions();
    void EditCustomDictionary();

    // Told true when the dialog opens and false when it closes (the global
    // check shows its checking edit only meanwhile).
    std::function<void(bool)> ShowCheckingEdit;

    SpellChecker& Engine() { return engine; }
    Ui::TSpellChecker& Form() { return *ui; }

    void IgnoreBtnClick();
    void IgnoreAllBtnClick();
    void ReplaceBtnClick();
    void ReplaceAllBtnClick();
    void AddAcceptBtnClick();
    void DoneBtnClick();
    void SuggestListBoxClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Answer(SpellAnswer answer, std::string_view replacement = {});
    void ShowWord();
    void SelectInEdit(int byteStart, int byteLength);

    SpellChecker& engine;
    const Services& services;
    std::unique_ptr<Ui::TSpellChecker> ui;
    std::unique_ptr<SpellWalk> walk;
    QTextEdit* checkedEdit = nullptr;
    int helpContext = 0;
};

} // namespace kestrin
