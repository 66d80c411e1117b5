#include "mainwindow/ui/kestrin_form.h"
#include "model/build_info.h"
#include "model/clock.h"
#include "model/database.h"
#include "model/ui/button_style.h"
#include "model/ui/kestrin_application.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_placement.h"
#include "text/text_tables.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <exception>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    kestrin::KestrinApplication app(argc, argv);
    QApplication::setApplicationName(kestrin::ToQString(kestrin::ProgramProductName));
    QApplication::setApplicationVersion(kestrin::ToQString(kestrin::ProgramVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(kestrin::ToQString(kestrin::ProgramFileDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("database", "The database file to open.");
    parser.process(app);
    // Saved places from another screen layout never hide a window.
    kestrin::InstallScreenKeeper(app);
    kestrin::InstallButtonMargins(app);

    try {
        // Every window finds its texts from its first look-up on.
        kestrin::TextTablesFilled();

        std::vector<std::string> arguments;
        for (const QString& argument : parser.positionalArguments())
            arguments.push_back(argument.toStdString());

        // The open database outlives every window; the main window is the
        // first window and the program ends when it closes.
        kestrin::SystemClock clock;
        kestrin::Database database;
        database.UseClock(clock);
        // Other copies of the program are told when they open its file.
        database.UseLockFiles(true);
        // A window's handler that fails is told through the database's
        // messages, and the program goes on.
        app.TellFailuresThrough(&database);
        kestrin::KestrinFormHooks hooks = kestrin::DefaultKestrinFormHooks();
        // The program ends when the main window closes: its records are
        // left to the end of the process rather than freed one by one.
        hooks.CloseDatabase = [](kestrin::Database& open) { open.CloseLeavingRecords(); };
        kestrin::TKestrinForm mainWindow(database, std::move(arguments), std::move(hooks));
        mainWindow.show();
        const int result = QApplication::exec();
        app.TellFailuresThrough(nullptr);
        return result;
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Kestrin"), QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Kestrin"), QString());
    }
    return 1;
}
