/*
 * Exercises the commands that read and write files: open, save, save as, backup, new, the recent
 * list, and GEDCOM import, append and export. Each test builds a form on an empty Database,
 * replaces message boxes and file dialogs with scripted ones, and triggers the actions by name.
 * Answers and file choices are queued before the trigger, because the command uses them while it
 * runs. After each step the test compares the database's path, Modified flag and number of people
 * with the caption, the recent list and the enabled actions, which must agree. Files are often
 * read back through a second Database, so that the check covers the disk and not only memory.
 */
#include "exchange/gedcom_database.h"
#include "exchange/gedcom_log.h"
#include "exchange/ui/append_gedcom_dlg.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/ui/database_file_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/clock.h"
#include "model/ini_file.h"
#include "model/opener.h"
#include "model/paths.h"
#include "model/progress.h"
#include "model/services.h"
#include "support/qtest_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/text_tables.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Saves a family of three, John, Mary and their child Ann, so an opened file counts 3 people. C++
// leaves open which of the two parents is created first, so tests should count people and not rely
// on the parents' ids. Returns an empty path when the save fails.
fs::path WriteDatabase(const fs::path& path, std::string_view surname)
{
    Database db;
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        const RecordId family = b.Family(b.Man("John", surname), b.Woman("Mary", "Jones"));
        b.Child(family, b.Person("Ann", surname, 2));
    }
    if (!db.SaveAs(path).Ok())
        return {};
    return path;
}

// A complete GEDCOM file with two people and the family that joins them, so each import of it adds
// 2 people.
constexpr std::string_view SmallGedcom = "0 HEAD\n1 CHAR ASCII\n"
                                         "0 @I1@ INDI\n1 NAME Peter /Brown/\n1 SEX M\n"
                                         "0 @I2@ INDI\n1 NAME Jane /Brown/\n1 SEX F\n"
                                         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                                         "0 TRLR\n";

// A gzip file begins with the bytes 1f 8b. The size is checked first, so a short or empty file
// gives false. The casts are needed because char may be signed, and 0x8b would then compare as a
// negative number.
bool IsGzip(const fs::path& path)
{
    const std::string bytes = ReadBytes(path);
    return bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// Keeps the default hooks except the one that loads the last database, so that a form starts empty
// and a test opens its files itself.
KestrinFormHooks FileCommandHooks()
{
    KestrinFormHooks hooks = DefaultKestrinFormHooks();
    hooks.LoadLastDatabase = [] { return false; };
    return hooks;
}

// Answers the next modal window with a result.
void AnswerNextModal(int result)
{
    // Call this before the command that opens the window: the timer fires inside the window's own
    // event loop. If no dialog is up by then, nothing is answered.
    QTimer::singleShot(0, [result] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(result);
    });
}

} // namespace

// The database belongs to each test and is declared before the form, which works on it to the end.
// Scripted services are installed after the form is made, so they are in place for the commands
// and not for its construction.
class FileCommandsTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

    std::unique_ptr<TKestrinForm> Make(Database& db)
    {
        auto form =
            std::make_unique<TKestrinForm>(db, std::vector<std::string>{}, FileCommandHooks());
        form->show();
        return form;
    }
    static QString Caption(const TKestrinForm& form) { return form.windowTitle(); }
    static bool Enabled(const TKestrinForm& form, const char* name)
    {
        return form.ActionNamed(QString::fromLatin1(name))->isEnabled();
    }
    // The usual unsaved change: one more person, which leaves the database modified.
    static void AddPerson(Database& db)
    {
        EditScope scope(db);
        StoreBuilder(scope.Store()).Man("Extra", "Person");
    }

  private slots:
    void init()
    {
        home_ = UseTempHome("kestrin-filecmds");
        // A value set in the environment of the test run must not lead the form to another data
        // folder.
        qunsetenv("KESTRIN_DATA_DIR");
    }
    void cleanup() { fs::remove_all(home_); }

    // One long session whose steps build on each other: 3 people after opening, 4 after the first
    // edit, 5 after the second, none after New. A step moved or left out changes the numbers that
    // follow.
    void OpenSaveSaveAsBackupAndNew()
    {
        const fs::path smith = WriteDatabase(home_ / "smith.kvx", "Smith");
        // Fixes the time at 7 March 2016, 14:05:09, which reappears below in the proposed backup
        // name as 160307_140509.
        FixedClock clock({2016, 3, 7, 14, 5, 9, 0});
        Database db;
        db.UseClock(clock);
        auto form = Make(db);
        ScriptedMessages messages;
        ScriptedFileDialogs dialogs;
        const ServicesInUse use(db, messages, dialogs);

        // There is no file yet to save to, so Save is disabled until one is opened.
        QVERIFY(!Enabled(*form, "Save1"));
        dialogs.Choose(smith);
        form->ActionNamed("FileOpen1")->trigger();
        QCOMPARE(db.FilePath(), smith);
        QCOMPARE(db.Store().People.size(), size_t{3});
        QVERIFY(!db.Modified());
        QCOMPARE(Caption(*form), QStringLiteral("Kestrin (New Edition) - smith.kvx"));
        QVERIFY(Enabled(*form, "Save1") && Enabled(*form, "FileBackup1"));
        QCOMPARE(form->State().RecentFiles.front(), smith.string());
        QCOMPARE(messages.Messages().size(), size_t{0});
        QCOMPARE(form->State().SurnameLookup.front(), std::string("SMITH"));

        // Save writes the same file, plain.
        AddPerson(db);
        QVERIFY(db.Modified());
        form->ActionNamed("Save1")->trigger();
        QVERIFY(!db.Modified());
        QVERIFY(!IsGzip(smith));
        // Reads the file into a fresh database, which shows that the added person reached the
        // disk: 3 + 1 = 4.
        Database reread;
        QVERIFY(reread.Open(smith).Ok());
        QCOMPARE(reread.Store().People.size(), size_t{4});

        // Save As to a .KVC name writes gzip and says so in the caption.
        const fs::path packed = home_ / "packed.KVC";
        dialogs.Choose(packed);
        form->ActionNamed("FileSaveAs1")->trigger();
        // Save As starts from the file that is open.
        QCOMPARE(dialogs.Requests().back().InitialPath, smith);
        QVERIFY(IsGzip(packed));
        QCOMPARE(db.FilePath(), packed);
        QCOMPARE(Caption(*form), QStringLiteral("Kestrin (New Edition) - packed.KVC (compressed)"));
        // Newest first: the name just saved to goes ahead of the file opened earlier.
        QCOMPARE(form->State().RecentFiles,
                 (std::vector<std::string>{packed.string(), smith.string()}));

        // Backup: a compressed copy; file, flag, caption and list unchanged.
        AddPerson(db);
        form->State().BackupDir = (home_ / "backups").string();
        fs::create_directories(home_ / "backups");
        const fs::path backup = home_ / "backups" / "copy.kvx";
        dialogs.Choose(backup);
        form->ActionNamed("FileBackup1")->trigger();
        // The proposed name is made of the current file's name without extension, the date and the
        // time, in the folder from BackupDir.
        QCOMPARE(dialogs.Requests().back().InitialPath,
                 home_ / "backups" / "packed_160307_140509.kvc");
        // The chosen name ends in .kvx and the content is gzip all the same: unlike Save As, a
        // backup is compressed whatever its extension.
        QVERIFY(IsGzip(backup));
        QCOMPARE(db.FilePath(), packed);
        // A backup does not count as a save. If it cleared the flag, the second added person could
        // be lost without a question.
        QVERIFY(db.Modified());
        QCOMPARE(Caption(*form), QStringLiteral("Kestrin (New Edition) - packed.KVC (compressed)"));
        QCOMPARE(form->State().RecentFiles.size(), size_t{2});

        // New asks first while unsaved people would be lost; No keeps all.
        messages.Answer(MrNo);
        form->ActionNamed("New1")->trigger();
        QCOMPARE(messages.Messages().size(), size_t{1});
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_SAVEBEFORENEW"));
        // Still 5, the 3 from the file and the 2 added.
        QCOMPARE(db.Store().People.size(), size_t{5});
        messages.Answer(MrYes);
        form->ActionNamed("New1")->trigger();
        QVERIFY(db.Store().People.empty());
        QVERIFY(db.FilePath().empty());
        QVERIFY(!db.Modified());
        QCOMPARE(Caption(*form), QStringLiteral("Kestrin (New Edition)"));
        QVERIFY(!Enabled(*form, "Save1") && !Enabled(*form, "FileBackup1"));
        QVERIFY(form->State().SurnameLookup.empty());

        // A recent entry opens again without a question on an empty store.
        form->findChild<DatabaseFileCommands*>()->dfsMRUFileList1MRUItemClick(smith.string());
        QCOMPARE(db.FilePath(), smith);
        QCOMPARE(form->State().RecentFiles.front(), smith.string());
        QCOMPARE(messages.Messages().size(), size_t{2}); // the two New questions
    }

    void FailedOpenAndSaveLeaveEverything()
    {
        const fs::path smith = WriteDatabase(home_ / "smith.kvx", "Smith");
        const fs::path damaged = home_ / "damaged.kvc";
        // The text breaks off in the middle of a tag, so reading starts well and then fails.
        WriteBytes(damaged, "<?xml version=\"1.0\"?><Kestrin><People><Person ID=\"PERS1\"");
        Database db;
        auto form = Make(db);
        ScriptedMessages messages;
        ScriptedFileDialogs dialogs;
        const ServicesInUse use(db, messages, dialogs);
        dialogs.Choose(smith);
        form->ActionNamed("FileOpen1")->trigger();
        // The unsaved fourth person is what a failed open could destroy, so it is checked again
        // after the error.
        AddPerson(db);
        const QString caption = Caption(*form);

        messages.Answer(MrYes); // go on without saving
        dialogs.Choose(damaged);
        form->ActionNamed("FileOpen1")->trigger();
        // Two messages: the question about unsaved changes, then the error. The current database
        // may be given up only once the new file has been read, because Yes alone must not empty
        // it.
        QCOMPARE(messages.Messages().size(), size_t{2});
        QCOMPARE(messages.Messages().back().Kind, int(MkError));
        QCOMPARE(db.FilePath(), smith);
        QVERIFY(db.Modified());
        QCOMPARE(db.Store().People.size(), size_t{4});
        QCOMPARE(Caption(*form), caption);
        QCOMPARE(form->State().RecentFiles, (std::vector<std::string>{smith.string()}));

        // The folder does not exist, so the save cannot succeed. The path, flag, caption and
        // recent list must stay those of the file still open.
        const fs::path nowhere = home_ / "no-such-folder" / "x.kvx";
        dialogs.Choose(nowhere);
        form->ActionNamed("FileSaveAs1")->trigger();
        QCOMPARE(messages.Messages().back().Kind, int(MkError));
        QVERIFY(messages.LastText().find("x.kvx") != std::string::npos);
        QCOMPARE(db.FilePath(), smith);
        QVERIFY(db.Modified());
        QCOMPARE(Caption(*form), caption);
        QCOMPARE(form->State().RecentFiles.size(), size_t{1});
        QVERIFY(Enabled(*form, "Save1"));
    }

    // Another copy of the program saved the file since it was opened here:
    // Save asks, and each answer does what it says.
    void SaveOverAFileSavedElsewhereAsksFirst()
    {
        const fs::path smith = WriteDatabase(home_ / "smith.kvx", "Smith");
        const fs::path elsewhere = home_ / "elsewhere.kvx";
        Database db;
        auto form = Make(db);
        ScriptedMessages messages;
        ScriptedFileDialogs dialogs;
        const ServicesInUse use(db, messages, dialogs);
        QVERIFY(form->OpenDatabaseFile(smith));
        // Gives 0 for a file that cannot be opened, which none of the counts expected below can be
        // confused with.
        const auto peopleIn = [](const fs::path& path) {
            Database reread;
            return reread.Open(path).Ok() ? reread.Store().People.size() : size_t{0};
        };
        // Plays the other program. "Smith" and "Jones" are equally long, so the rewritten file
        // could have the same size as before. The added line end makes the size differ, and a
        // change is then visible even if both saves fall within one tick of the file time.
        const auto savedElsewhere = [&] {
            WriteDatabase(smith, "Jones");
            const std::string bytes = ReadBytes(smith);
            WriteBytes(smith, bytes + "\r\n"); // not the size it had
        };
        savedElsewhere();
        const std::string theirs = ReadBytes(smith);
        AddPerson(db);

        // Cancel gives up the save: the file keeps the other program's bytes and the person stays
        // unsaved.
        messages.Answer(MrCancel);
        form->ActionNamed("Save1")->trigger();
        QCOMPARE(messages.Messages().size(), size_t{1});
        QVERIFY(messages.LastText().find("smith.kvx") != std::string::npos);
        QCOMPARE(messages.Messages().back().Buttons.YesCaption, GetMsgStr("MSG_DB_OVERWRITE"));
        QVERIFY(db.Modified());
        QVERIFY(ReadBytes(smith) == theirs);

        // No means not over this file: the command goes on to ask for another name, starting from
        // the current one. The new file gets 3 + 1 = 4 people, and the other program's file is
        // untouched.
        messages.Answer(MrNo);
        dialogs.Choose(elsewhere);
        form->ActionNamed("Save1")->trigger();
        QCOMPARE(dialogs.Requests().back().InitialPath, smith);
        QCOMPARE(db.FilePath(), elsewhere);
        QVERIFY(!db.Modified());
        QCOMPARE(peopleIn(elsewhere), size_t{4});
        QVERIFY(ReadBytes(smith) == theirs);
        QCOMPARE(Caption(*form), QStringLiteral("Kestrin (New Edition) - elsewhere.kvx"));

        // Saved from here, the file is this database's own: no question.
        AddPerson(db);
        form->ActionNamed("Save1")->trigger();
        QCOMPARE(messages.Messages().size(), size_t{2});
        QCOMPARE(peopleIn(elsewhere), size_t{5});

        // Changes the file behind the database's back once more. It now holds 3 people and not the
        // 5 last saved, so Save has to ask again.
        fs::copy_file(smith, elsewhere, fs::copy_options::overwrite_existing);
        AddPerson(db);
        messages.Answer(MrYes);
        form->ActionNamed("Save1")->trigger();
        QCOMPARE(messages.Messages().size(), size_t{3});
        QVERIFY(!db.Modified());
        // Yes writes this database over the copy: 3 from the first file and 3 added.
        QCOMPARE(peopleIn(elsewhere), size_t{6});
    }

    void DuplicateIdsAreReportedOnce()
    {
        const fs::path twice = home_ / "twice.kvx";
        // Four records with two ids, each used twice. One message has to name both ids, and one
        // person is kept for each.
        WriteBytes(twice, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Kestrin><People>"
                          "<Person ID=\"PERS1\" /><Person ID=\"PERS1\" /><Person ID=\"PERS2\" />"
                          "<Person ID=\"PERS2\" /></People></Kestrin>");
        Database db;
        auto form = Make(db);
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form->OpenDatabaseFile(twice));
        QCOMPARE(messages.Messages().size(), size_t{1});
        QVERIFY(messages.LastText().find("PERS1, PERS2") != std::string::npos);
        QCOMPARE(db.Store().People.size(), size_t{2});
    }

    void ImportAppendAndExport()
    {
        const fs::path smith = WriteDatabase(home_ / "smith.kvx", "Smith");
        const fs::path ged = home_ / "brown.ged";
        WriteBytes(ged, SmallGedcom);
        const fs::path notGed = home_ / "not.ged";
        WriteBytes(notGed, "just some text\n");
        Database db;
        auto form = Make(db);
        ScriptedMessages messages;
        ScriptedFileDialogs dialogs;
        const ServicesInUse use(db, messages, dialogs);
        dialogs.Choose(smith);
        form->ActionNamed("FileOpen1")->trigger();

        // A file that is not GEDCOM changes nothing.
        dialogs.Choose(notGed);
        form->ActionNamed("GEDCOMImport")->trigger();
        QCOMPARE(messages.Messages().back().Kind, int(MkError));
        QCOMPARE(db.FilePath(), smith);
        QVERIFY(!db.Modified());
        QCOMPARE(db.Store().People.size(), size_t{3});

        // An import replaces the database and leaves it modified, unnamed.
        dialogs.Choose(ged);
        form->ActionNamed("GEDCOMImport")->trigger();
        QCOMPARE(dialogs.Requests().back().Title, GetMsgStr("MUN_IMPGEDCOM"));
        QCOMPARE(db.Store().People.size(), size_t{2});
        QVERIFY(db.Modified());
        // An import has no database file behind it. Keeping the old path would let Save write the
        // imported people over smith.kvx.
        QVERIFY(db.FilePath().empty());
        QCOMPARE(db.CurrentPersonId(), RecordId{1});
        QCOMPARE(Caption(*form), QStringLiteral("Kestrin (New Edition)"));
        QVERIFY(!Enabled(*form, "Save1") && !Enabled(*form, "FileBackup1"));

        // Append after the confirmation: fresh ids, current person kept.
        dialogs.Choose(smith); // Save As gives it a name first
        form->ActionNamed("FileSaveAs1")->trigger();
        QCOMPARE(db.FilePath(), smith);
        dialogs.Choose(ged);
        // The confirmation is a real dialog and not one of the scripted messages, so a timer has
        // to answer it. The file choice above is used after that.
        AnswerNextModal(TAppendGedcomDlg::Yes);
        form->ActionNamed("GEDCOMAppend")->trigger();
        // The 2 people from the import and 2 more from the same file. Because id 4 exists, the
        // second pair got new ids instead of replacing the first.
        QCOMPARE(db.Store().People.size(), size_t{4});
        QVERIFY(db.Store().People.Contains(4));
        QCOMPARE(db.CurrentPersonId(), RecordId{1});
        QVERIFY(db.Modified());
        // Appending drops the file name as an import does, so Save is disabled until the result is
        // given a name.
        QVERIFY(db.FilePath().empty());
        QVERIFY(!Enabled(*form, "Save1"));

        // Append answered No does nothing.
        const std::size_t asked = dialogs.Requests().size();
        AnswerNextModal(QDialog::Rejected);
        form->ActionNamed("GEDCOMAppend")->trigger();
        QCOMPARE(dialogs.Requests().size(), asked);

        // Export All writes a file that imports back; Modified unchanged.
        const fs::path out = home_ / "out.ged";
        dialogs.Choose(out);
        form->ActionNamed("GEDCOMExport")->trigger();
        QVERIFY(db.Modified());
        // Reading the export into an empty database shows that it is complete enough to bring back
        // all 4 people.
        Database back;
        NullProgress progress;
        QVERIFY(ImportGedcomIntoDatabase(back, out, progress).Result.Ok());
        QCOMPARE(back.Store().People.size(), size_t{4});

        // An export that cannot be written says so.
        dialogs.Choose(home_ / "no-such-folder" / "out.ged");
        form->ActionNamed("GEDCOMExport")->trigger();
        // A position of 0 means that the message begins with this text; details may follow it.
        QVERIFY(messages.LastText().find(GetMsgStr("MSG_GEDCOMWRITEFAIL")) == 0);
    }

    // Yes to "view the import report?" when no program can show it: the
    // user is told so and where the report is.
    void AnImportReportNoProgramCanShowIsNamedWithItsFolder()
    {
        // An opener that finds no program for anything. It notes each file it was asked to open,
        // so the test can check that the report was tried before the user was told.
        class NoViewer final : public Opener
        {
          public:
            bool OpenFile(const fs::path& path) override
            {
                Asked.push_back(path);
                return false;
            }
            bool OpenUrl(std::string_view) override { return false; }
            bool StartProgram(const fs::path&, const std::vector<std::string>&) override
            {
                return false;
            }
            std::vector<fs::path> Asked;
        };
        const fs::path ged = home_ / "odd.ged";
        // One ordinary person and a _PLAC record, which gives the import something to report. The
        // person is still imported.
        WriteBytes(ged, "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Peter /Brown/\n"
                        "0 @P1@ _PLAC\n1 NAME Nowhere\n0 TRLR\n");
        Database db;
        auto form = Make(db);
        NoViewer opener;
        ScriptedMessages messages;
        ScriptedFileDialogs dialogs;
        const ServicesInUse use(db, messages, dialogs, opener);
        dialogs.Choose(ged);
        // Answers the question whether to view the report. The second message only informs.
        messages.Answer(MrYes);
        form->ActionNamed("GEDCOMImport")->trigger();
        QCOMPARE(db.Store().People.size(), size_t{1});
        // Asked exactly once, and for the import log itself.
        QCOMPARE(opener.Asked, std::vector<fs::path>{UserImportLogPath()});
        QCOMPARE(messages.Messages().size(), size_t{2});
        QCOMPARE(messages.Messages()[0].Text, GetMsgStr("MSG_GEDCOMIMPORTLOG"));
        QCOMPARE(messages.LastText(), "The report IMPORT_ERR.TXT could not be opened:\n"
                                      "no program to show it was found.\n\n"
                                      "It is in the folder " +
                                          UserImportLogPath().parent_path().string() + ".");
    }

    void RecentListDropsMissingFilesAtStart()
    {
        const fs::path a = WriteDatabase(home_ / "a.kvx", "A");
        const fs::path c = WriteDatabase(home_ / "c.kvx", "C");
        {
            // The settings have to be on disk before the form is made, since it reads the recent
            // list while it is constructed. The folder does not have to exist yet, so it is
            // created first.
            fs::create_directories(SettingsFilePath().parent_path());
            IniFile settings(SettingsFilePath());
            settings.WriteString("MRUItems", "F0", a.string());
            // This file is never written, so it has to drop out while the entries around it keep
            // their order.
            settings.WriteString("MRUItems", "F1", (home_ / "gone.kvx").string());
            settings.WriteString("MRUItems", "F2", c.string());
            QVERIFY(settings.UpdateFile());
        }
        Database db;
        auto form = Make(db);
        QCOMPARE(form->State().RecentFiles, (std::vector<std::string>{a.string(), c.string()}));
        QMenu* menu = form->findChild<QMenu*>("RecentDatabases1");
        QCOMPARE(menu->actions().size(), 4); // two files, separator, "Clear list"

        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        // Seven more files on top of the two listed, nine in all. The list has to stop at
        // MaxRecentFiles and keep the newest at the front, which is n6.kvx.
        for (int i = 0; i < 7; ++i) {
            const fs::path path = WriteDatabase(home_ / ("n" + std::to_string(i) + ".kvx"), "N");
            form->OpenDatabaseFile(path);
        }
        QCOMPARE(form->State().RecentFiles.size(), MaxRecentFiles);
        QCOMPARE(form->State().RecentFiles.front(), (home_ / "n6.kvx").string());
        form->ActionNamed("ClearRecentList1")->trigger();
        QVERIFY(form->State().RecentFiles.empty());
    }

    void ReapplyLanguageKeepsTheDatabase()
    {
        const fs::path smith = WriteDatabase(home_ / "smith.kvx", "Smith");
        Database db;
        auto form = Make(db);
        ScriptedMessages messages;
        const ServicesInUse use(db, messages);
        QVERIFY(form->OpenDatabaseFile(smith));
        // Leaves an unsaved person in memory. Had the form reloaded the file to change the
        // language, the count would fall back from 4 to 3 and the flag would be lost.
        AddPerson(db);
        form->ReapplyLanguage();
        QVERIFY(db.Modified());
        QCOMPARE(db.Store().People.size(), size_t{4});
        QCOMPARE(db.FilePath(), smith);
    }
};

KESTRIN_QTEST_MAIN(FileCommandsTest)
#include "kestrin_form_file_commands_test.moc"
