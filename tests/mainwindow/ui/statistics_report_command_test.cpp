// The Statistics Report menu item with the program's generators: enabled,
// and run into the file the save dialog names.

#include "mainwindow/report_generators.h"
#include "model/database.h"
#include "reports/framework/ui/report_dispatcher.h"
#include "support/format_checks.h"
#include "support/qtest_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"

#include <QAction>
#include <QtTest>

using namespace kestrin;

// Follows one report from a built store through the dispatcher to the file on disk, then reads
// that file back, so a break at any stage between menu item and output shows up here.
class StatisticsReportCommandTest : public QObject
{
    Q_OBJECT

  private slots:
    void menuItemWritesTheReport()
    {
        RecordStore store;
        StoreBuilder b(store);
        const RecordId ann = b.Woman("Ann", "Grey");
        b.Fact(ann, 5, DayDate(1900, 1, 1));
        // From 1 January 1900 to 1 January 1980 is exactly 80 years, the age expected below for
        // the oldest female.
        b.Fact(ann, 17, DayDate(1980, 1, 1));
        store.Header.DBInfo = "Grey tree";
        Database db;
        db.ReplaceContents(store);
        ReportGeneratorRegistry generators;
        RegisterBuiltInReportGenerators(generators);
        ReportSettings settings;
        test::TempFolder folder;
        ScriptedFileDialogs dialogs;
        ScriptedMessages messages;
        const ServicesInUse use(db, dialogs, messages);
        ReportDispatcher reports(db, ReportWindowHooks(), generators, settings);
        QAction item(QStringLiteral("Statistics Report"));
        item.setObjectName(QStringLiteral("StatisticsReport1"));
        reports.RegisterSender(&item);
        // A new QAction starts enabled, so this shows that registering the item did not turn it
        // off.
        QVERIFY(item.isEnabled());

        const auto target = folder.Path() / "statistics.rtf";
        // The answer has to be lined up before the command runs, because the save dialog is asked
        // for during the dispatch.
        dialogs.Choose(target);
        reports.DispatchReportCommand(&item);

        std::string visible;
        // The phrases are looked for in the visible text, since RTF markup could otherwise stand
        // between their words.
        QVERIFY(test::UnrtfVisibleText(test::ReadWholeFile(target), visible));
        for (const char* text : {"Personal and Family Statistics Report", "Grey tree",
                                 "Oldest female = 80 years", "Number of people = 1"})
            QVERIFY2(visible.find(text) != std::string::npos, text);
    }
};

KESTRIN_QTEST_MAIN(StatisticsReportCommandTest)
#include "statistics_report_command_test.moc"
