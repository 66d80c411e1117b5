#pragma once

// The fonts a report may use: the scalable font families installed, as the
// font boxes list them, and the default report font chosen from them once.

#include <string>
#include <vector>

namespace kestrin {

struct ReportSettings;

// The scalable font families, sorted by name.
std::vector<std::string> InstalledReportFonts();

// Chooses the settings' default report font from the installed fonts and
// the desktop's general family, unless it was chosen before.
void ChooseReportFont(ReportSettings& settings);

} // namespace kestrin
