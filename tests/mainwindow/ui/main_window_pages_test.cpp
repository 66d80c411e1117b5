// The main window with its two pages over the sample database.

#include "dialogs/ui/fact_edit_dlg.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "model/access.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "support/scripted_messages.h"
#include "support/test_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

QStringList warnings;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform says these of every window it shows or raises.
    if (message.contains("propagateSizeHints") || message.contains("does not support raise"))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

template <class T> T* Control(QWidget& page, const char* name)
{
    T* control = page.findChild<T*>(name);
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

fs::path SampleDatabase()
{
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return fs::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) / "examples" /
           "sample.kvx";
}

KestrinFormHooks QuietHooks()
{
    KestrinFormHooks hooks = DefaultKestrinFormHooks();
    hooks.ShowSplash = [](QWidget*) {};
    hooks.LoadLastDatabase = [] { return false; };
    return hooks;
}

// Answers the fact editor once it is up: Cancel, or a fact type and OK.
void AnswerFactEditor(TKestrinForm& form, int factType)
{
    QTimer::singleShot(0, &form, [&form, factType] {
        TFactEditDlg& editor = form.Windows().Get<TFactEditDlg>();
        if (factType < 0) {
            editor.reject();
            return;
        }
        auto* types = Control<QComboBox>(editor, "FactComboBox");
        types->setCurrentIndex(factType);
        editor.FactComboBoxSelect(factType);
        editor.OKBtnClick();
    });
}

} // namespace

class MainWindowPagesTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

  private slots:
    void init()
    {
        home_ = MakeTempDir("kestrin-mainpages");
        qputenv("KESTRIN_HOME", QByteArray::fromStdString(home_.string()));
        qunsetenv("KESTRIN_DATA_DIR");
        warnings.clear();
        qInstallMessageHandler(CollectWarnings);
    }
    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        fs::remove_all(home_);
    }

    // The sample opens on the person page; both pages show the current
    // records, and closing without changes asks nothing.
    void SampleShowsOnBothPages()
    {
        const fs::path file = home_ / "sample.kvx";
        fs::copy_file(SampleDatabase(), file);
        Database db;
        auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{file.string()},
                                                   QuietHooks());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!db.Store().People.empty());

        PersonPage& person = form->PersonPanel();
        const RecordId personId = db.CurrentPersonId();
        QVERIFY(personId != 0);
        QCOMPARE(person.ShownPersonId(), personId);
        QVERIFY(person.isVisible());
        // Opening wrote nothing of the empty page into the loaded person.
        const GenName* name = GetPreferredName(db.Store().Names, personId);
        QVERIFY(name != nullptr);
        QCOMPARE(name->Given, std::string("William"));
        QCOMPARE(Control<QLineEdit>(person, "GivenNameEdit")->text().toStdString(), name->Given);
        QVERIFY(!Control<QComboBox>(person, "SurnameLUCombo")->currentText().isEmpty());
        QVERIFY(Control<QTableView>(person, "P_FactsListView")->model()->rowCount() > 0);
        QVERIFY(!form->State().ShowEmptyMark);
        QVERIFY(form->ActionNamed("AddaBookmark1")->isEnabled());
        QVERIFY(form->ActionNamed("QueryBloodToolButton")->isEnabled());
        QVERIFY(Control<QLabel>(person, "PersPageIndicator")->isVisible());

        form->ShowFamilyPanel();
        FamilyPage& family = form->FamilyPanel();
        QCOMPARE(form->Tag(), 2);
        QVERIFY(family.isVisible());
        QVERIFY(!person.isVisible());
        QCOMPARE(family.ShownFamilyId(), db.CurrentFamilyId());
        QVERIFY(!Control<QLineEdit>(family, "F_PrimeEdit")->text().isEmpty());
        QVERIFY(Control<QPushButton>(family, "FamAddFamilySpeedButton")->isEnabled());

        form->ShowPersonPanel();
        QCOMPARE(form->Tag(), 1);
        QVERIFY(!db.Modified());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));

        ScriptedMessages messages;
        QVERIFY(form->close());
        QVERIFY(messages.Messages().empty());
    }

    // The facts lists' New and Edit open the fact editor: a cancelled edit
    // changes nothing; a new fact is stored under the shown record and
    // selected.
    void FactButtonsOpenTheFactEditor()
    {
        Database db;
        {
            EditScope scope(db);
            QVERIFY(NewPerson(scope.Store(), "Smith") != nullptr);
        }
        db.SetModified(false);
        auto form = std::make_unique<TKestrinForm>(db, std::vector<std::string>{}, QuietHooks());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const RecordId personId = db.Store().People.begin()->first;
        db.SetCurrentPerson(personId);
        form->ShowPersonPage(personId);
        PersonPage& person = form->PersonPanel();
        auto* facts = Control<QTableView>(person, "P_FactsListView");
        const int before = facts->model()->rowCount();

        AnswerFactEditor(*form, -1);
        form->P_NewFactSpeedButtonClick();
        QCOMPARE(facts->model()->rowCount(), before);
        QVERIFY(!db.Modified());

        const int occupation = 29;
        QCOMPARE(PersonalFacts().Label(occupation), std::string("Occupation"));
        AnswerFactEditor(*form, occupation);
        form->P_NewFactSpeedButtonClick();
        QCOMPARE(facts->model()->rowCount(), before + 1);
        QVERIFY(db.Modified());
        const GenFact* added = person.SelectedFact();
        QVERIFY(added != nullptr);
        QCOMPARE(added->ReferenceID, personId);
        QCOMPARE(added->Type, occupation);
        QVERIFY(!added->IsFamilyFact());

        db.SetModified(false);
        AnswerFactEditor(*form, -1);
        form->P_EditFactSpeedButtonClick();
        QCOMPARE(person.SelectedFact(), added);
        QCOMPARE(added->Type, occupation);
        QVERIFY(!db.Modified());

        ScriptedMessages messages;
        messages.DefaultAnswer = MrNo;
        QVERIFY(form->close());
    }
};

QTEST_MAIN(MainWindowPagesTest)
#include "main_window_pages_test.moc"
