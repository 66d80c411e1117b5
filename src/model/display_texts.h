#pragma once

// Display texts of names, facts and repositories in three markups (plain,
// RTF, HTML): GenName::FormatText, GenFact::FormatText and the GenHolder
// texts are declared with the records; this header holds their option bits
// and the user's display settings.
//
// The formatters compose a text from its plain parts; the escapes and marks
// of each markup come from its writer (text/name_markup.h).

#include "model/surname_exceptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

// Bits of the option word of GenName::FormatText. The family and couple
// captions use the four highest bits of the same word for themselves.
namespace name_options {
inline constexpr uint16_t BoldSurname = 0x0001;       // RTF and HTML
inline constexpr uint16_t Familiar = 0x0002;          // ("familiar") after the given names
inline constexpr uint16_t TitleSuffix = 0x0004;       // [title/suffix]
inline constexpr uint16_t PersonId = 0x0008;          // [id]
inline constexpr uint16_t PersonIdWhenShown = 0x0010; // [id] while ShowPersonIds is on (see
                                                      // DisplaySettings::NameOptions)
inline constexpr uint16_t Citations = 0x0020;         // note and source marks, RTF and HTML
inline constexpr uint16_t Link = 0x0040;              // HTML: link to the person's page
inline constexpr uint16_t GivenFirst = 0x0080;        // "Given Surname" whatever the name says
inline constexpr uint16_t SurnameFirst = 0x0100;      // "Surname, Given" (without GivenFirst)
inline constexpr uint16_t NoSurname = 0x0200;
inline constexpr uint16_t IndexEntry = 0x0400;  // RTF: hidden index entry before the name
inline constexpr uint16_t ColourBySex = 0x0800; // family and couple captions
inline constexpr uint16_t UnionDate = 0x1000;   // family captions
inline constexpr uint16_t ManFirst = 0x2000;    // family captions
inline constexpr uint16_t FamilyId = 0x4000;    // family captions
inline constexpr uint16_t Default = 0x0016;     // plain window texts
} // namespace name_options

// Bits of the option word of GenFact::FormatText.
namespace fact_options {
inline constexpr uint16_t Label = 0x0001;
inline constexpr uint16_t DateFirst = 0x0002;
inline constexpr uint16_t BoldLabel = 0x0004;      // RTF and HTML, with Label
inline constexpr uint16_t UnderlineLabel = 0x0008; // RTF and HTML, with Label
inline constexpr uint16_t NoPlace = 0x0010;
inline constexpr uint16_t NoDetail = 0x0020;
} // namespace fact_options

// Where names in HTML link to (the option Link and the citation marks): the
// file name of the web page of a record of a kind, 'P' a person, 'N' a note,
// 'S' a source. Pages are named by the web run that writes them, from its
// own settings; a name formatted without targets carries no links.
struct PageTargets
{
    std::function<std::string(char kind, uint32_t id)> PageOf;
};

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
