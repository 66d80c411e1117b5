#pragma once

// "Translation Assistant", a tool for translators: writes the English
// template of every text, applies a translation file to the running program
// for a test, and asks for a restart in English. Results: 1 after a test,
// 4 for the restart, 2 otherwise. It is never itself translated.

#include "language/language_file.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TTranslateAssistDlg;
}

namespace kestrin {

class Database;
class IniFile;

class TTranslateAssistDlg final : public QDialog
{
    Q_OBJECT

  public:
    enum Result { TestedResult = 1, DoneResult = 2, RevertResult = 4 };

    // The file dialogs, messages and wait cursor are the database's.
    explicit TTranslateAssistDlg(Database& database, QWidget* parent = nullptr);
    // Releases what applying a file kept.
    ~TTranslateAssistDlg() override;

    // "8.3": the version the template's header names.
    std::string ProgramVersion;
    // True while the program shows its English texts; the template button
    // is offered only then.
    bool EnglishInUse = true;
    // The windows' pass of the template (over every window, made when
    // missing) and of a test (over the windows there are, and those made
    // later); see text/ui/form_sections.h.
    std::function<void(IniFile&, LanguageFileMode)> TemplateSections;
    std::function<void(IniFile&, LanguageFileMode)> TestSections;

    void FormShow();
    void TemplateBtnClick();
    void TestBtnClick();
    void RevertButtonClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Database& database;
    std::unique_ptr<Ui::TTranslateAssistDlg> ui;
    int doneResult_ = DoneResult;
    bool tested_ = false;
};

} // namespace kestrin
