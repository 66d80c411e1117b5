#pragma once

// Names, family captions, facts, repositories and dates in an output kind of
// text/markup.h (MarkupPlain, MarkupRtf, MarkupHtml; any other value is
// plain): the records hand their plain parts and the writer of the kind
// (text/name_markup.h) puts in every mark. Option words: name_options and
// fact_options there. Names in HTML link to the pages that pages names, and
// to none without.

#include "model/display_names.h"
#include "model/records.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kestrin {

class PreferredNames;

// Where names in HTML link to (the option Link and the citation marks): the
// file name of the web page of a record of a kind, 'P' a person, 'N' a note,
// 'S' a source. Pages are named by the web run that writes them, from its
// own settings.
struct PageTargets
{
    std::function<std::string(char kind, uint32_t id)> PageOf;
};

// A name record's text.
std::string FormatNameText(const GenName& name, int markup, uint16_t options,
                           const PageTargets* pages = nullptr);
// The person's preferred name; empty when names is null or the person has
// no name record.
std::string FormatPersonName(const NAMEMULTIMAP* names, RecordId personId, int markup,
                             uint16_t options, const PageTargets* pages = nullptr);
// The same for a person's preferred name record already looked up (null
// gives an empty text).
std::string FormatPreferredName(const GenName* name, int markup, uint16_t options,
                                const PageTargets* pages = nullptr);

// "prime & partner" with the options ColourBySex, UnionDate, ManFirst and
// FamilyId; empty when the family does not exist.
std::string FormatFamilyName(const RecordStore& store, RecordId familyId, int markup,
                             uint16_t options, const PageTargets* pages = nullptr);
// "person1 & person2" (either may be null) with the option ColourBySex;
// empty when both are null.
std::string FormatCoupleName(const RecordStore& store, const GenPerson* person1,
                             const GenPerson* person2, int markup, uint16_t options,
                             const PageTargets* pages = nullptr);

// The same two with the names from a table made once per run, for reports
// that name millions of couples.
std::string FormatFamilyName(const RecordStore& store, const PreferredNames& names,
                             RecordId familyId, int markup, uint16_t options,
                             const PageTargets* pages = nullptr);
std::string FormatCoupleName(const PreferredNames& names, const GenPerson* person1,
                             const GenPerson* person2, int markup, uint16_t options,
                             const PageTargets* pages = nullptr);

// A fact's text.
std::string FormatFactText(const GenFact& fact, int markup, uint16_t options);

// A repository's name (with its abbreviation on request), its address (with
// its contacts on request) and its full text: name, address and detail.
std::string FormatHolderName(const GenHolder& holder, int markup, bool withAbbreviation);
std::string FormatHolderAddress(const GenHolder& holder, int markup, bool withContacts);
std::string FormatHolderText(const GenHolder& holder, int markup);

// A date's text with short month names.
std::string FormatDateText(const GenDate& date, int markup);

} // namespace kestrin
