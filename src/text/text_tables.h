// The five program-wide text tables that hold every text Kestrin shows or
// writes in the user's language, addressed by fixed keys.
//
// Each table maps a key to a text. Keys are matched exactly and byte by byte
// (case-sensitive, independent of the locale) and are walked in ascending
// byte order. The tables are filled with the built-in English texts the first
// time any of them is used, so every caller, also during start-up, finds
// them. A language file can replace the text of a key a table holds but can
// never add a key.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

enum class TextTable { General, Kin, Err, Msg, Rpt };

// All five tables, in fill order.
inline constexpr TextTable AllTextTables[] = {TextTable::General, TextTable::Kin, TextTable::Err,
                                              TextTable::Msg, TextTable::Rpt};

// What a look-up answers for a key its table lacks.
inline constexpr std::string_view MissingTextMarker = "CS_ERR";

// The current text of a key, or "CS_ERR" when the table lacks the key. The
// result is a copy: later changes of the table do not change it.
std::string GetGeneralStr(std::string_view key);
std::string GetKinStr(std::string_view key);
std::string GetErrStr(std::string_view key);
std::string GetMsgStr(std::string_view key);
std::string GetRptStr(std::string_view key);
std::string GetTextStr(TextTable table, std::string_view key);

// Replaces the text of a key that GeneralStrings holds; does nothing for any
// other key.
void SetGeneralStr(std::string_view key, std::string_view value);

// Replaces the text of a key the table holds. False, and nothing changes,
// when the table lacks the key.
bool SetTextStr(TextTable table, std::string_view key, std::string_view value);

// The built-in English text of a key, or nullptr when the table lacks it.
// The pointer stays valid for the life of the program.
const std::string* FindEnglishStr(TextTable table, std::string_view key);
// The current and the English text of a key in one look-up, without copies;
// false when the key is missing. The pointers stay valid until the text is
// set again.
bool FindTextStrs(TextTable table, std::string_view key, const std::string*& current,
                  const std::string*& english);

// The keys of a table in ascending byte order (the order language files list
// them in). The views stay valid for the life of the program.
std::vector<std::string_view> TextTableKeys(TextTable table);

// The table's section prefix in language files without its dot: "General",
// "KinStr", "ErrStr", "MsgStr", "RptStr".
std::string_view TextTableName(TextTable table);

// Stores every built-in English text of one table (a later store of a key
// replaces an earlier one) and returns true.
bool FillGeneralStrings();
bool FillKinStrings();
bool FillErrStrings();
bool FillMsgStrings();
bool FillRptStrings();

// True once all five tables have been filled; language files apply their
// common strings only then.
bool TextTablesFilled();

// Puts every table back to its built-in English texts.
void ResetTextTables();

// One built-in English text, as the fill stores it.
struct TextEntry
{
    std::string_view Key;
    std::string_view Text;
};

// The built-in English texts of each table in fill order. A key may occur
// twice; the later text wins. The four word-list keys hold the word lists
// of word_lists.h.
std::span<const TextEntry> GeneralStringsEnglish();
std::span<const TextEntry> KinStringsEnglish();
std::span<const TextEntry> ErrStringsEnglish();
std::span<const TextEntry> MsgStringsEnglish();
std::span<const TextEntry> RptStringsEnglish();

} // namespace kestrin
