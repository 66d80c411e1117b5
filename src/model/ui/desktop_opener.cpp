#include "model/ui/desktop_opener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace kestrin {

bool DesktopOpener::OpenFile(const std::filesystem::path& path)
{
    if (!path.is_absolute())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

namespace {

// xdg-open hands a file to a program that stays and returns at once, or, on
// a desktop it does not know, waits while the viewer runs. It fails within
// seconds when it finds no viewer (or no terminal for one); an end later
// than this is a viewer the user closed, whatever it answered.
constexpr int OpenerGivesUpWithinMs = 30000;

} // namespace

void DesktopOpener::OpenFileWatched(const std::filesystem::path& path, std::function<void()> failed)
{
    const auto fail = [failed] {
        if (failed)
            failed();
    };
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!path.is_absolute() || opener.isEmpty() || QCoreApplication::instance() == nullptr) {
        if (!OpenFile(path))
            fail();
        return;
    }
    // Owned by the application until it ends; it reaps the opener, and its
    // answer is heard on the window thread.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({QString::fromStdString(path.string())});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer started;
    started.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, fail, started](int exitCode, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || exitCode != 0) &&
                             started.elapsed() < OpenerGivesUpWithinMs)
                             fail();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, fail](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         fail();
                         process->deleteLater();
                     });
    process->start();
}

bool DesktopOpener::OpenUrl(std::string_view url)
{
    const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())),
                      QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme != "http" && scheme != "https" && scheme != "ftp" && scheme != "mailto" &&
        scheme != "file")
        return false;
    return QDesktopServices::openUrl(parsed);
}

bool DesktopOpener::StartProgram(const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments)
{
    QStringList args;
    for (const auto& argument : arguments)
        args << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program.string()), args);
}

} // namespace kestrin
