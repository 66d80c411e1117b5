/*
 * Runs report menu items from the menu action to a finished document. A slot fills a small store,
 * wraps it in a MenuRun, scripts the answers to dialogs, and the dispatcher writes every report of
 * its table to an RTF file that unrtf reads at once. Documents that pass are queued in a static
 * list, which the last slot gives to LibreOffice in one call; Qt Test runs slots in the order of
 * declaration, so that slot must stay last. The on-this-day export goes another way: it is read
 * back as lists and not queued.
 */
#include "reports/framework/ui/report_dispatcher.h"

#include "dialogs/on_this_day.h"
#include "mainwindow/report_generators.h"
#include "model/database.h"
#include "reports/framework/ui/audit_rpt_dialog.h"
#include "reports/framework/ui/duplicates_dlg.h"
#include "reports/framework/ui/report_selection_dlgs.h"
#include "support/format_checks.h"
#include "support/modal_steps.h"
#include "support/qtest_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <QtTest>

using namespace kestrin;

namespace {

// A menu item and the texts both RTF readers must show in its document
// (`absent`: must not show).
struct MenuItem
{
    const char* name;
    std::vector<std::string> texts;
    // Defaulted so that a table row may stop after its texts; an empty list forbids nothing.
    std::vector<std::string> absent = {};
};

// A document and what LibreOffice must show of it. A start of LibreOffice
// costs seconds, so the documents of every slot are read in one start by
// the last slot.
struct OfficeCheck
{
    // Put in front of LibreOffice's text in a failure message, as by then nothing else tells which
    // menu item the document came from.
    std::string Item;
    // The content and not a path, because the file lies in a folder owned by a MenuRun, which ends
    // with its slot.
    std::string Rtf;
    std::vector<std::string> Texts;
    std::vector<std::string> Absent;
};

// Returns a reference to a function-local static, so the slots append to the same list and its
// entries last until the process ends.
std::vector<OfficeCheck>& PendingOfficeChecks()
{
    static std::vector<OfficeCheck> checks;
    return checks;
}

// Runs each item from its menu action into a file of its own, reads every
// file with unrtf and leaves it for LibreOffice; inEvery must show in all.
void RunToReadableDocuments(ReportDispatcher& reports, ScriptedFileDialogs& dialogs,
                            const std::filesystem::path& folder, const std::vector<MenuItem>& items,
                            const std::string& inEvery = {})
{
    // Held through pointers because a QAction can't be copied or moved, and so that the addresses
    // given to RegisterSender stay valid while the vector grows.
    std::vector<std::unique_ptr<QAction>> actions;
    for (const MenuItem& item : items) {
        actions.push_back(std::make_unique<QAction>(QString::fromUtf8(item.name)));
        // The object name identifies the item. The text is just a caption: the on-this-day slot
        // gives the two different values and is dispatched all the same.
        actions.back()->setObjectName(QString::fromUtf8(item.name));
        reports.RegisterSender(actions.back().get());
    }
    // Runs after the whole table is registered and before the loop looks at isEnabled.
    reports.UpdateSenders();
    for (size_t i = 0; i < actions.size(); ++i) {
        // A failed QVERIFY2 returns from this helper but not from the slot that called it. The
        // slots therefore ask QTest::currentTestFailed() right after Run, and the items behind the
        // failing one are neither run nor queued.
        QVERIFY2(actions[i]->isEnabled(), items[i].name);
        const auto target = folder / (std::string(items[i].name) + ".rtf");
        // The answer must be in place before the dispatch, since the save dialog is asked for
        // inside it. Item names differ within a table, so "PI_Alpha.rtf" can exist only if
        // PI_Alpha itself wrote it.
        dialogs.Choose(target);
        reports.DispatchReportCommand(actions[i].get());
        QVERIFY2(std::filesystem::exists(target), items[i].name);
        OfficeCheck check{items[i].name, test::ReadWholeFile(target), items[i].texts,
                          items[i].absent};
        // Added to the check instead of being tested on its own, so that LibreOffice must show it
        // too.
        if (!inEvery.empty())
            check.Texts.push_back(inEvery);
        std::string unrtf;
        QVERIFY(test::UnrtfVisibleText(check.Rtf, unrtf));
        for (const std::string& text : check.Texts)
            QVERIFY2(unrtf.find(text) != std::string::npos, unrtf.c_str());
        for (const std::string& text : check.Absent)
            QVERIFY2(unrtf.find(text) == std::string::npos, unrtf.c_str());
        // Reached only when unrtf agreed, because a failure above has already returned. The check
        // is moved away here and must not be read afterwards.
        PendingOfficeChecks().push_back(std::move(check));
    }
}

// The program's report dispatcher over a store, with the save dialog and
// the message boxes scripted. Hooks are set before the first Reports().
struct MenuRun
{
    // The store has to be complete when it comes in, header title included; from here on the slots
    // work through Db.
    explicit MenuRun(RecordStore& store)
    {
        Db.ReplaceContents(store);
        // These tests have no pages with edits to commit, so the hook does nothing.
        Hooks.CommitPages = [] {};
        RegisterBuiltInReportGenerators(Generators);
        Db.UseServices(Services().Use(Dialogs).Use(Messages));
    }
    // Builds the dispatcher on the first call, which leaves a slot time to fill Hooks after
    // construction. Later calls return the same object, so prompts registered through Ui() are
    // still there when Run uses it.
    ReportDispatcher& Reports()
    {
        if (!reports_)
            reports_ = std::make_unique<ReportDispatcher>(Db, Hooks, Generators, Settings);
        return *reports_;
    }
    void Run(const std::vector<MenuItem>& items, const std::string& inEvery = {})
    {
        RunToReadableDocuments(Reports(), Dialogs, Folder.Path(), items, inEvery);
    }

    Database Db;
    ReportWindowHooks Hooks;
    ReportGeneratorRegistry Generators;
    ReportSettings Settings;
    test::TempFolder Folder;
    ScriptedFileDialogs Dialogs;
    ScriptedMessages Messages;
    // Built from Db, Dialogs and Messages, so it has to be declared after them; that also makes it
    // go before they do.
    const ServicesInUse Use{Db, Dialogs, Messages};

  private:
    // The last member, so it is destroyed first, while the Db, Hooks, Generators and Settings it
    // was built with still exist.
    std::unique_ptr<ReportDispatcher> reports_;
};

} // namespace

// The menu items of the index lists, research lists and descendants chart
// run the program's own generators from the menu to a file.
class ReportMenuItemsTest : public QObject
{
    Q_OBJECT

  private slots:
    void eachItemIsEnabledAndWritesAReadableDocument()
    {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId dad = b.Man("John", "Grey");
        const RecordId mum = b.Woman("Mary", "Stone");
        b.Child(b.Family(dad, mum), b.Person("Ann", "Grey"));
        // Run is given this title as inEvery, so every document of the table has to show it.
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);
        // The descendants chart starts from the current person, which is why its title ends in
        // "Grey, John".
        run.Db.SetCurrentPerson(dad);

        const std::vector<MenuItem> items = {
            {"PI_Numeric", {"List of People (Order: Numerical)"}},
            {"PI_Alpha", {"List of People (Order: Alphabetical)"}},
            {"PI_BirthDate", {"List of People (Order: Birth Date)"}},
            {"PI_DeathDate", {"List of People (Order: Death Date)"}},
            {"FI_Numeric", {"List of Families (Order: Numerical)"}},
            {"FI_Male", {"List of Families (Order: Male Partner)"}},
            {"FI_Female", {"List of Families (Order: Female Partner)"}},
            {"FI_MarriageDate", {"List of Families (Order: Marriage Date)"}},
            {"NI_PersID", {"List of Names (Order: Personal ID)"}},
            {"NI_Alpha", {"List of Names (Order: Alphabetical)"}},
            {"StartofLineList1", {"List of Start-of-Line (Parent-less) People"}},
            {"UnlinkedPeopleList1", {"List of Unlinked/Unrelated People"}},
            {"DescendantChart1", {"Descendant Chart for Grey, John"}},
        };
        run.Run(items, "Grey tree");
        if (QTest::currentTestFailed())
            return;
        // A report could write its file and still put up a message box; an empty last text shows
        // that none did.
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // The selected-fact list through its fact-choice dialog, and both
    // event places lists.
    void factAndPlaceItemsWriteReadableDocuments()
    {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId dad = b.Man("John", "Grey");
        const RecordId mum = b.Woman("Mary", "Stone");
        b.FamilyFact(b.Family(dad, mum), 6, DayDate(1899), "New York, USA");
        b.Fact(dad, 5, DayDate(1870), "Leeds, England");
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);
        // The prompt below captures this dialog by reference, so it has to live until Run has
        // returned. It is built on run.Db and must therefore also come after run.
        TFactChoiceDlg choice(run.Db);
        // exec() blocks until the dialog closes, so the clicks are handed to WhileModal
        // beforehand, to be made while it is open. The prompt copies the choice into args only
        // after OK; false reports a dialog that was not accepted.
        run.Reports().Ui().RegisterPrompt(19, [&choice](ReportArgs& args) {
            WhileModal(choice, [&choice] {
                // Clicked before the fact is picked, so that index 6 refers to the list as the
                // family choice leaves it.
                choice.findChild<QRadioButton*>("FamilyRadioButton")->click();
                auto* facts = choice.findChild<QComboBox*>("FactComboBox");
                // Changing the index in code does not make a QComboBox emit activated, which Qt
                // sends for a user's choice, so the signal is emitted by hand with the same index.
                facts->setCurrentIndex(6);
                emit facts->activated(6);
                // Typed in lower case against the stored "New York, USA": the filter has to match
                // a part of the place whatever its case, while the report's title repeats "york"
                // as typed.
                choice.findChild<QLineEdit*>("PlaceEdit")->setText("york");
                choice.findChild<QPushButton*>("OKBtn")->click();
            });
            if (choice.exec() != QDialog::Accepted)
                return false;
            args.Options = choice.Choice;
            return true;
        });

        // The two place items list the same facts. The second turns the parts of a place round, so
        // "Leeds, England" becomes "England, Leeds".
        const std::vector<MenuItem> items = {
            {"SelectedFactList1",
             {"Marriage list - Place: york (Order: Alphabetical)", "New York, USA", "Grey"}},
            {"PlacesAsEntered1", {"Event Places List", "Leeds, England", "New York, USA"}},
            {"PlacesInvereted1", {"Event Places List", "England, Leeds", "USA, New York"}},
        };
        run.Run(items);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // The chronology charts and anniversaries, and the on-this-day export
    // read back by the date tools' reader.
    void chronologyItemsAndOnThisDayExport()
    {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId dad = b.Man("John", "Grey");
        const RecordId mum = b.Woman("Mary", "Stone");
        // This date stands alone, while the marriage and Ann's fact share 1 June 1899. The
        // same-date chart must therefore show "1 Jun 1899" and leave out "1870", and the
        // anniversaries chart needs the two months APR and JUN.
        b.Fact(dad, 5, DayDate(1870, 4, 2), "Leeds");
        b.FamilyFact(b.Family(dad, mum), 6, DayDate(1899, 6, 1), "York");
        b.Fact(b.Person("Ann", "Grey"), 5, DayDate(1899, 6, 1));
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);
        const std::vector<MenuItem> items = {
            {"ChronoChartAllDates1",
             {"Chronology Chart (All Dates)", "1870", "2 Apr 1870", "Grey, John & Stone, Mary"}},
            {"ChronologyChartExactDates1", {"Chronology Chart (Exact Dates Only)", "Marriage"}},
            {"SameDateEvents1", {"Chronology Chart (Same Date Events)", "1 Jun 1899"}, {"1870"}},
            {"Anniversaries1", {"Chronology Chart (Anniversaries)", "APR", "JUN"}},
        };
        run.Run(items, "Grey tree");
        if (QTest::currentTestFailed())
            return;

        // The export is no RTF document and can't go through Run, so the same steps are made by
        // hand: name the action, register it, update, set the file answer, dispatch.
        QAction exportItem(QStringLiteral("On This Day"));
        exportItem.setObjectName(QStringLiteral("ExportasOnThisDay1"));
        run.Reports().RegisterSender(&exportItem);
        run.Reports().UpdateSenders();
        QVERIFY(exportItem.isEnabled());
        const auto target = run.Folder.Path() / "myfamily_otd.txt";
        run.Dialogs.Choose(target);
        run.Reports().DispatchReportCommand(&exportItem);
        QVERIFY(CheckOnThisDayFile(target));
        OnThisDayLists june;
        // On 1 June the store has Ann's birth and the marriage, so one entry is expected in each
        // list. John's birth on 2 April must not raise the count of births to two.
        QCOMPARE(LoadOnThisDayForDay(target, 6, 1, june), OnThisDayRead::Read);
        QCOMPARE(june.Births.size(), size_t{1});
        QCOMPARE(june.Events.size(), size_t{1});
        // The family is the first one added, hence number 1, and the text closes with the year of
        // the marriage.
        QCOMPARE(june.Events.begin()->second,
                 std::string("Marriage of Grey, John & Stone, Mary [FID: 1]. [1899]"));
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // The audit report and the duplicates list through their option
    // dialogs, OK pressed as a user would.
    void auditAndDuplicatesItemsWriteReadableDocuments()
    {
        RecordStore store;
        StoreBuilder b(store);
        // The records are chosen to trip the reports. Smith and Smyth with the same first name
        // give a possible duplicate and the odd spelling "1 x Smyth", Mary's empty surname gives
        // "No surname", and the header is left without a researcher for "No researcher name".
        b.Man("John", "Smith");
        b.Man("John", "Smyth");
        b.Woman("Mary", "");
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);
        TAuditRptDialog audit(run.Db);
        run.Reports().Ui().RegisterPrompt(28, [&audit](ReportArgs& args) {
            WhileModal(audit, [&audit] { audit.findChild<QPushButton*>("OKBtn")->click(); });
            if (audit.exec() != QDialog::Accepted)
                return false;
            // No field was touched before OK, so these are the thresholds the dialog opened with.
            args.Options = audit.Thresholds();
            return true;
        });
        TDuplicatesDlg duplicates(run.Db);
        run.Reports().Ui().RegisterPrompt(41, [&duplicates](ReportArgs& args) {
            WhileModal(duplicates, [&duplicates] {
                // Neither John has a birth fact, which is why this box is ticked before OK.
                duplicates.findChild<QCheckBox*>("CBBlankBirth")->setChecked(true);
                duplicates.findChild<QPushButton*>("OKBtn")->click();
            });
            if (duplicates.exec() != QDialog::Accepted)
                return false;
            args.Options = duplicates.Options();
            return true;
        });

        const std::vector<MenuItem> items = {
            {"DatabaseAuditReport1",
             {"Database Audit Report", "Grey tree", "No researcher name", "No surname",
              "Surname spelling consistency", "1 x Smyth"}},
            {"DuplicatesList1", {"List of Possible Duplicates", "Smith, John", "Smyth, John"}},
        };
        run.Run(items);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // The six personal chronology items (the picked ones through the
    // people picker) and who/where/when through its options dialog.
    void chronologyItemsWriteReadableDocuments()
    {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId dad = b.Man("John", "Grey");
        const RecordId mum = b.Woman("Mary", "Stone");
        b.Fact(dad, 5, DayDate(1870, 4, 2), "Leeds, England");
        b.Fact(mum, 5, DayDate(1875, 1, 1), "Hull");
        b.FamilyFact(b.Family(dad, mum), 6, DayDate(1899), "New York, USA");
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);
        run.Db.SetCurrentPerson(dad);
        // Starts empty, so whatever the "Selected" items print was put here by the picker hook.
        std::vector<RecordId> people;
        // The picker answers with Mary and not with John, the current person. That makes the two
        // items opposites: PersEvtCurrent must show Leeds and not Hull, PersEvtSelected Hull and
        // not Leeds.
        run.Hooks.ShowPeoplePicker = [&](int) {
            people = {mum};
            return true;
        };
        run.Hooks.PeopleSelection = [&] { return people; };
        // Owns the fact that the HistoricalFacts hook hands out as a span. A span owns nothing, so
        // the vector must neither change nor go away while reports run.
        std::vector<std::unique_ptr<GenFact>> history;
        history.push_back(std::make_unique<GenFact>());
        history.back()->Type = 39;
        history.back()->Date = DayDate(1900, 1, 1);
        // The user type's name and the text share one string, the name packed in front by
        // BuildUserTypeDetail. "New century" is the part the history charts have to print.
        history.back()->Detail =
            history.back()->BuildUserTypeDetail("Historical event") + "New century";
        run.Hooks.HistoricalFacts = [&history] {
            return std::span<const std::unique_ptr<GenFact>>(history);
        };
        TWh3OptionsDlg options(run.Db);
        // Answers for the date window without opening one. The date offered is ignored and the new
        // one is returned with its text, which the report's title shows as "Aft. 1890".
        options.Hooks.EditDateWindow =
            [](const GenDate&) -> std::optional<std::pair<GenDate, std::string>> {
            GenDate after;
            after.StartDate = DateVal(3, 0, 1890);
            // StartDate was assigned directly, so the sort value has to be brought in line with it
            // before the date is copied into the pair.
            after.UpdateSortValue();
            return std::make_pair(after, after.GetText());
        };
        run.Reports().Ui().RegisterPrompt(44, [&options](ReportArgs& args) {
            WhileModal(options, [&options] {
                // The blanks around the word must be dropped, since the title is expected to read
                // "(york, Aft. 1890)".
                options.findChild<QLineEdit*>("PlaceEdit")->setText(" york ");
                // Pressed before OK so that the date from the hook above is among the values the
                // dialog hands over.
                options.findChild<QPushButton*>("EditBtn")->click();
                options.findChild<QPushButton*>("OKBtn")->click();
            });
            if (options.exec() != QDialog::Accepted)
                return false;
            args.Options = options.Values;
            return true;
        });

        // For the last item, the marriage of 1899 in New York meets both the place and the date
        // condition. John's fact of 1870 in Leeds meets neither, so "Leeds" must be absent.
        const std::vector<MenuItem> items = {
            {"PersEvtCurrent",
             {"Chronology Chart (Personal)", "Grey, John", "Leeds, England"},
             {"Hull"}},
            {"PersEvtSelected", {"Chronology Chart (Personal)", "Stone, Mary", "Hull"}, {"Leeds"}},
            {"PersEvtAll", {"Chronology Chart (Personal)", "Grey, John", "Stone, Mary"}},
            {"PersTlineCurrent", {"Chronology Chart (Person in History)", "New century"}},
            {"PersTlineSelected", {"Person in History", "Stone, Mary", "New century"}},
            {"PersTlineAll", {"Person in History", "Grey, John", "Stone, Mary"}},
            {"WhoWhereWhenReport1",
             {"Who/Where/When Report (york, Aft. 1890)", "New York, USA", "Marriage"},
             {"Leeds"}},
        };
        run.Run(items, "Grey tree");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // The Ahnentafel and progeny charts through the generations prompt,
    // and the personal digests through their options dialog.
    void chartAndDigestItemsWriteReadableDocuments()
    {
        RecordStore store;
        StoreBuilder b(store);
        // Four generations in one line: Old, John, Ann and Sue. John is the current person, so
        // there is one generation above him and two below.
        const RecordId grandad = b.Man("Old", "Grey");
        const RecordId dad = b.Man("John", "Grey");
        // 0 in place of a record id leaves the second partner of the family empty.
        b.Child(b.Family(grandad, 0), dad);
        const RecordId mum = b.Woman("Mary", "Stone");
        const RecordId family = b.Family(dad, mum);
        b.FamilyFact(family, 6, DayDate(1899), "Leeds");
        const RecordId ann = b.Person("Ann", "Grey");
        b.Child(family, ann);
        b.Child(b.Family(ann, 0), b.Person("Sue", "Grey"));
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);
        run.Db.SetCurrentPerson(dad);
        // Gets one entry for each call of the hook, so its size counts the prompts.
        std::vector<int> prompts;
        // Two generations, counting John's own, reach up to Old and down to Ann. Sue would be in
        // the third, which is why "Generation III" must be absent from the concise progeny chart,
        // while the digests, which have no such limit, still list her.
        run.Hooks.AskGenerations = [&prompts]() -> std::optional<int> {
            prompts.push_back(1);
            return 2;
        };
        TDigestOptionDlg digest(run.Db);
        run.Reports().Ui().RegisterPrompt(42, [&digest](ReportArgs& args) {
            WhileModal(digest, [&digest] {
                digest.findChild<QRadioButton*>("AlphaRadioButton")->click();
                digest.findChild<QCheckBox*>("NonBdmCheckBox")->setChecked(true);
                digest.findChild<QPushButton*>("OKBtn")->click();
            });
            if (digest.exec() != QDialog::Accepted)
                return false;
            args.Options = digest.Options();
            return true;
        });

        const std::vector<MenuItem> items = {
            {"AhnenConciseStyle",
             {"Ahnentafel Chart for Grey, John", "Generation II (Parents)", "Grey, Old",
              "This chart is limited to a maximum of 2 generations."},
             {}},
            {"AhnenNarrativeStyle", {"Ahnentafel Chart for Grey, John", "Old Grey"}, {}},
            {"ConciseStyle1",
             {"Progeny Chart for Grey, John", "Generation II", "Marriage: 1899, Leeds", "+2.a",
              "3.a"},
             {"Generation III"}},
            {"NarrativeStyle1",
             {"Progeny Chart for Grey, John", "Mary and John were married in 1899 in Leeds."},
             {}},
            {"PersonalDigests1", {"Personal Digests (Order: Alphabetical)", "Grey, Sue"}, {}},
        };
        run.Run(items, "Grey tree");
        if (QTest::currentTestFailed())
            return;
        // The two Ahnentafel and the two progeny items ask once each, 2 + 2 = 4; the digests use
        // their own dialog.
        QCOMPARE(prompts.size(), size_t{4});
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // Both pedigree items, the relatives lists and the timeline chart through
    // its options dialog; an "All" timeline leaves everybody picked.
    void pedigreeRelativesAndTimelineItemsWriteReadableDocuments()
    {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId grandad = b.Man("Old", "Grey");
        const RecordId dad = b.Man("John", "Grey");
        // This date and the one below give the "60" in the cause of death list: 1931 - 1870 is 61,
        // less one because 5 January comes before 2 April.
        b.Fact(dad, 5, DayDate(1870, 4, 2));
        b.Fact(dad, 17, DayDate(1931, 1, 5));
        b.Fact(dad, 9).Detail = "Pneumonia";
        b.Child(b.Family(grandad, 0), dad);
        const RecordId mum = b.Woman("Mary", "Stone");
        const RecordId ann = b.Person("Ann", "Grey");
        b.Fact(ann, 5, DayDate(1901, 6, 9));
        b.Child(b.Family(dad, mum), ann);
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);
        run.Db.SetCurrentPerson(ann);
        // Shared by the two hooks below, so a selection that a report sets through one is what it
        // reads back through the other.
        std::vector<RecordId> people;
        run.Hooks.PeopleSelection = [&] { return people; };
        run.Hooks.SetPeopleSelection = [&](std::vector<RecordId> ids) { people = std::move(ids); };
        TTimeLineDlg timeline(run.Db);
        run.Reports().Ui().RegisterPrompt(20, [&timeline](ReportArgs& args) {
            WhileModal(timeline, [&timeline] {
                timeline.findChild<QRadioButton*>("AllRadioButton")->click();
                timeline.findChild<QRadioButton*>("DeathRadioButton")->click();
                timeline.findChild<QCheckBox*>("ColourCheckBox")->setChecked(true);
                timeline.findChild<QPushButton*>("OKBtn")->click();
            });
            if (timeline.exec() != QDialog::Accepted)
                return false;
            args.Options = timeline.Options();
            return true;
        });

        const std::vector<MenuItem> items = {
            {"SinglePage", {"Pedigree Chart for Grey, Ann", "Grey, John", "Stone, Mary"}},
            {"FullAncestry", {"Pedigree Chart for Grey, Ann", "Grey, Old"}},
            {"ListofRelatives1",
             {"List of Relatives for Grey, Ann", "Father", "Grandfather",
              "Closest Common Ancestor"}},
            {"RelatedCofDList1",
             {"Related Cause of Death List for Grey, Ann", "Pneumonia", "Reference person", "60"}},
            {"TimelineChart1", {"Timeline (Order: Death Date)", "1870", "1970", "b:9 Jun 1901"}},
        };
        run.Run(items, "Grey tree");
        if (QTest::currentTestFailed())
            return;
        // Nobody was picked beforehand, so these four, Old, John, Mary and Ann, were put in by the
        // timeline's "All" choice.
        QCOMPARE(people.size(), size_t{4});
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // The Personal Summary, Family Group Sheet and Filiation items, with the
    // pickers answered by the script.
    void summaryAndSheetItemsWriteReadableDocuments()
    {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId dad = b.Man("John", "Grey");
        const RecordId mum = b.Woman("Mary", "Stone");
        const RecordId family = b.Family(dad, mum);
        const RecordId kid = b.Person("Ann", "Grey");
        // The two partners get different relations to the child, one by birth and one by adoption;
        // the second puts "Adopted" on the family group sheet.
        b.Child(family, kid, BirthRelation, AdoptedRelation);
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);
        run.Db.SetCurrentPerson(dad);
        // PS_Current starts from the current person and FGS_Current from the current family, so
        // both have to be set.
        run.Db.SetCurrentFamily(family);
        std::vector<RecordId> people;
        std::vector<RecordId> families;
        // Mary and Ann are the second and third person added, which gives PS_Selected the
        // summaries 2 and 3.
        run.Hooks.ShowPeoplePicker = [&](int) {
            people = {mum, kid};
            return true;
        };
        run.Hooks.ShowFamilyPicker = [&](int) {
            families = {family};
            return true;
        };
        run.Hooks.PeopleSelection = [&] { return people; };
        run.Hooks.FamilySelection = [&] { return families; };
        run.Hooks.SetPeopleSelection = [&](std::vector<RecordId> ids) { people = std::move(ids); };
        run.Hooks.SetFamilySelection = [&](std::vector<RecordId> ids) {
            families = std::move(ids);
        };
        // A copy taken before the run, so that a report writing to the shared settings shows up in
        // the comparison afterwards.
        const uint32_t options = run.Settings.ReportOptions;

        // The order counts for the selection: the picker fills it for FGS_Selected, so the check
        // at the end finds it empty only if it was cleared again after that.
        const std::vector<MenuItem> items = {
            {"PS_Current", {"Personal Summary 1", "Grey, John"}},
            {"PS_Ancestors", {"Personal Summary 1"}},
            {"PS_Descendants", {"Personal Summary 1", "Personal Summary 3", "Children"}},
            {"PS_Selected", {"Personal Summary 2", "Personal Summary 3"}},
            {"PS_NumericalAll", {"Personal Summary 1", "Personal Summary 3"}},
            {"PS_AlphabeticalAll", {"Personal Summary 1", "Personal Summary 2"}},
            {"FGS_Current", {"Family Group Sheet 1", "Adopted"}},
            {"FGS_Selected", {"Family Group Sheet 1"}},
            {"FGS_All", {"Family Group Sheet 1"}},
            {"FiliationReport1", {"Filiation (Child Relationship) Report", "Grey, Ann"}},
        };
        run.Run(items, "Grey tree");
        if (QTest::currentTestFailed())
            return;
        // The descendant line's own option did not reach Report Setup, and
        // "All Families" emptied the selection it had filled.
        QCOMPARE(run.Settings.ReportOptions, options);
        QVERIFY(families.empty());
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // The evidence reports, the repository and attachment lists, the
    // privacy report and the multiple relationships report.
    void evidenceAndResearchItemsWriteReadableDocuments()
    {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId dad = b.Man("John", "Grey");
        const RecordId mum = b.Woman("Mary", "Stone");
        const RecordId family = b.Family(dad, mum);
        // A second partner makes John a match for the multiple relationships report, which must
        // name both women.
        b.Family(dad, b.Woman("Ann", "Lee"));
        store.People.Find(mum)->IsPrivate = true;
        const RecordId archive = b.Repository("County Archive");
        store.SetSourceId(*store.People.Find(dad), b.Source("Census 1881", archive));
        store.SetNoteId(*store.Families.Find(family), b.Note("Wed in York"));
        // The list is to show the file name without its folder: "john.jpg" must appear and
        // "Photos" must not.
        b.Attachment(dad, "C:\\Photos\\john.jpg");
        store.Header.DBInfo = "Grey tree";
        MenuRun run(store);

        const std::vector<MenuItem> items = {
            {"ByPersonReport1", {"Evidence by Person Report", "Census 1881", "Wed in York"}},
            {"ByRefReport1", {"Evidence by Reference Report", "Note 1", "Source 1"}},
            {"RepositoriesReport", {"List of Repositories", "County Archive"}},
            {"AttachmentsList1", {"List of Attachments", "john.jpg"}, {"Photos"}},
            {"PrivacyReport1", {"Privacy Report", "Stone, Mary", "Partner in: 1"}},
            {"MultiRelationshipReport1", {"Multi-Relationship Report", "Lee, Ann", "Stone, Mary"}},
        };
        run.Run(items, "Grey tree");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.Messages.LastText(), std::string());
    }

    // Every document the slots above wrote, read by LibreOffice.
    void libreOfficeReadsEveryDocument()
    {
        const std::vector<OfficeCheck>& checks = PendingOfficeChecks();
        // The list is filled by the slots above in the same process, so this slot fails here when
        // it is run on its own.
        QVERIFY(!checks.empty());
        std::vector<std::string> documents;
        for (const OfficeCheck& check : checks)
            documents.push_back(check.Rtf);
        std::vector<std::string> office;
        // One call reads the whole batch. office[i] belongs to checks[i] because documents was
        // filled in the order of checks.
        QVERIFY(test::LibreOfficeVisibleText(documents, office));
        for (size_t i = 0; i < checks.size(); ++i) {
            for (const std::string& text : checks[i].Texts)
                QVERIFY2(office[i].find(text) != std::string::npos,
                         (checks[i].Item + ": " + office[i]).c_str());
            for (const std::string& text : checks[i].Absent)
                QVERIFY2(office[i].find(text) == std::string::npos,
                         (checks[i].Item + ": " + office[i]).c_str());
        }
    }
};

KESTRIN_QTEST_MAIN(ReportMenuItemsTest)
#include "report_menu_items_test.moc"
