/*
 * Answers the fact editor's questions from a working fact, its edited copy and the record store.
 * ExpandFactCodeWord takes the longest path: it finds the word at the caret, has CodeWordRecord
 * turn it into a record id, and has ReplacementText read the place or detail from that record's
 * facts. Id 0 stands for "no record" along that path and ends as empty text. The kind of fact,
 * personal or family, decides which type codes, which neighbours and which fact map are used.
 */
#include "dialogs/fact_edit_logic.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/family_lists.h"
#include "text/str_utils.h"

#include <algorithm>
#include <array>

namespace kestrin {

bool IsUndatedFactType(int32_t type, bool family)
{
    return family ? UndatedFamilyFactTypes.contains(type) : UndatedPersonFactTypes.contains(type);
}

int32_t UserDefinedFactType(bool family)
{
    return family ? codes::FamilyUserDefined : codes::PersonalUserDefined;
}

bool IsUserDefinedFactType(int32_t type, bool family)
{
    return type == UserDefinedFactType(family);
}

const std::vector<int32_t>& QuickPickFactTypes(bool family)
{
    // Birth, Baptism, Death, Burial, Occupation, User defined.
    static const std::vector<int32_t> personal{5, 1, 17, 7, 29, codes::PersonalUserDefined};
    // Marriage, Union, Divorce, User defined.
    static const std::vector<int32_t> familyTypes{6, 12, 3, codes::FamilyUserDefined};
    return family ? familyTypes : personal;
}

bool FactIsChanged(const GenFact& working, const GenFact& edited)
{
    // The undated mark is masked out on both sides, so that switching to an undated type and back
    // is not a change by itself: 0x0005 and 0x0004 both compare as 0x0004. The cast brings the
    // promoted int back to the width of Flags.
    const auto savedFlags = [](const GenFact& fact) {
        return static_cast<uint16_t>(fact.Flags & ~UndatedFactFlag);
    };
    return working.Type != edited.Type || working.Surety != edited.Surety ||
           working.NoteID != edited.NoteID || working.SourceID != edited.SourceID ||
           working.ID != edited.ID || savedFlags(working) != savedFlags(edited) ||
           working.Detail != edited.Detail || working.Place != edited.Place ||
           working.Date != edited.Date;
}

std::string FactDetailForType(const GenFact& fact, std::string_view detailText,
                              std::string_view userType)
{
    if (!IsUserDefinedFactType(fact.Type, fact.IsFamilyFact()))
        return std::string(detailText);
    // BuildUserTypeDetail works on the fact's own Detail, so the typed text goes into a copy and
    // the caller's fact keeps what it had.
    GenFact joined = fact;
    joined.Detail = detailText;
    return joined.BuildUserTypeDetail(userType);
}

// Takes the front entry of three separately built lists. A relative stays null when its list is
// empty or the id in the slot has no stored person, so callers must test each pointer.
PageRelatives FindPageRelatives(const RecordStore& store, RecordId personId, bool halfSiblings)
{
    PageRelatives relatives;
    const auto person = [&store](RecordId id) { return FindPersonById(store.People, id); };

    FamilyList parents;
    ListParentFamilies(store, parents, personId);
    if (!parents.empty() && parents.front() != nullptr) {
        const GenPerson* upper = person(parents.front()->PrimeID);
        const GenPerson* lower = person(parents.front()->PartnerID);
        // A missing parent counts as sex 0, which lets the swap be decided from the one parent who
        // is known. A lone mother in the prime slot can then move to the lower slot and leave
        // Father null.
        const int upperSex = upper != nullptr ? upper->BirthSex : 0;
        const int lowerSex = lower != nullptr ? lower->BirthSex : 0;
        // A mother in the prime slot or a father in the partner slot swaps.
        if (SwapsForManFirst(upperSex, lowerSex))
            std::swap(upper, lower);
        relatives.Father = upper;
        relatives.Mother = lower;
    }

    PersonList siblings;
    ListSiblings(store, siblings, personId, halfSiblings);
    if (!siblings.empty())
        relatives.Sibling = siblings.front();

    FamilyList partners;
    ListFamiliesOfPartnerSorted(store, partners, personId, true);
    if (!partners.empty() && partners.front() != nullptr) {
        // The partner is whoever fills the other slot. With PrimeID 4 and PartnerID 9, person 4
        // gets 9 and person 9 gets 4.
        const GenFamily& family = *partners.front();
        if (family.PrimeID == personId)
            relatives.Partner = person(family.PartnerID);
        else if (family.PartnerID == personId)
            relatives.Partner = person(family.PrimeID);
    }
    return relatives;
}

namespace {

// The owner id of the record a code word names; 0 for none.
RecordId CodeWordRecord(const RecordStore& store, const GenFact& working, std::string_view word,
                        bool halfSiblings)
{
    const RecordId owner = working.ReferenceID;
    // A family fact's owner is a family id, so it knows just =B and =A. The four relative words
    // leave family null and give 0; they still count as code words and are replaced by empty text.
    if (working.IsFamilyFact()) {
        const GenFamily* family = nullptr;
        if (word == "=B")
            family = PreviousFamily(store.Families, owner);
        else if (word == "=A")
            family = NextFamily(store.Families, owner);
        return family != nullptr ? family->ID : 0;
    }
    const GenPerson* person = nullptr;
    if (word == "=B") {
        person = PreviousPerson(store.People, owner);
    } else if (word == "=A") {
        person = NextPerson(store.People, owner);
    } else {
        // The relatives are looked up in this branch alone, so =B and =A do not build the family
        // and sibling lists or touch their scratch words.
        const PageRelatives relatives = FindPageRelatives(store, owner, halfSiblings);
        if (word == "=F")
            person = relatives.Father;
        else if (word == "=M")
            person = relatives.Mother;
        else if (word == "=S")
            person = relatives.Sibling;
        else if (word == "=P")
            person = relatives.Partner;
    }
    return person != nullptr ? person->ID : 0;
}

std::string ReplacementText(const RecordStore& store, const GenFact& working, RecordId recordId,
                            CodeWordBox box)
{
    if (recordId == 0)
        return {};
    const FACTMULTIMAP& facts = working.IsFamilyFact() ? store.FamilyFacts : store.PersonalFacts;
    // The first fact of the type decides, even when its place or detail is empty; later facts of
    // that type are not tried.
    for (const auto& [owner, fact] : facts.Range(recordId)) {
        if (fact.Type == working.Type)
            return box == CodeWordBox::Place ? fact.Place : fact.Detail;
    }
    return {};
}

} // namespace

std::optional<CodeWordExpansion> ExpandFactCodeWord(const RecordStore& store,
                                                    const GenFact& working, CodeWordBox box,
                                                    std::string_view text, int caret,
                                                    bool halfSiblings)
{
    // The caret counts from 0 and the word bounds from 1, hence the + 1 here and the - 1 below.
    // For "in =f" with the caret at 5, the position passed is 6; bounds of Start 4 and Length 2
    // cut out "=f" and are returned as Start 3.
    const WordBounds bounds = GetWordBounds(text, caret + 1, true);
    if (bounds.Length == 0)
        return std::nullopt;
    // The bounds count characters, so the text is cut as code points; cutting the UTF-8 bytes
    // would go wrong after an accented letter.
    const std::u32string chars = ToChars(text);
    std::string word = FromChars(
        chars.substr(static_cast<size_t>(bounds.Start - 1), static_cast<size_t>(bounds.Length)));
    word = ToUpperText(word);
    // These words must match the ones CodeWordRecord tests. A word added here alone would be
    // accepted and then replaced by nothing.
    static constexpr std::array<std::string_view, 6> codeWords{"=F", "=M", "=S", "=P", "=B", "=A"};
    if (std::find(codeWords.begin(), codeWords.end(), word) == codeWords.end())
        return std::nullopt;
    const RecordId recordId = CodeWordRecord(store, working, word, halfSiblings);
    return CodeWordExpansion{bounds.Start - 1, bounds.Length,
                             ReplacementText(store, working, recordId, box)};
}

} // namespace kestrin
