// Windows whose handlers run out of memory: in a picker's own event loop, a
// dialog, a page field, a drop and a list's double-click. The allocator of
// this test program can be told to fail (failing_new.h); the failure is
// armed by the event or signal that comes just before the handler, so the
// handler meets it. Whichever window it was, the program's application
// object tells it once, the window goes on and can be closed, and the
// database keeps its unsaved edit and nothing more.

#include "failing_new.h"

#include "dialogs/editor_options.h"
#include "dialogs/ui/child_edit_dlg.h"
#include "mainwindow/ui/attachments_tab.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "model/command_result.h"
#include "model/database.h"
#include "model/message_box.h"
#include "model/ui/kestrin_application.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "support/main_form_hooks.h"
#include "support/modal_steps.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Fails the first allocation after the sender's next signal: the handler
// connected to the signal emitted right after it (a button's clicked after
// its released) meets it.
template <class Sender, class Signal> void FailAfter(Sender* sender, Signal signal)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(sender, signal, [connection] {
        QObject::disconnect(*connection);
        FailNextAllocation();
    });
}

// Fails the first allocation after an event of the type reaches the
// watched object's filters: the object's own handler of it meets it.
class FailOnEvent final : public QObject
{
  public:
    FailOnEvent(QObject& watched, QEvent::Type type) : type_(type)
    {
        watched.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_ && !armed_) {
            armed_ = true;
            FailNextAllocation();
        }
        return false;
    }

  private:
    QEvent::Type type_;
    bool armed_ = false;
};

struct Fixture
{
    Database Data;
    RecordId John = 0;
    RecordId Family = 0;
    fs::path Dir;
    ScriptedMessages* Messages = nullptr;
    // Takes the database as it is before the handler runs (after what
    // opening the window writes, such as the surnames in their appearance).
    std::function<void()> Snapshot;
    // Checks, with the window still open after its handler failed, that the
    // user was told once and the database is as it was.
    std::function<void()> Unchanged;
};

void Click(QWidget& window, const char* button)
{
    QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
}

// Each case opens its window, makes its handler run out of memory, checks
// that the window is still there and that nothing changed, and closes it.
struct WindowCase
{
    const char* Name;
    std::function<void(Fixture&)> Run;
};

std::vector<WindowCase> Cases()
{
    return {
        {"a picker's OK, in the picker's own event loop",
         [](Fixture& f) {
             TPickListOfPeopleDlg picker(f.Data);
             picker.Mode = 4;
             WhileModal(picker, [&picker, &f] {
                 auto* list = Control<QTableView>(picker, "PeopleListView");
                 list->selectAll();
                 FailAfter(Control<QPushButton>(picker, "OKBtn"), &QAbstractButton::released);
                 Click(picker, "OKBtn");
                 QVERIFY(picker.isVisible());
                 f.Unchanged();
                 Click(picker, "CancelBtn");
             });
             QCOMPARE(picker.exec(), int(QDialog::Rejected));
             QVERIFY(picker.Selection.empty());
         }},
        {"a picker list's double-click",
         [](Fixture& f) {
             TPickListOfPeopleDlg picker(f.Data);
             picker.show();
             QVERIFY(QTest::qWaitForWindowExposed(&picker));
             auto* list = Control<QTableView>(picker, "PeopleListView");
             list->selectRow(0);
             FailOnEvent failing(*list->viewport(), QEvent::MouseButtonDblClick);
             const QPoint cell = list->visualRect(list->model()->index(0, 0)).center();
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
             QVERIFY(picker.isVisible());
             QVERIFY(picker.Selection.empty());
             f.Unchanged();
             Click(picker, "CancelBtn");
             QVERIFY(!picker.isVisible());
         }},
        {"a dialog's OK",
         [](Fixture& f) {
             TChildEditDlg dialog(f.Data, EditorOptions{});
             {
                 // The stored link, which OK changes through the store.
                 EditScope scope(f.Data, EditScope::Housekeeping);
                 dialog.Edited = &scope.Store().ChildLinks.Range(f.Family).begin()->second;
             }
             dialog.show();
             Control<QComboBox>(dialog, "Relation1ComboBox")->setCurrentIndex(3);
             FailAfter(Control<QPushButton>(dialog, "OKBtn"), &QAbstractButton::released);
             Click(dialog, "OKBtn");
             QVERIFY(dialog.isVisible());
             f.Unchanged();
             Click(dialog, "CancelBtn");
             QVERIFY(!dialog.isVisible());
         }},
        {"a page field's commit",
         [](Fixture& f) {
             TKestrinForm form(f.Data, std::vector<std::string>{}, QuietHooks());
             // The main window hands the database its own services.
             const ServicesInUse use(f.Data, *f.Messages);
             form.show();
             auto* box = Control<QCheckBox>(form.PersonPanel(), "PrivateCheckBox");
             f.Snapshot();
             FailAfter(box, &QAbstractButton::released);
             QTest::mouseClick(box, Qt::LeftButton);
             QVERIFY(form.isVisible());
             f.Unchanged();
             f.Messages->Answer(MrNo); // closed without saving
             QVERIFY(form.close());
         }},
        {"a file dropped on the attachments tab",
         [](Fixture& f) {
             TKestrinForm form(f.Data, std::vector<std::string>{}, QuietHooks());
             // The main window hands the database its own services.
             const ServicesInUse use(f.Data, *f.Messages);
             form.show();
             form.ShowPersonPanel();
             auto* tabs = Control<QTabWidget>(form.PersonPanel(), "PageControl_Personal");
             tabs->setCurrentWidget(Control<QWidget>(form.PersonPanel(), "P_AttachTabSheet"));
             WriteBytes(f.Dir / "notes.txt", "plain text\n");
             QMimeData data;
             data.setUrls(
                 {QUrl::fromLocalFile(QString::fromStdString((f.Dir / "notes.txt").string()))});
             // As a drag from another program arrives: through the window.
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(form.windowHandle(), &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             f.Snapshot();
             FailOnEvent failing(form, QEvent::Drop);
             QApplication::sendEvent(form.windowHandle(), &drop);
             QVERIFY(form.PersonAttachments().Model().Rows().empty());
             QVERIFY(form.isVisible());
             f.Unchanged();
             f.Messages->Answer(MrNo); // closed without saving
             QVERIFY(form.close());
         }},
    };
}

} // namespace

class WindowsOutOfMemoryTest : public QObject
{
    Q_OBJECT

    fs::path home_;

  private slots:
    void initTestCase()
    {
        home_ = UseTempHome("kestrin-memory-windows");
        QVERIFY(!home_.empty());
    }
    void cleanupTestCase() { fs::remove_all(home_); }

    void handlersThatRunOutOfMemoryAreToldOnceAndChangeNothing()
    {
        auto& app = static_cast<KestrinApplication&>(*QApplication::instance());
        const std::string memoryText = CommandResult::OutOfMemory().Text();
        for (const WindowCase& window : Cases()) {
            Fixture f;
            f.Dir = home_ / "files";
            fs::create_directories(f.Dir);
            {
                EditScope scope(f.Data);
                StoreBuilder b(scope.Store());
                f.John = b.Man("John", "Smith");
                f.Family = b.Family(f.John, b.Woman("Mary", "Jones"));
                b.Child(f.Family, b.Person("Kid", "Smith"));
                for (int i = 0; i < 50; ++i)
                    b.Person("Person " + std::to_string(i), "Ash");
            }
            QVERIFY(f.Data.SaveAs(f.Dir / "family.kvx").Ok());
            {
                // The unsaved edit.
                EditScope scope(f.Data);
                StoreBuilder(scope.Store()).Person("Unsaved", "Edit");
            }
            f.Data.SetCurrentPerson(f.John);
            auto saved = [&f] {
                if (!f.Data.WriteCopy(f.Dir / "copy.kvx", false).Ok())
                    return std::string("(not written)");
                return ReadBytes(f.Dir / "copy.kvx");
            };
            std::string before = saved();
            f.Snapshot = [&] { before = saved(); };
            ScriptedMessages messages;
            const ServicesInUse use(f.Data, messages);
            f.Messages = &messages;
            bool checked = false;
            f.Unchanged = [&] {
                checked = true;
                QVERIFY2(!DisarmFailure(), window.Name);
                std::vector<std::string> errors;
                for (const ScriptedMessages::Shown& shown : messages.Messages())
                    if (shown.Kind == MkError)
                        errors.push_back(shown.Text);
                QVERIFY2(errors.size() == 1, window.Name);
                QCOMPARE(errors.front(), memoryText);
                QVERIFY2(f.Data.Modified(), window.Name);
                QVERIFY2(saved() == before, window.Name);
            };
            app.TellFailuresThrough(&f.Data);
            window.Run(f);
            app.TellFailuresThrough(nullptr);
            DisarmFailure();
            if (QTest::currentTestFailed())
                QFAIL(window.Name);
            QVERIFY2(checked, window.Name);
        }
    }
};

// The program's own application object, as the program makes it.
static const bool windowsOutOfMemoryTestRegistered =
    kestrin::test::RegisterQtTest(__FILE__, [](int argc, char** argv) {
        kestrin::KestrinApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        WindowsOutOfMemoryTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&test, argc, argv);
    });

#include "windows_out_of_memory_test.moc"
