#pragma once

// The plain rules of the spelling options and custom dictionary dialogs.

#include "names/spell_checker.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class IniFile;

struct CustomEntry
{
    std::string Word;
    std::string Code; // Double Metaphone primary code, or "$$$$"
};

// The custom dictionary as the dialog edits it: a copy of the checker's
// entries in key order; nothing reaches the checker before Apply.
class CustomDictEditor
{
  public:
    explicit CustomDictEditor(const CUSTOMDICTMAP& dictionary);

    enum class AddCheck {
        Empty,     // nothing to add
        Duplicate, // the exact word is there already
        Refused,   // a comma or a line break would break the file
        Ok
    };
    // Trims word in place and says whether it may be added.
    AddCheck CheckAdd(std::string& word) const;
    // Appends the word with its code (after CheckAdd said Ok).
    void Add(std::string_view word);
    void Delete(size_t index);
    const std::vector<CustomEntry>& Entries() const { return entries; }

    // OK: the checker's custom dictionary becomes the entries and is saved
    // at once. False when the save failed (the checker keeps the words,
    // marked as not saved).
    bool Apply(SpellChecker& checker) const;

  private:
    std::vector<CustomEntry> entries;
};

// The code a custom word is stored with.
std::string CustomWordCode(std::string_view word);

// OK in the options: the bits, and the dictionary path. A new path closes
// and reopens the checker (true then); the same path leaves it open.
bool ApplySpellOptions(SpellChecker& checker, uint16_t options, std::string_view dictionaryPath,
                       IniFile* settings);

// Where the options dialog goes over a visible spelling dialog: centred on
// it, each coordinate made positive (a dialog partly left of the screen
// gives the mirrored place).
struct WindowPlace
{
    int Left = 0;
    int Top = 0;
};
WindowPlace PlaceOverSpellingDialog(int spellLeft, int spellTop, int spellWidth, int spellHeight,
                                    int width, int height);

} // namespace kestrin
