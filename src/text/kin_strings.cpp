// Built-in English texts of the kinship table,
// in fill order: kinship terms and relationship headings.
// Placeholders (%s, %d, %1.1f, %0:s) are filled by FormatStr; a translation
// must keep them.
#include "text/text_tables.h"

namespace kestrin {
namespace {

// No text in this table holds a conversion, so a caller passes no arguments for these keys, and a
// translation that adds one no longer matches and is replaced by the English text. Both cousin
// keys read "Cousin" in English but stay separate entries, so a language with a male and a female
// word can tell them apart. FormatStr returns the missing-text marker for a key the table lacks,
// so a key renamed here must be renamed wherever it is looked up.
constexpr TextEntry KinEntries[] = {
    {"REL_SELF", "Self"},
    {"REL_F", "Father"},
    {"REL_GF", "Grandfather"},
    {"REL_GGF", "Great Grandfather"},
    {"REL_M", "Mother"},
    {"REL_GM", "Grandmother"},
    {"REL_GGM", "Great Grandmother"},
    {"REL_P", "Parent"},
    {"REL_P_PLURAL", "Parents"},
    {"REL_GP", "Grandparent"},
    {"REL_GP_PLURAL", "Grandparents"},
    {"REL_GGP", "Great Grandparent"},
    {"REL_S", "Son"},
    {"REL_GS", "Grandson"},
    {"REL_GGS", "Great Grandson"},
    {"REL_D", "Daughter"},
    {"REL_GD", "Grand-daughter"},
    {"REL_GGD", "Great Grand-daughter"},
    {"REL_C", "Child"},
    {"REL_C_PLURAL", "Children"},
    {"REL_GC", "Grandchild"},
    {"REL_GGC", "Great Grandchild"},
    {"REL_N", "Nephew"},
    {"REL_GN", "Grand-nephew"},
    {"REL_GGN", "Great Grand-nephew"},
    {"REL_NI", "Niece"},
    {"REL_GNI", "Grand-niece"},
    {"REL_GGNI", "Great Grand-niece"},
    {"REL_SC", "Child of a sibling"},
    {"REL_GSC", "Grandchild of a sibling"},
    {"REL_GGSC", "Great Grandchild of a sibling"},
    {"REL_U", "Uncle"},
    {"REL_GU", "Grand-uncle"},
    {"REL_GGU", "Great Grand-uncle"},
    {"REL_A", "Aunt"},
    {"REL_GA", "Grand-aunt"},
    {"REL_GGA", "Great Grand-aunt"},
    {"REL_PS", "Parent's sibling"},
    {"REL_GPS", "Grandparent's sibling"},
    {"REL_GGPS", "Great Grandparent's sibling"},
    {"REL_CUZ_MALE", "Cousin"},
    {"REL_CUZ_FEMALE", "Cousin"},
    {"REL_BRO", "Brother"},
    {"REL_SIS", "Sister"},
    {"REL_SIB", "Sibling"},
    {"REL_SIB_PLURAL", "Siblings"},
    {"REL_SIB_ABBREV", "Sib"},
    {"REL_REM", "Removed"},
    {"REL_RELATE", "Relative"},
    {"REL_RELATE_PLURAL", "Relatives"},
    {"REL_RELATIONSHIP", "Relationship"},
    {"REL_RELSHP_PLURAL", "Relationships"},
    {"REL_BLOODRELATE", "Blood Relationship"},
    {"REL_ANC", "Ancestor"},
    {"REL_ANC_PLURAL", "Ancestors"},
    {"REL_ANCESTRIES", "Ancestries"},
    {"REL_ANCCLOSEST", "Closest Common Ancestor"},
    {"REL_DESC", "Descendant"},
    {"REL_DESC_PLURAL", "Descendants"},
};

} // namespace

// The entries come out in the order written above, from REL_SELF to REL_DESC_PLURAL.
std::span<const TextEntry> KinStringsEnglish()
{
    // The span takes its length from the array, so a new entry needs no count changed here. It
    // refers to the array without copying it, and stays valid after the return because a constexpr
    // array at namespace scope lives as long as the program.
    return KinEntries;
}

} // namespace kestrin
