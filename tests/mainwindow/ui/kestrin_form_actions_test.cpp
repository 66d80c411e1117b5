// Every named menu item and tool button of the main window, enabled or not,
// on an empty database and on the sample database with either page in front.
// The tables are what the window showed when its commands were spread over
// one class, less the items whose commands have been built since (reports,
// search, web page setup); the command controllers must enable the same
// items.

#include "mainwindow/ui/kestrin_form.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/sample_database.h"
#include "support/test_helpers.h"

#include <QAction>
#include <QtTest>

#include <map>
#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// The items that are disabled, one name a line; every other named item is
// enabled.
const char* const DisabledOnEmpty = R"(
AddaBookmark1
BookmarkToolButton
CharacterMap1
ClearRecentList1
CopyPersonToClip
CopyText2Clip
FileBackup1
FileSaveAs1
Find1
GEDCOMExport
GEDCOMExportSelected
GettingStarted1
HelpContents1
HintsTipsQuestions1
HomePersonToolButton
ManageLiving1
ManageUserIDs1
MenuBackItem
MenuClearHistory
MenuForwardItem
MenuHomePersonItem
MenuSetHomePerson
MergePeople1
MergePlaces1
NavBackToolButton
NavFwdToolButton
OrderChildren
PastePersonFromClip
QueryBloodToolButton
ReferenceManual1
Replace1
Save1
SaveToolButton
SpellCheck1
StripPrivate1
)";
const char* const DisabledOnPersonPage = R"(
BookmarkToolButton
CharacterMap1
FGS_Current
GettingStarted1
HelpContents1
HintsTipsQuestions1
MenuBackItem
MenuClearHistory
MenuForwardItem
NavBackToolButton
NavFwdToolButton
OrderChildren
PastePersonFromClip
ReferenceManual1
)";
const char* const DisabledOnFamilyPage = R"(
BookmarkToolButton
CharacterMap1
CopyPersonToClip
DescendantChart1
GettingStarted1
HelpContents1
HintsTipsQuestions1
ListofRelatives1
MenuBackItem
MenuClearHistory
MenuForwardItem
MenuSetHomePerson
NavBackToolButton
NavFwdToolButton
PS_Current
PastePersonFromClip
ReferenceManual1
WebCurrentPers1
)";

// "name" for each named action that is disabled, sorted; actions made from
// the settings (recent files, languages, user tools) are left out, as they
// depend on the machine.
QStringList DisabledActions(const TKestrinForm& form)
{
    std::map<QString, bool> enabled;
    for (const QAction* action : form.findChildren<QAction*>()) {
        const QString name = action->objectName();
        if (name.isEmpty() || action->isSeparator() || name.startsWith("qt_"))
            continue;
        enabled[name] = action->isEnabled();
    }
    QStringList disabled;
    for (const auto& [name, on] : enabled)
        if (!on)
            disabled << name;
    return disabled;
}

QStringList Lines(const char* table)
{
    return QString::fromUtf8(table).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class KestrinFormActionsTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

    void Compare(const TKestrinForm& form, const char* state, const char* expected)
    {
        const QStringList actual = DisabledActions(form);
        if (actual != Lines(expected))
            qWarning().noquote() << state << "disabled:\n" << actual.join('\n');
        QCOMPARE(actual, Lines(expected));
    }

  private slots:
    void init() { home_ = UseTempHome("kestrin-form-actions"); }
    void cleanup() { fs::remove_all(home_); }

    void enabledItemsByDatabaseAndPage()
    {
        Database db;
        {
            auto form =
                std::make_unique<TKestrinForm>(db, std::vector<std::string>{}, QuietHooks());
            form->show();
            form->UpdateMenuState();
            Compare(*form, "empty", DisabledOnEmpty);
            if (QTest::currentTestFailed())
                return;
        }
        const fs::path file = home_ / "sample.kvx";
        fs::copy_file(ShippedSampleFile(), file);
        Database sample;
        auto form = std::make_unique<TKestrinForm>(sample, std::vector<std::string>{file.string()},
                                                   QuietHooks());
        form->show();
        form->UpdateMenuState();
        Compare(*form, "person page", DisabledOnPersonPage);
        if (QTest::currentTestFailed())
            return;
        form->ShowFamilyPanel();
        form->UpdateMenuState();
        Compare(*form, "family page", DisabledOnFamilyPage);
    }
};

KESTRIN_QTEST_MAIN(KestrinFormActionsTest)
#include "kestrin_form_actions_test.moc"
