// The main window's spelling commands and the spelling windows that the note
// and source editors use: one engine and one spelling dialog for the run.

#include "mainwindow/ui/kestrin_form.h"

#include "dialogs/ui/rich_text_editor.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/paths.h"
#include "names/spell_checker.h"
#include "names/ui/global_spell_dlg.h"
#include "names/ui/spell_checker_dlg.h"
#include "text/text_tables.h"

#include <QTextEdit>

namespace kestrin {

// Registers itself as the spelling tools for as long as it exists, so the editors reach the engine
// through the SpellingTools interface. Each use opens the dictionary, runs the one dialog and ends
// with Close().
class SpellingWindows final : public SpellingTools
{
  public:
    explicit SpellingWindows(TKestrinForm& form)
        : database(form.OpenDatabase()), engine(database.Services().Messages(), UserDataFolder(),
                                                SpellChecker::SystemDictionaryFolders()),
          speller(engine, database.Services(), &form)
    {
        engine.ReadSettings(OpenSettingsFile());
        RegisterSpellingTools(this);
    }
    // Takes the registration back, so that no pointer to a destroyed object is left behind.
    ~SpellingWindows() override { RegisterSpellingTools(nullptr); }
    SpellingWindows(const SpellingWindows&) = delete;
    SpellingWindows& operator=(const SpellingWindows&) = delete;

    void CheckText(QTextEdit& control) override
    {
        // With no dictionary to open, the user is told and the text is left alone; Close() is not
        // reached.
        if (!engine.OpenDictionary()) {
            database.Services().Messages().ShowMessageBox(GetErrStr("ERR_SPELL_SELVALID_STR"),
                                                          MkError);
            return;
        }
        // A cursor follows the edits in its document, so the caret comes back to its place in the
        // text even when corrections before it changed the length.
        const QTextCursor caret = control.textCursor();
        speller.CheckEditText(&control, 0);
        control.setTextCursor(caret);
        Close();
    }

    void EditOptions(QWidget*) override
    {
        engine.OpenDictionary();
        const int result = speller.EditOptions();
        Close();
        // Asked after Close() and just on OK: a cancelled dialog gives no message, even if the
        // files are missing.
        if (result == QDialog::Accepted && !engine.DictionaryFilesExist())
            database.Services().Messages().ShowMessageBox(GetErrStr("ERR_SPELL_NODICT_STR"),
                                                          MkError);
    }

    void Close()
    {
        IniFile settings = OpenSettingsFile();
        engine.CloseDictionary(&settings);
    }

    // The order matters: members are initialised as declared, and speller is built from engine and
    // database.
    Database& database;
    SpellChecker engine;
    TSpellChecker speller;
    // Kept for the run, with the user's choices of kinds and fields.
    std::unique_ptr<TGlobalSpellDlg> global;
};

void TKestrinForm::StartSpelling()
{
    // A second call keeps the object and just sets the slots again.
    if (!spelling_)
        spelling_ = std::make_shared<SpellingWindows>(*this);
    CommandWindowSlots.SpellingOptions = [this] {
        SpellingWindows& spelling = *spelling_;
        // Unlike EditOptions() above, this hands the outcome back, and SpellingOptions1Click()
        // shows the message about a missing dictionary.
        spelling.engine.OpenDictionary();
        SpellingOptionsChoice choice;
        choice.Ok = spelling.speller.EditOptions() == QDialog::Accepted;
        spelling.Close();
        choice.DictionaryFound = spelling.engine.DictionaryFilesExist();
        return choice;
    };
    CommandWindowSlots.SpellCheck = [this] {
        // Stores the edits still pending on the pages, so that the check covers them.
        CommitPages();
        SpellingWindows& spelling = *spelling_;
        if (!spelling.global) {
            spelling.global = std::make_unique<TGlobalSpellDlg>(database_, spelling.speller, this);
            spelling.global->RefreshCurrentPage = [this] { ReshowPages(); };
        }
        spelling.global->exec();
    };
}

} // namespace kestrin
