#pragma once

// A window's position kept in the settings file: "Left" and "Top" of its
// section, by default centred on the owner, always brought onto the screen.

#include "model/ini_file.h"

#include <string_view>

class QWidget;

namespace kestrin {

void LoadWindowPosition(QWidget& window, const IniFile& file, std::string_view section);
void SaveWindowPosition(const QWidget& window, IniFile& file, std::string_view section);

} // namespace kestrin
