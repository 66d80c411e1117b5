/*
 * Lists the installed scalable font families and passes them, with the desktop font's family, to
 * the settings to pick a default.
 */
#include "reports/framework/ui/report_fonts.h"

#include "reports/framework/report_settings.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace kestrin {

std::vector<std::string> InstalledReportFonts()
{
    std::vector<std::string> fonts;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isScalable(family))
            fonts.push_back(family.toStdString());
    }
    // Compares by bytes, so capitals sort before small letters: "Beta" comes before "alpha".
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

void ChooseReportFont(ReportSettings& settings)
{
    if (!settings.DefaultFontName.empty())
        return;
    const std::string desktop = QGuiApplication::font().family().toStdString();
    settings.ChooseDefaultFont(InstalledReportFonts(), desktop);
}

} // namespace kestrin
