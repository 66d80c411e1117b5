/*
 * Builds a flat list of text slots, each a key with a getter and a setter bound to a live table or
 * string, and moves a language file's texts in or out through it. MainGlobalsEntries makes the
 * list anew at each call; ProcessMainGlobals walks it and either writes what the getter returns or
 * hands a checked file value to the setter. The built-in English of the filter choices and report
 * columns sits in constant lists beside the ones in use, and ResetMainGlobals copies it back. The
 * closures refer to global storage, so that storage must keep its strings in place while entries
 * exist.
 */
#include "language/code_translation.h"

#include "model/calendar.h"
#include "model/code_tables.h"
#include "model/ini_file.h"
#include "text/str_utils.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace kestrin {

namespace {

// A choice's position becomes part of its key, so a new order would attach the translations in
// existing files to other choices. The hints hold real line breaks, which is why their entries are
// encoded when written.
const std::array<FilterChoice, FilterChoiceCount> filterChoicesEnglish = {{
    {"Show all names", "NO filtering is performed, and all\npossible entries are displayed"},
    {"Surname matches...", "Performs \"regular expression\" filtering"},
    {"Surname similar to...", "Display surnames with similar SPELLINGS"},
    {"Surname sounds like...", "Display surnames that SOUND similar"},
    {"Full name matches...", "Display names matching any mix\nof surnames and given names"},
}};

// The copy in use, changed in place by the setters. It must stay below its English constant, since
// globals of one source file are initialized in the order they are defined.
std::array<FilterChoice, FilterChoiceCount> filterChoices = filterChoicesEnglish;

// Position is the key here too: "Surname", at index 2, is written as CustomReport.PersName[2]. A
// column inserted in the middle would shift the keys of the columns after it.
const std::vector<std::string> personNameColumnsEnglish = {
    "Full name (with title/suffix)",
    "Full name (excluding title/suffix)",
    "Surname",
    "Given name",
    "Name title",
    "Name suffix",
    "Familiar name",
    "Other names (full, including type)",
    "Parents (all, as couples)",
    "Father (biological)",
    "Mother (biological)",
    "Siblings",
    "Partners",
    "Children (biological)",
    "Children (other)",
    "Children (all)",
};
const std::vector<std::string> familyNameColumnsEnglish = {"Family couple", "Children"};
const std::vector<std::string> personOtherColumnsEnglish = {
    "Person ID",
    "User ID",
    "Birth sex",
    "Marked as private",
    "Surname Soundex",
    "Surname Double Metaphone",
    "Parental Family ID (FID)",
    "Number of parental families",
    "Number of siblings",
    "Number of partnerships",
    "Number of children",
    "Number of attachments",
};
const std::vector<std::string> familyOtherColumnsEnglish = {
    "Family ID", "User ID", "Number of children", "Number of attachments"};

// Entries hold references to single strings of these four vectors. Setters assign to the elements
// and leave the size alone; a change of size while entries exist could move the strings away from
// them.
std::vector<std::string> personNameColumns = personNameColumnsEnglish;
std::vector<std::string> familyNameColumns = familyNameColumnsEnglish;
std::vector<std::string> personOtherColumns = personOtherColumnsEnglish;
std::vector<std::string> familyOtherColumns = familyOtherColumnsEnglish;

// Indexed("Digit", 3) gives "Digit[3]".
std::string Indexed(std::string_view prefix, std::size_t index)
{
    return std::string(prefix) + "[" + std::to_string(index) + "]";
}

// A text held in a string the entry can reach for the whole run.
MainGlobalsEntry TextGlobalsEntry(std::string key, std::string& text, bool encode, bool decode)
{
    MainGlobalsEntry entry;
    entry.Key = std::move(key);
    entry.EncodeOnWrite = encode;
    entry.DecodeOnRead = decode;
    // Get and Set capture the same string by reference, so a Get after a Set returns the new text.
    entry.Get = [&text] { return text; };
    entry.Set = [&text](const std::string& value) { text = value; };
    return entry;
}

std::string ColumnText(const CodeRow& row, CodeColumn column)
{
    switch (column) {
    case CodeColumn::String:
        return row.String;
    case CodeColumn::Hint:
        return row.Hint;
    case CodeColumn::Abbreviation:
        return row.Abbreviation;
    case CodeColumn::Child2ParentAbbreviation:
        return row.Child2ParentAbbreviation;
    case CodeColumn::Parent2ChildAbbreviation:
        return row.Parent2ChildAbbreviation;
    }
    // Reached for a value the switch does not list; the column then reads as empty.
    return {};
}

std::string_view ColumnSuffix(CodeColumn column)
{
    // The suffixes are part of the keys in the file. A changed suffix would leave the values of
    // existing language files unread.
    switch (column) {
    case CodeColumn::String:
        return ".String";
    case CodeColumn::Hint:
        return ".Hint";
    case CodeColumn::Abbreviation:
        return ".Abbreviation";
    case CodeColumn::Child2ParentAbbreviation:
        return ".Child2ParentAbbreviation";
    case CodeColumn::Parent2ChildAbbreviation:
        return ".Parent2ChildAbbreviation";
    }
    return {};
}

// The rows of a code table, each row's keys before the next row's. Hints are
// always written encoded and read decoded; the other columns are read
// decoded unless plainLabels (the fact tables keep "#|#" in labels as typed).
void AddCodeTable(std::vector<MainGlobalsEntry>& entries, CodeTable& table, std::string_view prefix,
                  std::initializer_list<CodeColumn> columns, bool plainLabels)
{
    for (const CodeRow& row : table.Rows()) {
        // The closures keep the code and look the row up again at each call, so they do not depend
        // on where the table stores its rows.
        const int32_t code = row.Code;
        for (const CodeColumn column : columns) {
            // A date modifier without an abbreviation (exact) has no key.
            if (column == CodeColumn::Abbreviation && &table == &DateModifiers() &&
                row.Abbreviation.empty()) {
                // Comparing addresses limits this to the date modifiers. A name type with an empty
                // abbreviation still gets its key.
                continue;
            }
            MainGlobalsEntry entry;
            // The three parts are joined without a separator, so the prefix must end in a dot and
            // the suffix start with one: "Surety." with a tag ABC gives "Surety.ABC.Hint".
            entry.Key =
                std::string(prefix) + std::string(row.Tag) + std::string(ColumnSuffix(column));
            entry.EncodeOnWrite = column == CodeColumn::Hint;
            entry.DecodeOnRead = column == CodeColumn::Hint || !plainLabels;
            entry.Get = [&table, code, column] {
                const CodeRow* r = table.Find(code);
                // A code the table does not find reads as empty text, so Get needs no check by its
                // caller.
                return r != nullptr ? ColumnText(*r, column) : std::string();
            };
            entry.Set = [&table, code, column](const std::string& value) {
                table.SetText(code, column, value);
            };
            entries.push_back(std::move(entry));
        }
    }
}

// The Gregorian month names stand for the Julian ones too.
void AddMonthNames(std::vector<MainGlobalsEntry>& entries)
{
    // The name functions ask for a year, but Gregorian month names are the same in each year, so
    // one fixed value serves all twelve months.
    constexpr int32_t anyYear = 2000;
    for (int32_t month = 1; month <= 12; ++month) {
        for (const bool longName : {true, false}) {
            MainGlobalsEntry entry;
            // Keys count from zero and months from one: March, month 3, is Calendars.MonthLong[2]
            // and Calendars.MonthShort[2].
            entry.Key = Indexed(longName ? "Calendars.MonthLong" : "Calendars.MonthShort",
                                static_cast<std::size_t>(month - 1));
            entry.DecodeOnRead = true;
            entry.Get = [month, longName] {
                return longName ? GetMonthName(anyYear, month, codes::CalendarGregorian)
                                : GetMonthAbbrev(anyYear, month, codes::CalendarGregorian);
            };
            entry.Set = [month, longName](const std::string& value) {
                SetMonthName(codes::CalendarGregorian, month, longName, value);
                SetMonthName(codes::CalendarJulian, month, longName, value);
            };
            entries.push_back(std::move(entry));
        }
    }
}

void AddWeekdayNames(std::vector<MainGlobalsEntry>& entries)
{
    // Day number 2451539 is a Sunday (1 January 2000, 2451545, a Saturday).
    constexpr int32_t aSunday = 2451539;
    for (int32_t weekday = 0; weekday < 7; ++weekday) {
        MainGlobalsEntry entry;
        entry.Key = Indexed("Calendars.DayLong", static_cast<std::size_t>(weekday));
        entry.DecodeOnRead = true;
        // The getter goes by day number and the setter by index, with 0 for Sunday. Weekday 3
        // reads the name of day 2451542, a Wednesday, and the setter changes index 3.
        entry.Get = [weekday] { return GetWeekdayName(aSunday + weekday); };
        entry.Set = [weekday](const std::string& value) { SetWeekdayName(weekday, value); };
        entries.push_back(std::move(entry));
    }
}

void AddFilterChoices(std::vector<MainGlobalsEntry>& entries)
{
    for (std::size_t i = 0; i < filterChoices.size(); ++i) {
        // Index 0 gives "FilterChoices.Choice0.String" and "FilterChoices.Choice0.Hint". Both are
        // decoded on reading, while the hint alone is encoded on writing.
        const std::string prefix = "FilterChoices.Choice" + std::to_string(i);
        entries.push_back(
            TextGlobalsEntry(prefix + ".String", filterChoices[i].Choice, false, true));
        entries.push_back(TextGlobalsEntry(prefix + ".Hint", filterChoices[i].Hint, true, true));
    }
}

void AddCustomReportColumns(std::vector<MainGlobalsEntry>& entries)
{
    // Pointers to the lists in use, not copies, because the entries made below keep references to
    // the strings inside them.
    const std::pair<std::string_view, std::vector<std::string>*> lists[] = {
        {"CustomReport.PersName", &personNameColumns},
        {"CustomReport.FamName", &familyNameColumns},
        {"CustomReport.PersOther", &personOtherColumns},
        {"CustomReport.FamOther", &familyOtherColumns},
    };
    for (const auto& [prefix, names] : lists) {
        for (std::size_t i = 0; i < names->size(); ++i) {
            // No conversion in either direction: a "#|#" in a translated column name stays as
            // typed.
            entries.push_back(TextGlobalsEntry(Indexed(prefix, i), (*names)[i], false, false));
        }
    }
}

void AddNumberWords(std::vector<MainGlobalsEntry>& entries)
{
    // Must be a reference. With a copy the entries would refer to strings that end with this
    // function.
    auto& words = NumberWords();
    for (std::size_t i = 0; i < words.size(); ++i) {
        entries.push_back(TextGlobalsEntry(Indexed("Digit", i), words[i], false, false));
    }
}

} // namespace

std::array<FilterChoice, FilterChoiceCount>& FilterChoices()
{
    return filterChoices;
}

std::vector<std::string>& CustomReportColumnNames(CustomReportColumnList list)
{
    switch (list) {
    case CustomReportColumnList::PersonName:
        return personNameColumns;
    case CustomReportColumnList::FamilyName:
        return familyNameColumns;
    case CustomReportColumnList::PersonOther:
        return personOtherColumns;
    case CustomReportColumnList::FamilyOther:
        return familyOtherColumns;
    }
    // A value outside the four lists falls back to the person names, so the caller gets a valid
    // reference.
    return personNameColumns;
}

void ResetMainGlobals()
{
    // The code tables, calendar names and number words restore their own English. The lists kept
    // here are assigned in place, so references handed out by FilterChoices and
    // CustomReportColumnNames still name the same lists afterwards.
    ResetCodeTables();
    ResetCalendarNames();
    ResetNumberWords();
    filterChoices = filterChoicesEnglish;
    personNameColumns = personNameColumnsEnglish;
    familyNameColumns = familyNameColumnsEnglish;
    personOtherColumns = personOtherColumnsEnglish;
    familyOtherColumns = familyOtherColumnsEnglish;
}

std::vector<MainGlobalsEntry> MainGlobalsEntries()
{
    std::vector<MainGlobalsEntry> entries;
    // Saves reallocations while the list grows; a different number of entries works as well.
    entries.reserve(299);
    using C = CodeColumn;
    AddCodeTable(entries, PersonalFacts(), "PersonalFacts.", {C::String, C::Hint}, true);
    AddCodeTable(entries, FamilyFacts(), "FamilyFacts.", {C::String, C::Hint}, true);
    AddCodeTable(entries, NameTypes(), "NameTypes.", {C::String, C::Hint, C::Abbreviation}, false);
    AddCodeTable(entries, NameDisplays(), "NameDisplays.", {C::String, C::Hint}, false);
    AddCodeTable(entries, Surety(), "Surety.", {C::String, C::Hint}, false);
    AddCodeTable(entries, Calendars(), "Calendars.", {C::String, C::Hint}, false);
    // The modifiers share the calendars' prefix; their tags differ.
    AddCodeTable(entries, DateModifiers(), "Calendars.", {C::String, C::Hint, C::Abbreviation},
                 false);
    AddMonthNames(entries);
    AddWeekdayNames(entries);
    AddCodeTable(entries, Relations(), "Relations.",
                 {C::String, C::Hint, C::Child2ParentAbbreviation, C::Parent2ChildAbbreviation},
                 false);
    AddFilterChoices(entries);
    AddCustomReportColumns(entries);
    AddNumberWords(entries);
    return entries;
}

void ProcessMainGlobals(IniFile* file, LanguageFileMode mode)
{
    // Tested before the list is built, so a null file is not touched and a mode other than Write
    // or Apply does no work.
    if (file == nullptr || (mode != LanguageFileMode::Write && mode != LanguageFileMode::Apply)) {
        return;
    }
    for (const MainGlobalsEntry& entry : MainGlobalsEntries()) {
        if (mode == LanguageFileMode::Write) {
            const std::string text = entry.Get();
            file->WriteString(MainGlobalsSection, entry.Key,
                              entry.EncodeOnWrite ? EncodeLanguageText(text) : text);
            continue;
        }
        // The marker is also the default of the read, so a key the file lacks comes back as the
        // marker.
        std::string value =
            ReadLanguageValue(*file, MainGlobalsSection, entry.Key, MainGlobalsMarker);
        if (entry.DecodeOnRead) {
            value = DecodeLanguageText(value);
        }
        // An untranslated text leaves the one in use alone. When missing translations are to be
        // shown, the marker goes on through the steps below like a translation.
        if (value == MainGlobalsMarker && !ShowMissingTranslations()) {
            continue;
        }
        // Comes after decoding, so a comment runs to the end of the whole value and not of one
        // line: "One#|#Two // note" ends up as "One", a line break and "Two".
        value = StripLanguageComment(value);
        // The text now in use has the English text's conversions: it is either
        // built in or passed this same test.
        if (!TranslationFitsEnglish(value, entry.Get(), MainGlobalsMarker)) {
            continue;
        }
        entry.Set(value);
    }
}

} // namespace kestrin
