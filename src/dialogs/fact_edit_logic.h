#pragma once

// The decisions of the fact editor, without a screen: which types have no
// place and date, which types the quick-pick menu offers, what counts as a
// change, and the code words that fill the place or detail box from a
// relative's fact of the same type.

#include "model/record_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// Run-time mark of the fact editor in a fact's Flags: the type has neither
// place nor date. Never saved.
inline constexpr uint16_t UndatedFactFlag = 0x0001;

bool IsUndatedFactType(int32_t type, bool family);
// The "User defined" code of the kind (39 personal, 13 family).
int32_t UserDefinedFactType(bool family);
bool IsUserDefinedFactType(int32_t type, bool family);

// The types of the quick-pick menu in menu order.
const std::vector<int32_t>& QuickPickFactTypes(bool family);

// True when OK would store something other than the fact shown: any field
// but the owner and the scratch word, the undated mark not counted, the
// dates compared by sort value.
bool FactIsChanged(const GenFact& working, const GenFact& edited);

// The Detail OK stores: for a user-defined type the detail with the type
// name in front (the detail alone when the name is empty), else the detail.
std::string FactDetailForType(const GenFact& fact, std::string_view detailText,
                              std::string_view userType);

// The people on the person page's relative buttons for a person, each list
// at its first entry: the upper and lower slot of the first parent family,
// the first sibling and the other partner of the first partner family.
struct PageRelatives
{
    const GenPerson* Father = nullptr; // the upper parent slot
    const GenPerson* Mother = nullptr; // the lower parent slot
    const GenPerson* Sibling = nullptr;
    const GenPerson* Partner = nullptr;
};
// The lists leave their values in the families' scratch words, as the
// person page's lists do.
PageRelatives FindPageRelatives(const RecordStore& store, RecordId personId, bool halfSiblings);

// Which box a code word was typed in.
enum class CodeWordBox { Place, Detail };

// A code word at the caret and what replaces it; positions count characters
// from 0.
struct CodeWordExpansion
{
    int Start = 0;
    int Length = 0;
    std::string Replacement;
};

// F3 in the place or detail box: the code word at the caret (=F, =M, =S, =P
// the owner's relatives as the person page shows them, =B and =A the
// previous and next person or family by id; either letter case) replaced by
// the place or detail of that record's first fact of the same type, or by
// nothing when there is no such record or fact. Nothing when no code word is
// at the caret. caret counts characters from 0.
std::optional<CodeWordExpansion> ExpandFactCodeWord(const RecordStore& store,
                                                    const GenFact& working, CodeWordBox box,
                                                    std::string_view text, int caret,
                                                    bool halfSiblings);

} // namespace kestrin
