#pragma once

// The Save As step the windows with a box of named schemes share.

#include "reports/framework/report_schemes.h"

#include <string>

class QComboBox;
class QWidget;

namespace kestrin {

class MessageSink;

// Whether the box shows the built-in default, whose name Save As does not
// offer again.
bool ShowsDefaultScheme(const QComboBox& box);

// Tells the outcome of a Save As: a refused or bad name is warned of through
// messages; an added name joins the box, which then selects selectedIndex,
// and deleteButton is enabled.
void ShowSchemeSaveResult(SchemeSaveResult result, const std::string& name, int selectedIndex,
                          QComboBox& box, QWidget& deleteButton, MessageSink& messages);

} // namespace kestrin
