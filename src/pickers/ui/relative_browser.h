#pragma once

// What the three relative browsers share: picker mode (modal; the chosen
// person is read after OK) or browser mode (modeless; each chosen person is
// shown on the main window at once), the switch between the two, their
// settings section, F1 help, and closing when the people they show may be
// gone. The windows keep person ids and look people up at each use.

#include "model/database.h"
#include "model/go_to_kinds.h"
#include "pickers/relative_browser_settings.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;

namespace kestrin {

class RelativeBrowser : public QDialog
{
  public:
    RelativeBrowser(Database& db, QWidget* parent, const char* name, std::string section,
                    BrowserDefaults defaults, int helpTopic);
    ~RelativeBrowser() override;

    // Shown without blocking; the people chosen are shown on the main window.
    bool BrowseMode = false;
    // The person chosen in picker mode, looked up as the window closed with
    // OK; null otherwise.
    const GenPerson* ChosenPerson = nullptr;
    // Set by the main window: shows a record, and opens this window again
    // (in its new mode) for the current person.
    GoToRecordHook GoToRecord;
    std::function<void()> Reopen;

  protected:
    // The person chosen: shown on the main window in browser mode, else the
    // window closes with OK. A person no longer stored does nothing.
    void Choose(RecordId personId);
    // The mode check box was clicked: see BrowseModeCheckBoxClick.
    void SwitchMode(QCheckBox* box, const char* messageKey);
    void ApplyModeToBox(QCheckBox* box);
    void keyPressEvent(QKeyEvent* event) override;

    Database& db_;

  private:
    void DatabaseChanged(const ChangeNotice& notice);

    std::string section_;
    BrowserDefaults defaults_;
    int helpTopic_;
    Subscription subscription_;
};

} // namespace kestrin
