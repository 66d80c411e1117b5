#pragma once

// The user's display settings for names. The records hand the plain parts
// of their display texts (GenName::Parts, GenFact::Parts, GenHolder's texts,
// GenDate::Parts); the option bits of those texts and their writers are in
// text/name_markup.h.

#include "text/name_markup.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

// The user's name exception for a surname, or "" when there is none (see
// FindSurnameException).
using SurnameExceptionLookup = std::function<std::string(std::string_view surname)>;

// How the user wants names shown. The open database holds them
// (Database::Display); the settings' own code writes them there (the display
// preferences at start-up and when the preferences are accepted, the surname
// exceptions), and the runs that show names take them from it.
struct DisplaySettings
{
    // Names asked for with PersonIdWhenShown show the person id.
    bool ShowPersonIds = false;
    // How surnames appear: 0 all upper case, 1 first letter upper case and
    // the rest lower case, 2 as entered.
    int SurnameFormat = 0;
    // Unset means no exceptions.
    SurnameExceptionLookup SurnameException = nullptr;

    // The option word of a name with PersonIdWhenShown settled: PersonId
    // while ids are shown, neither otherwise.
    uint16_t NameOptions(uint16_t options) const;
};

} // namespace kestrin
