#include "model/build_info.h"
#include "model/ui/qt_text.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kestrin::ToQString(kestrin::ProgramProductName));
    QApplication::setApplicationVersion(kestrin::ToQString(kestrin::ProgramVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(kestrin::ToQString(kestrin::ProgramFileDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("database", "The database file to open.");
    parser.process(app);

    QMainWindow window;
    window.setWindowTitle("Kestrin");
    window.resize(900, 600);
    window.show();
    return QApplication::exec();
}
