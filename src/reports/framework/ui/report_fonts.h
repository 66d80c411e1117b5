#pragma once

// The fonts a report may use: the scalable font families installed, as the
// font boxes list them, and the program's default report font chosen from
// them once.

#include <string>
#include <vector>

namespace kestrin {

// The scalable font families, sorted by name.
std::vector<std::string> InstalledReportFonts();

// Chooses the default report font from the installed fonts and the
// desktop's general family, unless it was chosen before.
void ChooseProgramReportFont();

} // namespace kestrin
