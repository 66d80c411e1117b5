#pragma once

// The user's display settings for names. The records hand the plain parts
// of their display texts (GenName::Parts, GenFact::Parts, GenHolder's texts,
// GenDate::Parts); the option bits of those texts and their writers are in
// text/name_markup.h.

#include "text/name_markup.h"

#include "model/surname_exceptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

// The Jaro-Winkler similarity at which two names count as alike
// (names/jaro_winkler.h), unless the settings say otherwise.
inline constexpr double DefaultJaroWinklerThreshold = 0.8;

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
    // The surnames shown exactly as written, whatever the format.
    SurnameExceptions Exceptions = {};
    // Where the "similar" name filters and matches draw the line, read from
    // the settings at start-up (section MainForm, key JaroWinkler).
    double JaroWinklerThreshold = DefaultJaroWinklerThreshold;

    // The option word of a name with PersonIdWhenShown settled: PersonId
    // while ids are shown, neither otherwise.
    uint16_t NameOptions(uint16_t options) const;
};

} // namespace kestrin
