// The database the pages show: both pages committed, the first records
// after a new, opened or imported database, and the open command that the
// start-up runs (the File menu's commands are in database_file_commands.h).

#include "mainwindow/ui/kestrin_form.h"

#include "ui_kestrin_form.h"

#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/ui/database_file_commands.h"
#include "mainwindow/ui/history_commands.h"
#include "mainwindow/ui/person_page.h"

#include <QTabWidget>

namespace kestrin {

bool TKestrinForm::OpenDatabaseFile(const std::filesystem::path& path)
{
    return files_->OpenDatabaseFile(path);
}

void TKestrinForm::CommitPages()
{
    CommitPersonPage(database_.CurrentPersonId());
    CommitFamilyPage(database_.CurrentFamilyId());
}

// The lowest ids become current where asked, and the person page comes to
// the front on its first tab.
void TKestrinForm::ShowFirstRecords(bool person, bool family)
{
    const RecordStore& store = database_.Store();
    if (family) {
        database_.SetCurrentFamily(store.Families.empty() ? 0 : store.Families.begin()->first);
        ShowFamilyPage(database_.CurrentFamilyId());
    }
    if (person) {
        database_.SetCurrentPerson(store.People.empty() ? 0 : store.People.begin()->first);
        PersonControl<QTabWidget>("PageControl_Personal")->setCurrentIndex(0);
        ui_->PageStack->setCurrentWidget(personPage_);
        tag_ = PersonPageTag;
        UpdateMenuState();
    }
    ShowPersonPage(database_.CurrentPersonId());
}

// After an import: a database that replaced the open one starts without
// the strip state, the old pages and history.
void TKestrinForm::ShowImportedDatabase(bool replaced, bool firstPerson, bool firstFamily)
{
    if (replaced) {
        if (hooks_.ResetStripState)
            hooks_.ResetStripState();
        ClearPages();
    }
    ShowFirstRecords(firstPerson, firstFamily);
    if (replaced)
        history_->StartHistory(database_.CurrentPersonId());
    else
        ShowFamilyPage(database_.CurrentFamilyId());
    UpdateCaption();
    files_->UpdateSaveCommands();
}

} // namespace kestrin
