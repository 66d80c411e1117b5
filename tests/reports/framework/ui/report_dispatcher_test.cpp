/*
 * Checks how menu items lead to reports: a sender's object name selects a report number, the
 * generator registered under that number makes the document, and the dispatcher writes it to the
 * file chosen in the dialog. Generators are registered before the senders, because an item that
 * cannot run is disabled. File choices and messages are scripted, and the recorded requests show
 * whether a command got as far as asking for a file.
 */
#include "reports/framework/ui/report_dispatcher.h"
#include "support/qtest_registry.h"

#include "model/database.h"
#include "support/format_checks.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

using namespace kestrin;

class ReportDispatcherTest : public QObject
{
    Q_OBJECT

  private:
    // The commit hook captures this, so a Fixture has to stay where it was built and must not be
    // copied or moved.
    struct Fixture
    {
        Fixture()
        {
            RecordStore store;
            StoreBuilder b(store);
            ann = b.Woman("Ann", "Grey");
            store.Header.DBInfo = "Grey tree";
            db.ReplaceContents(store);
            // Has to follow ReplaceContents, since Ann is not in the database before that.
            db.SetCurrentPerson(ann);
            hooks.CommitPages = [this] { ++commits; };
            db.UseServices(Services().Use(dialogs).Use(messages));
        }

        Database db;
        RecordId ann = 0;
        int commits = 0;
        ReportWindowHooks hooks;
        ReportGeneratorRegistry generators;
        ReportSettings settings;
        test::TempFolder folder;
        ScriptedFileDialogs dialogs;
        ScriptedMessages messages;
    };

  private slots:
    // A registered menu item runs its report into the chosen file; while it
    // runs, a second command is refused.
    void registeredActionRunsEndToEndAndRefusesASecondCommand()
    {
        Fixture f;
        QAction current(QStringLiteral("Current"));
        current.setObjectName(QStringLiteral("PS_Current"));
        QAction second(QStringLiteral("Family"));
        second.setObjectName(QStringLiteral("FGS_Current"));
        int runs = 0;
        // The generator below is registered before the dispatcher exists, so it reaches it through
        // this pointer, which is set before the first command is sent.
        ReportDispatcher* dispatcher = nullptr;
        // Belongs to the second command. It counts in the same variable, so a nested run would
        // raise runs to 2.
        f.generators.Register(11, [&](ReportContext&, const ReportArgs&) {
            ++runs;
            return ReportDocument("family");
        });
        f.generators.Register(5, [&](ReportContext& context, const ReportArgs& args) {
            ++runs;
            // Menus stay live while a generator lets events through.
            dispatcher->DispatchReportCommand(&second);
            RtfWriter writer = context.StartDocument(RtfPortrait, "Summary");
            writer.Paragraph("Person " + std::to_string(args.Person));
            context.FinishDocument(writer, false);
            // The text is taken from the writer only after FinishDocument has worked on it; the
            // document returned here is what ends up in the chosen file.
            return ReportDocument(writer.Take());
        });
        ReportDispatcher reports(f.db, f.hooks, f.generators, f.settings);
        dispatcher = &reports;
        reports.RegisterSender(&current);
        reports.RegisterSender(&second);
        const auto target = f.folder.Path() / "summary.rtf";
        f.dialogs.Choose(target);
        // A second choice is ready, so a nested command would not fail for lack of a file name. It
        // is used by the later run.
        f.dialogs.Choose(f.folder.Path() / "second.rtf");

        reports.DispatchReportCommand(&current);

        QCOMPARE(runs, 1);
        QCOMPARE(f.commits, 1);
        // One request and one commit show that the refused command was stopped before it asked for
        // a file.
        QCOMPARE(f.dialogs.Requests().size(), size_t{1});
        QCOMPARE(f.dialogs.Requests()[0].DefaultExtension, std::string("rtf"));
        QVERIFY(f.dialogs.Requests()[0].ConfirmOverwrite);
        std::string visible;
        QVERIFY(test::UnrtfVisibleText(test::ReadWholeFile(target), visible));
        QVERIFY(visible.find("Summary") != std::string::npos);
        // The generator does not write this text itself; it is the DBInfo set in the fixture.
        QVERIFY(visible.find("Grey tree") != std::string::npos);
        QVERIFY(visible.find("Person " + std::to_string(f.ann)) != std::string::npos);
        QVERIFY(!std::filesystem::exists(f.folder.Path() / "second.rtf"));

        // Once the run is over the second command runs.
        reports.DispatchReportCommand(&second);
        QCOMPARE(runs, 2);
    }

    // Only registered objects of the right kind run anything; items whose
    // report has no generator (or no dialog) are disabled.
    void onlyRegisteredSendersRunAndUnrunnableItemsAreDisabled()
    {
        Fixture f;
        int runs = 0;
        f.generators.Register(5, [&](ReportContext&, const ReportArgs&) {
            ++runs;
            return ReportDocument("x");
        });
        f.generators.Register(19, [&](ReportContext&, const ReportArgs&) {
            ++runs;
            return ReportDocument("x");
        });
        ReportDispatcher reports(f.db, f.hooks, f.generators, f.settings);
        // Has a name that would run report 5, but is not registered.
        QAction stranger(QStringLiteral("Stranger"));
        stranger.setObjectName(QStringLiteral("PS_Current"));
        // Registered under a valid name, but a button is not an action, so it is disabled and
        // ignored.
        QPushButton button(QStringLiteral("Button"));
        button.setObjectName(QStringLiteral("PS_Current"));
        // No generator is registered for this item's report.
        QAction missing(QStringLiteral("Missing"));
        missing.setObjectName(QStringLiteral("PI_Numeric"));
        // Report 19 has a generator but still lacks the dialog that asks for its arguments.
        QAction facts(QStringLiteral("Facts"));
        facts.setObjectName(QStringLiteral("SelectedFactList1"));
        reports.RegisterSender(&button);
        reports.RegisterSender(&missing);
        reports.RegisterSender(&facts);
        // With a file name ready, a report that started by mistake would run and be counted.
        f.dialogs.Choose(f.folder.Path() / "a.rtf");

        reports.DispatchReportCommand(&stranger);
        reports.DispatchReportCommand(&button);
        reports.DispatchReportCommand(&missing);
        reports.DispatchReportCommand(&facts);
        reports.DispatchReportCommand(nullptr);
        QCOMPARE(runs, 0);
        QVERIFY(f.dialogs.Requests().empty());
        QVERIFY(!button.isEnabled());
        QVERIFY(!missing.isEnabled());
        QVERIFY(!facts.isEnabled());

        // Its dialog registered, the fact list can run.
        reports.Ui().RegisterPrompt(19, [](ReportArgs&) { return true; });
        // Registering the senders disabled this item. It is enabled by hand, and UpdateSenders has
        // to leave it so now that report 19 has both its dialog and its generator.
        facts.setEnabled(true);
        reports.UpdateSenders();
        QVERIFY(facts.isEnabled());
        reports.DispatchReportCommand(&facts);
        QCOMPARE(runs, 1);
    }
};

KESTRIN_QTEST_MAIN(ReportDispatcherTest)
#include "report_dispatcher_test.moc"
