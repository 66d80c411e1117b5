#pragma once

// The words of narrative sentences: the verb phrases of a person's events
// (by sex), of a couple's union events and of a child's relation to a
// parent (by the child's sex), the words a place may already begin with,
// and the words of date modifiers. They come from the text tables, so a
// language file can give each of them its own wording; a narrative run
// loads them once when it starts.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace kestrin {

// One phrase: the current text and the built-in English one, against which
// a translation's placeholders are checked before it is filled.
struct NarrativePhrase
{
    std::string Text;
    std::string English;
};
using NarrativePhraseTable = std::map<int32_t, NarrativePhrase>;

struct NarrativePhrases
{
    // Personal fact types 5, 11, 1, 17, 16 and 7 by birth sex: unknown or
    // intersex, male, female.
    NarrativePhraseTable UnknownEventPhrases;
    NarrativePhraseTable MaleEventPhrases;
    NarrativePhraseTable FemaleEventPhrases;
    // Family fact types of union events.
    NarrativePhraseTable CoupleEventPhrases;
    // Relation codes 1 to 6 of a child to a parent, by the child's sex; each
    // phrase holds one "%s" for the parent.
    NarrativePhraseTable UnknownRelationPhrases;
    NarrativePhraseTable MaleRelationPhrases;
    NarrativePhraseTable FemaleRelationPhrases;
    // Words (blanks inside allowed) that make a place a prepositional phrase
    // already, without the "from" word, which has a wording of its own.
    std::set<std::string> PlacePrepositions;
    // Date modifier codes 0 to 4 as words; word 0 is never used.
    std::array<std::string, 5> DateModifierWords;

    // Roman-numeral name suffixes of three letters or more, which are never
    // a first name. Not translated.
    static constexpr std::string_view NameSuffixList = "iii,vii,viii,xii,xiii,xiv";

    const NarrativePhraseTable& EventPhrases(uint8_t birthSex) const;
    const NarrativePhraseTable& RelationPhrases(uint8_t birthSex) const;
};

// The phrases of the current language.
NarrativePhrases LoadNarrativePhrases();

// The items of a comma-separated word list, blanks at both ends of each item
// removed, empty items left out.
std::set<std::string> SplitWordList(std::string_view list);

} // namespace kestrin
