#pragma once

// The code tables that give every coded field of the records its meaning.
// Code, Tag and Keyword are fixed: the tag keys a row in language files and
// GEDCOM, the keyword is what the database file stores. The label, the hint
// and the abbreviation columns start as the built-in English texts and may be
// replaced by a language file at run time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The replaceable text columns of a row.
enum class CodeColumn {
    String,
    Hint,
    Abbreviation,             // DateModifiers and NameTypes
    Child2ParentAbbreviation, // Relations
    Parent2ChildAbbreviation  // Relations
};

struct CodeRow
{
    int32_t Code = 0;
    std::string_view Tag;
    std::string_view Keyword;
    std::string String;
    std::string Hint;
    std::string Abbreviation;
    std::string Child2ParentAbbreviation;
    std::string Parent2ChildAbbreviation;
};

// The English texts of one row as built in.
struct CodeRowText
{
    std::string_view Tag;
    std::string_view Keyword;
    std::string_view String;
    std::string_view Hint;
    std::string_view Abbreviation = {};
    std::string_view Child2ParentAbbreviation = {};
    std::string_view Parent2ChildAbbreviation = {};
};

class CodeTable
{
  public:
    CodeTable(std::string_view name, std::vector<CodeRowText> rows,
              std::vector<CodeColumn> extraColumns);

    // The name the program knows the table by ("PersonalFacts").
    std::string_view Name() const { return name_; }
    int32_t Size() const { return static_cast<int32_t>(rows_.size()); }
    bool IsValidCode(int32_t code) const { return code >= 0 && code < Size(); }
    bool HasColumn(CodeColumn column) const;

    // The row of a code; nullptr for a code outside the table (a fact
    // without a type has code -1).
    const CodeRow* Find(int32_t code) const;
    const CodeRow* FindByTag(std::string_view tag) const;
    const CodeRow* FindByKeyword(std::string_view keyword) const;
    const std::vector<CodeRow>& Rows() const { return rows_; }

    // Texts of a code; empty for a code outside the table.
    const std::string& Label(int32_t code) const;
    const std::string& Hint(int32_t code) const;
    const std::string& Abbreviation(int32_t code) const;
    std::string_view Tag(int32_t code) const;
    std::string_view Keyword(int32_t code) const;

    // Replaces a translatable text. False when the code is outside the
    // table or the table has no such column; nothing changes then.
    bool SetText(int32_t code, CodeColumn column, std::string_view text);
    // Back to the built-in English texts.
    void ResetToEnglish();

  private:
    std::string_view name_;
    std::vector<CodeRowText> english_;
    std::vector<CodeColumn> extraColumns_;
    std::vector<CodeRow> rows_;
};

// The eight tables. Each lives for the whole run; language files change
// their texts through SetText.
CodeTable& DateModifiers();
CodeTable& Calendars();
CodeTable& PersonalFacts();
CodeTable& FamilyFacts();
CodeTable& NameTypes();
CodeTable& NameDisplays();
CodeTable& Surety();
CodeTable& Relations();

// Every table back to English (tests, and a restart of translation).
void ResetCodeTables();

// Codes with a meaning of their own elsewhere in the program.
namespace codes {
inline constexpr int32_t ModifierExact = 0;
inline constexpr int32_t ModifierAbout = 1;
inline constexpr int32_t ModifierBefore = 2;
inline constexpr int32_t ModifierAfter = 3;
inline constexpr int32_t ModifierEstimated = 4;

inline constexpr int32_t CalendarGregorian = 0;
inline constexpr int32_t CalendarJulian = 1;
inline constexpr int32_t CalendarHebrew = 2;
inline constexpr int32_t CalendarFrench = 3;
inline constexpr int32_t CalendarIslamic = 4;
inline constexpr int32_t CalendarPersian = 5;
inline constexpr int32_t CalendarIndian = 6;
inline constexpr int32_t CalendarCoptic = 7;
inline constexpr int32_t CalendarUser = 8;
inline constexpr int32_t CalendarUnknown = 9;

inline constexpr int32_t PersonalBirth = 5;
inline constexpr int32_t PersonalDeath = 17;
inline constexpr int32_t PersonalUserDefined = 39;
inline constexpr int32_t FamilyMarriage = 6;
inline constexpr int32_t FamilyUnion = 12;
inline constexpr int32_t FamilyUserDefined = 13;

inline constexpr int32_t RelationBiological = 0;
inline constexpr int32_t RelationUnknown = 6;
} // namespace codes

} // namespace kestrin
