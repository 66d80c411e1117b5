#pragma once

// Splitting a GEDCOM NAME value such as `Mary "Polly" /Brown/ Sr` into its
// parts.

#include <string>
#include <string_view>

namespace kestrin {

// The user type of the facts that keep the titles (TITL lines) a name cannot
// hold: a title with a date or place, or a person's further titles.
inline constexpr std::string_view GedcomTitleFactLabel = "Title";
// The user type of the facts that keep AFN lines.
inline constexpr std::string_view GedcomAncestralFileLabel = "Ancestral File No.";

// The GEDCOM tag a user-defined personal fact of that user type is written
// back as; empty for other user types.
inline std::string_view GedcomTagOfUserType(std::string_view userType)
{
    if (userType == GedcomTitleFactLabel)
        return "TITL";
    if (userType == GedcomAncestralFileLabel)
        return "AFN";
    return {};
}

struct GedcomNameParts
{
    std::string Surname;
    std::string Given;
    std::string Familiar;
};

GedcomNameParts SplitGedcomName(std::string_view value);

// The characters strictly between the first and the last c; empty when c
// occurs less than twice.
std::string TextBetweenFirstAndLast(std::string_view text, char c);

// text with everything from the first to the last c (both included)
// replaced by filler; text unchanged when c occurs less than twice.
std::string CutFirstToLast(std::string_view text, char c, char filler);

} // namespace kestrin
