/*
 * Checks the user ID dialog through its own widgets, found by object name, with a temporary home
 * directory set up before each test and removed after it. One test types formats and reads the
 * previews, which must follow each edit at once. The other destroys a dialog, reads the settings
 * file and opens a second dialog, so the file is what carries the choices from one to the other.
 */
#include "maintenance/ui/manage_user_ids_dlg.h"

#include "model/ini_file.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTextBrowser>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

class ManageUserIDsDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-user-ids-dlg"); }
    void cleanup() { fs::remove_all(home_); }

    void previewsFollowTyping()
    {
        Database db;
        {
            // The scope ends before the dialog is built, so the dialog sees all eight people.
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            for (int i = 0; i < 8; ++i)
                b.Person("A", "Oak");
        }
        TManageUserIDsDlg dlg(db);
        dlg.show();
        QCOMPARE(Control<QLineEdit>(dlg, "PersonFormatEdit")->text(), QString("P0#_$"));
        // With eight people the sample counter is 5, padded to two digits; with no families the
        // family sample below is 1.
        QCOMPARE(Control<QTextBrowser>(dlg, "PersonalPreviewRE")->toPlainText().trimmed(),
                 QString("Preview: P05_SMITH"));
        QCOMPARE(Control<QTextBrowser>(dlg, "FamilyPreviewRE")->toPlainText().trimmed(),
                 QString("Preview: F01_BROWN"));
        Control<QLineEdit>(dlg, "PersonFormatEdit")->clear();
        QTest::keyClicks(Control<QLineEdit>(dlg, "PersonFormatEdit"), "<#>");
        QCOMPARE(Control<QTextBrowser>(dlg, "PersonalPreviewRE")->toPlainText().trimmed(),
                 QString("Preview: <5>"));
        // A bare # is not padded, so record 3 gives <3>. The typed format applies without closing
        // the dialog.
        QCOMPARE(dlg.MakeUserID(3, false), std::string("<3>"));
    }

    void settingsRoundTripAndABlankFormatKeepsTheStoredOne()
    {
        Database db;
        {
            // No save is called: once this block has destroyed the dialog, the choices must be in
            // the file.
            TManageUserIDsDlg dlg(db);
            Control<QLineEdit>(dlg, "PersonFormatEdit")->setText("X#");
            Control<QLineEdit>(dlg, "FamilyFormatEdit")->setText("  ");
            Control<QCheckBox>(dlg, "OverwriteCheckBox")->setChecked(true);
        }
        const IniFile file = OpenSettingsFile();
        QCOMPARE(file.ReadString("UserID", "PersonFormat", ""), std::string("X#"));
        // The blank format must leave no key behind, or the second dialog could not fall back to
        // F0#_$.
        QVERIFY(!file.ValueExists("UserID", "FamilyFormat"));
        QCOMPARE(file.ReadInteger("UserID", "OverWrite", 0), 1);

        TManageUserIDsDlg again(db);
        QCOMPARE(Control<QLineEdit>(again, "PersonFormatEdit")->text(), QString("X#"));
        QCOMPARE(Control<QLineEdit>(again, "FamilyFormatEdit")->text(), QString("F0#_$"));
        QVERIFY(again.Overwrite());
    }

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(ManageUserIDsDlgTest)
#include "manage_user_ids_dlg_test.moc"
