/*
 * Holds the decisions behind two dialogs, apart from the windows themselves. Custom dictionary
 * edits collect in a separate list, where CheckAdd comes before Add, and Apply hands the result to
 * the checker. Option changes go straight to the checker.
 */
#include "names/spelling_options_logic.h"

#include "names/double_metaphone.h"
#include "text/str_utils.h"

#include <cstdlib>

namespace kestrin {

std::string CustomWordCode(std::string_view word)
{
    std::string code = DoubleMetaphonePrimary(word);
    return code.empty() ? std::string(SpellChecker::NoCode) : code;
}

CustomDictEditor::CustomDictEditor(const CUSTOMDICTMAP& dictionary)
{
    entries.reserve(dictionary.size());
    for (const auto& [word, code] : dictionary)
        entries.push_back({word, code});
}

CustomDictEditor::AddCheck CustomDictEditor::CheckAdd(std::string& word) const
{
    word = Trim(word);
    if (word.empty())
        return AddCheck::Empty;
    if (word.find_first_of(",\r\n") != std::string::npos)
        return AddCheck::Refused;
    // The list is scanned because added words sit at its end, out of key order. Case counts:
    // "Tree" and "tree" may both be present.
    for (const CustomEntry& entry : entries) {
        if (entry.Word == word)
            return AddCheck::Duplicate;
    }
    return AddCheck::Ok;
}

void CustomDictEditor::Add(std::string_view word)
{
    entries.push_back({std::string(word), CustomWordCode(word)});
}

void CustomDictEditor::Delete(size_t index)
{
    if (index < entries.size())
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
}

bool CustomDictEditor::Apply(SpellChecker& checker) const
{
    checker.CustomDict.clear();
    for (const CustomEntry& entry : entries)
        checker.CustomDict.emplace(entry.Word, entry.Code);
    // SaveCustomDictionary writes only when this flag is set, so it must come first.
    checker.CustomDictModified = true;
    return checker.SaveCustomDictionary();
}

bool ApplySpellOptions(SpellChecker& checker, uint16_t options, std::string_view dictionaryPath,
                       IniFile* settings)
{
    checker.Options = options;
    if (dictionaryPath == checker.DictionaryPath)
        return false;
    // The new path is in place before closing, which writes any settings given, and before
    // reopening, which reads it. True means the path changed, not that opening succeeded.
    checker.DictionaryPath = std::string(dictionaryPath);
    checker.CloseDictionary(settings);
    checker.OpenDictionary();
    return true;
}

WindowPlace PlaceOverSpellingDialog(int spellLeft, int spellTop, int spellWidth, int spellHeight,
                                    int width, int height)
{
    // With left -300, width 400 and a 200 wide dialog, -300 + 100 = -200 becomes 200.
    return {std::abs(spellLeft + (spellWidth - width) / 2),
            std::abs(spellTop + (spellHeight - height) / 2)};
}

} // namespace kestrin
