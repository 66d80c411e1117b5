/*
 * Checks what the user is told when a log file is handed to the desktop's opener. A temporary home
 * supplies a fake xdg-open whose exit code the test chooses, OpenLogFile starts it through
 * DesktopOpener, and ScriptedMessages records any warning. The opener runs as a separate process,
 * so the test has to let the event loop run before it looks at the messages.
 */
#include "model/opener.h"
#include "model/ui/desktop_opener.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/test_helpers.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

#include <filesystem>

using namespace kestrin;
namespace fs = std::filesystem;

// The desktop's opener is xdg-open on the PATH; here a script stands in for
// it, answering as xdg-open does when it finds a viewer (0) or none (3).
class DesktopOpenerTest : public QObject
{
    Q_OBJECT

  private slots:
    // QtTest calls this before each test function and cleanup after it. PATH is replaced, not
    // extended, so that a real xdg-open on the machine can't be found; the script names its shell
    // by full path and doesn't need PATH.
    void init()
    {
        home_ = UseTempHome("kestrin-opener");
        savedPath_ = qgetenv("PATH");
        fs::create_directories(home_ / "bin");
        qputenv("PATH", QByteArray::fromStdString((home_ / "bin").string()));
    }
    void cleanup()
    {
        qputenv("PATH", savedPath_);
        fs::remove_all(home_);
    }

    void aLogNoProgramCanShowIsNamedWithItsFolder()
    {
        const fs::path log = home_ / "logs" / "IMPORT_ERR.TXT";
        fs::create_directories(log.parent_path());
        WriteBytes(log, "log");
        // A code other than 0 leads to one warning, and 0 to none.
        const struct
        {
            int ExitCode;
            bool Told;
        } cases[] = {{3, true}, {4, true}, {0, false}};
        for (const auto& c : cases) {
            const fs::path script = home_ / "bin" / "xdg-open";
            WriteBytes(script, "#!/bin/sh\nexit " + std::to_string(c.ExitCode) + "\n");
            // Without the execute permission the script couldn't be started, and its exit code
            // would never be seen.
            QCOMPARE(::chmod(script.c_str(), 0755), 0);
            ScriptedMessages messages;
            DesktopOpener opener;
            OpenLogFile(opener, messages, log);
            // The opener's answer comes later, on the window thread.
            QTRY_VERIFY(qApp->findChildren<QProcess*>().isEmpty());
            // Delivers events still queued once the process object is gone, so that a late warning
            // is counted and the case expecting none can't pass too early.
            QCoreApplication::processEvents();
            QCOMPARE(messages.Messages().size(), size_t{c.Told ? 1u : 0u});
            if (c.Told) {
                QCOMPARE(messages.Messages()[0].Kind, int(MkWarning));
                QCOMPARE(messages.LastText(), "The report IMPORT_ERR.TXT could not be opened:\n"
                                              "no program to show it was found.\n\n"
                                              "It is in the folder " +
                                                  log.parent_path().string() + ".");
            }
        }
    }

  private:
    fs::path home_;
    QByteArray savedPath_;
};

KESTRIN_QTEST_MAIN(DesktopOpenerTest)
#include "desktop_opener_test.moc"
