#pragma once

// The text fields a user ticks for Find, Replace and the spelling check:
// the record kinds in their lists' order, each with its fields. Find lists
// every field; Replace and the spelling check only those a user writes
// freely (not an attachment's file type or name, not a repository's code or
// contacts). A mask holds a bit per field of the list it was ticked in, the
// first field's in bit 0, so one field may have one bit in a search mask and
// another in a replace mask.

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

namespace kestrin {

enum class FieldKind : int { Names, Facts, Notes, Sources, Attachments, Repositories };
inline constexpr int FieldKindCount = 6;

enum class RecordField : int {
    Surname,
    Given,
    Familiar,
    TitleAndSuffix,
    FactType,
    FactPlace,
    FactDetail,
    NoteText,
    SourceTitle,
    SourceLocation,
    SourceAuthor,
    SourceText,
    FileType,
    FileName,
    AttachmentDetail,
    HolderName,
    HolderCode,
    HolderAddress,
    HolderContacts,
    HolderMemo,
};

enum class FieldList { Search, Edit };

struct RecordFieldRow
{
    FieldKind Kind;
    RecordField Field;
    std::string_view Key; // text key of the field's name in the lists
    bool Editable;        // offered by Replace and the spelling check
};

// Kinds in their lists' order, each kind's fields in bit order.
inline constexpr RecordFieldRow RecordFieldRows[] = {
    {FieldKind::Names, RecordField::Surname, "STR_SURNAME", true},
    {FieldKind::Names, RecordField::Given, "STR_NAMEGIVEN2", true},
    {FieldKind::Names, RecordField::Familiar, "STR_NAMEFAMILIAR", true},
    {FieldKind::Names, RecordField::TitleAndSuffix, "STR_TITLESUFFIX", true},
    {FieldKind::Facts, RecordField::FactType, "STR_TYPE", true},
    {FieldKind::Facts, RecordField::FactPlace, "STR_PLACE", true},
    {FieldKind::Facts, RecordField::FactDetail, "STR_DETAIL", true},
    {FieldKind::Notes, RecordField::NoteText, "STR_DETAIL", true},
    {FieldKind::Sources, RecordField::SourceTitle, "STR_SOURCE_TITLE", true},
    {FieldKind::Sources, RecordField::SourceLocation, "STR_SOURCE_LOCN", true},
    {FieldKind::Sources, RecordField::SourceAuthor, "STR_AUTHOR", true},
    {FieldKind::Sources, RecordField::SourceText, "STR_DETAIL", true},
    {FieldKind::Attachments, RecordField::FileType, "STR_FILETYPE", false},
    {FieldKind::Attachments, RecordField::FileName, "STR_FILENAME", false},
    {FieldKind::Attachments, RecordField::AttachmentDetail, "STR_DETAIL", true},
    {FieldKind::Repositories, RecordField::HolderName, "STR_HLDR_NAME", true},
    {FieldKind::Repositories, RecordField::HolderCode, "STR_CODE", false},
    {FieldKind::Repositories, RecordField::HolderAddress, "STR_ADDRESS", true},
    {FieldKind::Repositories, RecordField::HolderContacts, "STR_CONTACT_PLURAL", false},
    {FieldKind::Repositories, RecordField::HolderMemo, "STR_MEMO", true},
};

inline constexpr int RecordFieldCount = static_cast<int>(std::size(RecordFieldRows));

// Each field's bit in a mask of the list, by RecordField; 0 for a field the
// list leaves out.
constexpr std::array<uint32_t, RecordFieldCount> MakeFieldBits(FieldList list)
{
    std::array<uint32_t, RecordFieldCount> bits{};
    int position = 0;
    FieldKind kind = RecordFieldRows[0].Kind;
    for (const RecordFieldRow& row : RecordFieldRows) {
        if (row.Kind != kind) {
            kind = row.Kind;
            position = 0;
        }
        if (list == FieldList::Search || row.Editable)
            bits[static_cast<size_t>(row.Field)] = 1u << position++;
    }
    return bits;
}
inline constexpr std::array<uint32_t, RecordFieldCount> SearchFieldBits =
    MakeFieldBits(FieldList::Search);
inline constexpr std::array<uint32_t, RecordFieldCount> EditFieldBits =
    MakeFieldBits(FieldList::Edit);

constexpr uint32_t FieldBit(FieldList list, RecordField field)
{
    return (list == FieldList::Search ? SearchFieldBits
                                      : EditFieldBits)[static_cast<size_t>(field)];
}

// Whether a mask of the list ticks the field.
constexpr bool HasField(FieldList list, uint32_t mask, RecordField field)
{
    return (mask & FieldBit(list, field)) != 0;
}

struct KindFields
{
    std::string_view Header;              // text key of the kind's name
    std::vector<std::string_view> Fields; // text keys of its fields, in bit order
};

// The kinds with the fields the list offers, in the lists' order.
std::span<const KindFields> KindFieldList(FieldList list);

} // namespace kestrin
