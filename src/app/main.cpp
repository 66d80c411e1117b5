#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrin");
    QApplication::setApplicationVersion(QStringLiteral(KESTRIN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription("Kestrin genealogy database manager");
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
