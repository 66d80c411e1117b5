/*
 * Drives the name editor, the child link editor and the child order dialog as live widgets over a
 * small in-memory database. Each test builds its own fixture, so the records and the modified flag
 * start from a known state. A test hands a dialog its data, shows it, works controls found by
 * object name, and leaves through OK or Cancel. It then compares the dialog's data, the stored
 * record and the modified flag. The data has to be assigned before show(), because the checks
 * right after it expect the controls to reflect that data.
 */
#include "dialogs/ui/child_edit_dlg.h"
#include "dialogs/ui/name_edit_dlg.h"
#include "dialogs/ui/order_kids_dlg.h"
#include "model/database.h"
#include "support/qtest_registry.h"
#include "text/text_tables.h"

#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace kestrin;

namespace {

struct NameChildFixture
{
    // The records are built in a separate store and handed over in one go. The modified flag is
    // cleared last, so a later true comes from the dialog under test and not from this setup.
    NameChildFixture()
    {
        RecordStore fresh;
        StoreBuilder b(fresh);
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        kid = b.Man("Tom", "Smith");
        b.Fact(kid, 1, DayDate(1900, 3, 4)); // Baptism only
        dated = b.Woman("Ann", "Smith");
        // This is the date the Born button inserts later; kid has no such fact, so the button
        // stays disabled for him.
        b.Fact(dated, 5, DayDate(1901, 5, 6));
        family = b.Family(dad, mum);
        single = b.Family(0, mum);
        b.Child(family, kid);
        // The trailing 0 and 6 come back as the two relation types of the link: 0 for the absent
        // first parent, 6 for mum.
        b.Child(single, dated, 0, 6);
        database.ReplaceContents(fresh);
        database.SetModified(false);
    }
    // Through an empty scope: the stored records for writing, no change told.
    GenName& NameOf(RecordId person)
    {
        // The returned reference outlives the scope and points into the database's own store, so
        // it holds as long as that record stays in place. The person must have a name, since
        // begin() is dereferenced without a check.
        EditScope scope(database, EditScope::Housekeeping);
        return scope.Store().Names.Range(person).begin()->second;
    }
    GenChild& LinkOf(RecordId familyId)
    {
        EditScope scope(database, EditScope::Housekeeping);
        return scope.Store().ChildLinks.Range(familyId).begin()->second;
    }

    Database database;
    RecordId dad = 0, mum = 0, kid = 0, dated = 0, family = 0, single = 0;
};

} // namespace

class NameChildDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        home = UseTempHome("kestrin-name-child");
        QVERIFY(!home.empty());
    }
    void cleanupTestCase() { std::filesystem::remove_all(home); }

    void nameEditorShowsAndStoresTheName()
    {
        NameChildFixture data;
        std::vector<std::string> surnames = {"Brown", "Smith"};
        TNameEditDlg dialog(data.database, options);
        dialog.SharedSurnames = &surnames;
        int told = 0;
        dialog.SurnamesChanged = [&told] { ++told; };
        dialog.Edited = data.NameOf(data.kid);
        dialog.show();
        auto* surname = Control<QComboBox>(dialog, "SurnameLUCombo");
        QCOMPARE(surname->currentText(), QString("Smith"));
        QCOMPARE(surname->count(), 2);
        QCOMPARE(
            Control<QGroupBox>(dialog, "NameGroupBox")->title(),
            QString::fromStdString(GetGeneralStr("STR_PERSONID") + ":" + std::to_string(data.kid)));
        // Baptism only: no Born date.
        QVERIFY(!Control<QPushButton>(dialog, "BirthDateSpeedButton")->isEnabled());

        // Up, Down, F2 and F4 do nothing in the surname box; Enter moves on
        // and never closes the dialog.
        surname->setFocus();
        for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_F2, Qt::Key_F4})
            QTest::keyClick(surname->lineEdit(), Qt::Key(key));
        QCOMPARE(surname->currentText(), QString("Smith"));
        // Leaving the box changes the case but keeps the spaces in the box, giving "  MCRAE ". The
        // shared list receives the trimmed "MCRAE", placed between Brown and Smith so that it
        // stays sorted.
        surname->setEditText("  mcRae ");
        dialog.SurnameLUComboExit();
        QCOMPARE(surname->currentText(), QString("  MCRAE "));
        QCOMPARE(surnames, (std::vector<std::string>{"Brown", "MCRAE", "Smith"}));
        QVERIFY(told >= 1);
        QTest::keyClick(Control<QLineEdit>(dialog, "GivenNameEdit"), Qt::Key_Return);
        QVERIFY(dialog.isVisible());

        // OK: trimmed, re-cased, the preferred flag counts as a change.
        Control<QCheckBox>(dialog, "PreferredCheckBox")->setChecked(false);
        dialog.OKBtnClick();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Edited.Surname, std::string("MCRAE"));
        QVERIFY(!dialog.Edited.IsPreferred);
        QVERIFY(data.database.Modified());
        // The editor wrote nothing into the store.
        QCOMPARE(data.NameOf(data.kid).Surname, std::string("Smith"));

        // An unchanged name leaves the database unmarked (surnames kept as
        // entered); the Born button inserts the birth date.
        data.database.SetModified(false);
        dialog.SNFormat = 2;
        // The same dialog is used again, so show() has to load the new name over what the previous
        // round left in the controls.
        dialog.Edited = data.NameOf(data.dated);
        dialog.show();
        QVERIFY(Control<QPushButton>(dialog, "BirthDateSpeedButton")->isEnabled());
        dialog.OKBtnClick();
        QVERIFY(!data.database.Modified());
        dialog.show();
        dialog.BirthDateSpeedButtonClick();
        QVERIFY(!Control<QLineEdit>(dialog, "DateEdit")->text().isEmpty());
        dialog.OKBtnClick();
        QCOMPARE(dialog.Edited.Date.GetSortValue(), DayDate(1901, 5, 6).GetSortValue());
        QVERIFY(data.database.Modified());
    }

    void childEditorEditsTheLinkInPlace()
    {
        NameChildFixture data;
        TChildEditDlg dialog(data.database, options);

        // A one-parent family: the missing side is undefined and disabled.
        GenChild& link = data.LinkOf(data.single);
        // Edited is a pointer here, unlike in the name editor: OK writes straight into the stored
        // link, and the checks on link see it without another lookup.
        dialog.Edited = &link;
        dialog.show();
        QCOMPARE(Control<QLabel>(dialog, "Parent1NameLabel")->text(),
                 QString::fromStdString(GetGeneralStr("STR_UNDEFINED")));
        QVERIFY(!Control<QComboBox>(dialog, "Relation1ComboBox")->isEnabled());
        QVERIFY(Control<QComboBox>(dialog, "Relation2ComboBox")->isEnabled());
        QCOMPARE(Control<QComboBox>(dialog, "Relation2ComboBox")->currentIndex(), 6);
        dialog.OKBtnClick();
        // The disabled box for the missing parent must not put a relation of its own into the link
        // when OK reads the controls.
        QCOMPARE(link.Parent1Relation.Type, 0);
        QVERIFY(!data.database.Modified());

        // Another relation, then Cancel: nothing changes.
        dialog.show();
        Control<QComboBox>(dialog, "Relation2ComboBox")->setCurrentIndex(2);
        dialog.reject();
        QCOMPARE(link.Parent2Relation.Type, 6);
        dialog.show();
        Control<QComboBox>(dialog, "Relation2ComboBox")->setCurrentIndex(2);
        dialog.OKBtnClick();
        QCOMPARE(link.Parent2Relation.Type, 2);
        QVERIFY(data.database.Modified());
        // The link was changed through a pointer, past the store's own calls, so the indexes are
        // checked afterwards. An empty result is the passing one.
        QCOMPARE(data.database.Store().CheckIndexes(), std::string());

        // A null link: inert.
        data.database.SetModified(false);
        dialog.Edited = nullptr;
        dialog.show();
        dialog.ChildNoteSpeedButtonClick();
        dialog.OKBtnClick();
        QVERIFY(!data.database.Modified());
    }

    void orderDialogEnablesItsMoves()
    {
        NameChildFixture data;
        TOrderKidsDlg dialog(data.database);
        ChildInfoList children;
        ListFamilyChildren(data.database.Store(), children, data.family, ChildSortByOrdinal);
        // Children() gives access to the dialog's own list, which is filled before show() so that
        // the table has its row.
        dialog.Children() = children;
        dialog.show();
        QCOMPARE(Control<QTableView>(dialog, "KidsListView")->model()->rowCount(), 1);
        QVERIFY(!Control<QPushButton>(dialog, "UpSpeedButton")->isEnabled());
        QVERIFY(Control<QPushButton>(dialog, "BirthSpeedButton")->isEnabled());
        dialog.SelectRow(0);
        QVERIFY(Control<QPushButton>(dialog, "UpSpeedButton")->isEnabled());
        // With a single child there is nowhere to move up to. The button is enabled for the
        // selected row, yet the click must not count as a change, and OK must leave the database
        // unmarked.
        dialog.UpSpeedButtonClick();
        QVERIFY(!dialog.Changed());
        dialog.OkBtnClick();
        QVERIFY(!data.database.Modified());
    }

  private:
    std::filesystem::path home;
    const EditorOptions options{};
};

KESTRIN_QTEST_MAIN(NameChildDlgTest)
#include "name_child_dlg_test.moc"
