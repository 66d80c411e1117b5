#include "model/ui/desktop_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace kestrin {

bool DesktopOpener::OpenFile(const std::filesystem::path& path)
{
    if (!path.is_absolute())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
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
