#pragma once

// The windows' sections of a language file: every named control, action and
// menu of a window has its texts (caption, hint, list entries, column and tab
// captions) written to a template or replaced from a translation. Only texts
// are ever set, through the controls' own text setters: a language file can
// set no other property; a plain label shows a translation as plain text,
// and a hint or rich label takes only harmless markup (SafeMarkup).

#include "language/language_file.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kestrin {

class IniFile;

// One translatable text of a window.
struct FormText
{
    std::string Key;          // "Window.Control.Property"
    bool EntryFilter = false; // asks IsUntranslatableEntry (every property does)
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
};

// The texts of a window, found in one walk over its controls: the window's
// own first, then each control's list entries before its properties, in the
// order the controls were made.
std::vector<FormText> CollectFormTexts(QWidget& window);

// Writes (mode 1) or applies (mode 2) the window's section; mode 3 and the
// translation assistant itself do nothing.
void ProcessFormSection(IniFile& file, LanguageFileMode mode, QWidget& window);
void ProcessFormSections(IniFile& file, LanguageFileMode mode,
                         const std::vector<QWidget*>& windows);

// A translated hint or rich label: the text escaped except for tags of
// emphasis, paragraphs, line breaks and colour ("<b>", "<p align=...>",
// "<span style=\"color:#800000\">"); no images, links or addresses.
QString SafeMarkup(const QString& text);

} // namespace kestrin
