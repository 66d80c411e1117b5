#pragma once

// The record classes of a database. They are plain value types: records refer
// to each other only by id (0 means none). Run-time marks of walks, look-ups
// and reports live in tables of their own for one run, never in the records.
// Flags is never saved except for the family bit of facts and attachments.

#include "model/gen_date.h"
#include "model/record_ref.h"
#include "text/name_markup.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

using RecordId = uint32_t;

// A person's stored birth sex (GenPerson::BirthSex). Not an enum class, so
// that a stored byte compares with it directly: sex == BirthSexCode::Male.
namespace birth_sex {
enum Code : uint8_t { Unknown = 0, Male = 1, Female = 2, Intersex = 3 };
}
using BirthSexCode = birth_sex::Code;

// The text keys of a stored birth sex: its word ("Male"; any other value
// than male, female or intersex is "Unknown") and its abbreviation ("M";
// empty for an unknown sex).
constexpr std::string_view BirthSexWordKey(int sex)
{
    switch (sex) {
    case BirthSexCode::Male:
        return "STR_BIRTHSEX_MALE";
    case BirthSexCode::Female:
        return "STR_BIRTHSEX_FEMALE";
    case BirthSexCode::Intersex:
        return "STR_BIRTHSEX_INTERSEX";
    default:
        return "STR_UNKNOWN";
    }
}
constexpr std::string_view BirthSexAbbreviationKey(int sex)
{
    switch (sex) {
    case BirthSexCode::Male:
        return "STR_MALE_ABBREV";
    case BirthSexCode::Female:
        return "STR_FEMALE_ABBREV";
    case BirthSexCode::Intersex:
        return "STR_INTERSEX_ABBREV";
    default:
        return {};
    }
}

// Whether a couple's names change places to put the man first: the first is
// a woman, or else the second a man.
constexpr bool SwapsForManFirst(int firstSex, int secondSex)
{
    return firstSex == BirthSexCode::Female || secondSex == BirthSexCode::Male;
}

struct GenPerson
{
    // The presumed-dead mark of the living-flag tool, in Flags; never saved.
    static constexpr uint16_t LivingMarkFlag = 0x0002;

    RecordId ID = 0;
    std::string UserID;
    uint8_t BirthSex = 0; // 0 unknown, 1 male, 2 female, 3 intersex
    RecordId NoteID = 0;
    RecordId SourceID = 0;
    bool IsPrivate = false;
    uint16_t Flags = 0;
};

// The same for a couple of whom one or both may be missing.
inline bool SwapsForManFirst(const GenPerson* first, const GenPerson* second)
{
    return SwapsForManFirst(first != nullptr ? first->BirthSex : 0,
                            second != nullptr ? second->BirthSex : 0);
}

struct GenFamily
{
    RecordId ID = 0;
    std::string UserID;
    RecordId PrimeID = 0;
    RecordId PartnerID = 0;
    RecordId NoteID = 0;
    RecordId SourceID = 0;
    uint16_t Flags = 0;
};

// A child's relation to one parent: the parent's id and a Relations code.
struct ParentRelation
{
    RecordId ParentID = 0;
    int32_t Type = 6; // unknown
};

struct GenChild
{
    // The Ordinal a link carries when the main window has just added it, so
    // that it sorts last until the family's children are renumbered.
    static constexpr int32_t NewLinkOrdinal = 2147483647;

    RecordId FamilyID = 0;
    RecordId PersonID = 0;
    ParentRelation Parent1Relation;
    ParentRelation Parent2Relation;
    RecordId NoteID = 0;
    RecordId SourceID = 0;
    int32_t Ordinal = 0; // 1 first; 0 not set
    RecordId ID = 0;
    uint16_t Flags = 0;
};

struct GenName
{
    RecordId PersonID = 0;
    int32_t Type = 0;      // NameTypes code
    int32_t DisplayAs = 0; // NameDisplays code
    bool IsPreferred = false;
    std::string Given;
    std::string Surname;
    std::string Title;
    std::string Suffix;
    std::string Familiar;
    int32_t Surety = 0; // Surety code
    GenDate Date;
    RecordId NoteID = 0;
    RecordId SourceID = 0;
    RecordId ID = 0;
    uint16_t Flags = 0;

    // The plain parts a display text is written from (WriteName), and the
    // plain text with the option bits of name_options. PersonIdWhenShown is
    // settled by the caller (DisplaySettings::NameOptions): left in, it shows
    // no id.
    NameParts Parts() const;
    std::string GetText(uint16_t options) const;
};

struct GenFact
{
    static constexpr uint16_t FamilyFactFlag = 0x0002;

    // The plain label and text a display text is written from (WriteFact)
    // with the option bits of fact_options.
    FactParts Parts(uint16_t options) const;

    RecordId ReferenceID = 0; // a person, or a family when FamilyFactFlag is set
    int32_t Type = -1;        // PersonalFacts or FamilyFacts code; -1 none
    std::string Detail;
    std::string Place;
    GenDate Date;
    int32_t Surety = 0;
    RecordId NoteID = 0;
    RecordId SourceID = 0;
    RecordId ID = 0;
    uint16_t Flags = 0;

    bool IsFamilyFact() const { return (Flags & FamilyFactFlag) != 0; }

    // A user-defined fact type keeps its name at the front of Detail between
    // "##_USERTYPE=" and "_##".
    std::string GetDetailText() const; // Detail without the marker
    std::string GetUserType() const;   // the trimmed name; empty when none
    // A new Detail carrying typeName as the user type (an empty name drops
    // the marker); the fact itself is not changed.
    std::string BuildUserTypeDetail(std::string_view typeName) const;
};

struct GenNote
{
    RecordId ID = 0;
    std::string Detail; // inline markup
    GenDate Date;
    uint16_t Flags = 0;
};

struct GenSource
{
    RecordId ID = 0;
    std::string SourceTitle;
    std::string SourceLocation;
    std::string SourceAuthor;
    std::string Detail; // inline markup
    GenDate Date;
    RecordId HolderID = 0;
    uint16_t Flags = 0;
};

struct GenHolder
{
    RecordId ID = 0;
    std::string Name;
    std::string AddressLine1;
    std::string AddressLine2;
    std::string AddressLine3;
    std::string AddressLine4;
    std::string AddressLine5;
    std::string Phone; // one or more values separated by "|"
    std::string Email; // likewise
    std::string URL;   // likewise
    std::string Abbreviation;
    std::string Detail;
    uint16_t Flags = 0;

    // Plain display texts: the name, the address, and the parts of the full
    // text (WriteHolder).
    std::string GetNameText(bool withAbbreviation) const;
    std::string GetAddressText(bool withContacts) const;
    HolderParts Parts() const;
};

struct GenAttach
{
    static constexpr uint16_t FamilyAttachFlag = 0x0001;

    RecordId ReferenceID = 0; // a person, or a family when FamilyAttachFlag is set
    std::string Filename;
    std::string Fileinfo; // items separated by "|"
    std::string Detail;
    RecordId SourceID = 0;
    RecordId ID = 0;
    uint16_t Flags = 0;

    bool IsFamilyAttachment() const { return (Flags & FamilyAttachFlag) != 0; }

    // The file type (MIME type) from Fileinfo; empty when there is none.
    std::string GetFileType() const;
    // Remove or add the report tag in Fileinfo.
    void ClearReportTag();
    void SetReportTag();
};

// Marks an attachment that reports and web pages show as a picture.
inline constexpr std::string_view ReportTag = "#TAGGED4REPORT#";

// Removes the first occurrence of item from a "|"-separated list and tidies
// the separators left behind.
std::string RemoveListItem(std::string_view text, std::string_view item);

// The database's own details; one per database.
struct GenHeader
{
    // Created unset: a header read from a file, or filled in by its maker.
    GenHeader() = default;
    // A new database's header: Created's start part today by the clock,
    // exact, Gregorian.
    explicit GenHeader(const Clock& clock);

    GenDate Created;
    std::string Version = "6.0.1";
    std::string DBInfo;
    std::string Copyright;
    std::string Comment;
    int32_t PeopleCount = 0;
    int32_t FamilyCount = 0;
    std::string Researcher;
    std::string AddressLine1;
    std::string AddressLine2;
    std::string AddressLine3;
    std::string AddressLine4;
    std::string AddressLine5;
    std::string Phone;
    std::string Email;
    std::string URL;
};

// One result of the search tool.
struct GenSearch
{
    enum : int32_t {
        NameKind = 1,
        PersonalFactKind = 2,
        FamilyFactKind = 3,
        NoteKind = 4,
        SourceKind = 5,
        PersonalAttachKind = 6,
        FamilyAttachKind = 7,
        HolderKind = 11
    };

    std::string Label;
    std::string Text;
    GenDate Date;
    RecordRef Record; // the found record in the store
    int32_t Kind = 0;
    bool Unmatched = true;
};

} // namespace kestrin
