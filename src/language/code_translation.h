#pragma once

// The "MainGlobals" section of a language file: the labels, hints and
// abbreviations of the code tables, the Gregorian and Julian month names, the
// weekday names, the pick lists' filter choices, the custom report column
// names and the number words.
//
// Every translated text is stored in the list that shows it, as an owned
// string, so nothing refers to a copy that could be freed while a window still
// shows it.

#include "language/language_file.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class IniFile;

// One choice of the people, family and name pick lists' filter box.
struct FilterChoice
{
    std::string Choice;
    std::string Hint;
};

inline constexpr std::size_t FilterChoiceCount = 5;

// The pick lists read the entries each time they are shown, so a translation
// shows from the next show on.
std::array<FilterChoice, FilterChoiceCount>& FilterChoices();

// Column names offered by the custom report designer, by list; the designer
// pairs each with its column identifier by position.
enum class CustomReportColumnList { PersonName, FamilyName, PersonOther, FamilyOther };
std::vector<std::string>& CustomReportColumnNames(CustomReportColumnList list);

// One translatable text of the section.
struct MainGlobalsEntry
{
    std::string Key;
    bool EncodeOnWrite = false; // written through EncodeLanguageText
    bool DecodeOnRead = false;  // read through DecodeLanguageText
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
};

// Every entry in the order of the file: code tables, month and weekday names,
// relations, filter choices, custom report columns, number words.
std::vector<MainGlobalsEntry> MainGlobalsEntries();

// Every text of the section back to the built-in English.
void ResetMainGlobals();

// Writes (mode 1) or applies (mode 2) the section. file may be null, and mode
// 3 does nothing: translated texts are owned by their lists.
void ProcessMainGlobals(IniFile* file, LanguageFileMode mode);

} // namespace kestrin
