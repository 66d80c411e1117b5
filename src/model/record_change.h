#pragma once

// What one change to the store was: the kind of record, the record's key and
// whether it was added, changed or removed. Records kept by an owner (names,
// facts, child links, attachments) have no id of their own that lasts until
// the next save, so their key is the owner's id: a person's names and facts
// changed means "show this person again".

#include "model/records.h"

#include <cstdint>

namespace kestrin {

enum class RecordKind : uint8_t {
    Person,
    Family,
    ChildLink, // key: the family
    Name,      // key: the person
    PersonalFact,
    FamilyFact,
    PersonalAttachment,
    FamilyAttachment,
    Note,
    Source,
    Repository,
    Header
};

enum class ChangeKind : uint8_t { Added, Changed, Removed };

struct RecordChange
{
    RecordKind Kind;
    RecordId Key;
    ChangeKind Change;
    friend auto operator<=>(const RecordChange&, const RecordChange&) = default;
};

} // namespace kestrin
