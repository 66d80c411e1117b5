#pragma once

// The surname index of the web site: the page of surnames by initial
// letter (SURNAME), the letter pages that list each person of one initial
// with life dates and partners (LETTER, CHAR), and the partner lists the
// people list shares.

#include "model/records.h"
#include "web/web_context.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The key a text is filed and sorted under: the text from its first letter
// (A-Z, a-z, or a character whose Windows-1252 byte is 192 or more, but not
// the multiplication and division signs), its first character folded to
// its plain form (Å to A, Æ to AE, ß to ss). Empty when the text has no
// letter.
std::string IndexKey(std::string_view text);

// A surname upper-cased (a-z only) without leading blanks.
std::string UpperSurname(std::string_view surname);

// The initial letter "A" to "Z" a surname is filed under; 0 when it has
// none.
char IndexLetter(std::string_view surname);

// Where a surname starts on its letter page: upper-cased (a-z only), no
// leading blanks, every blank "_"; not yet escaped.
std::string SurnameAnchor(std::string_view surname);

struct NameIndexEntry
{
    const GenPerson* Person = nullptr;
    const GenName* Name = nullptr; // preferred name, or null
    std::string Upper;             // UpperSurname of the name's surname
    std::string SortKey;
    char Letter = 0; // IndexLetter, 0 for none
};

// Everybody sorted by the index key of "Surname, Given", A-Z compared
// without case; made once per run.
struct WebNameIndex
{
    std::vector<NameIndexEntry> Entries;
    // The first entry of each letter, Entries.size() for a letter nobody has.
    std::array<size_t, 26> FirstOfLetter{};
};

// The birth, death and union start dates the index pages show, by owner
// id: the dates of the run's maps (PrepareRunDates), read in one pass into
// lists in id order. A million people's map nodes take seconds to build and
// as long again to free; these are a few blocks.
struct WebIndexDates
{
    using List = std::vector<std::pair<RecordId, GenDate>>;
    List Births, Deaths, UnionStarts;

    // The owner's date in the list; an empty date when it has none.
    static const GenDate& Find(const List& dates, RecordId owner);
};

WebIndexDates BuildIndexDates(const RecordStore& store);
// The run's dates, built on first use.
const WebIndexDates& RunIndexDates(WebContext& context);

// Orders by sort key, a-z compared as A-Z, otherwise by byte.
bool NameSortLess(std::string_view a, std::string_view b);

WebNameIndex BuildNameIndexList(const RecordStore& store);
// The run's list, built on first use.
const WebNameIndex& RunNameIndex(WebContext& context);

bool LetterHasPeople(WebContext& context, char letter);

// The families the person is a partner of, by union start date, undated
// first; the dates come from the run's map, or from the index dates.
std::vector<const GenFamily*> PartnerFamilies(const WebContext& context, RecordId person);
std::vector<const GenFamily*> PartnerFamilies(const RecordStore& store, const WebIndexDates& dates,
                                              RecordId person);
// The other partner of a family, 0 for none.
RecordId OtherPartner(const GenFamily& family, RecordId person);

std::string ExpandSurnameToken(WebContext& context, uint32_t columns);
std::string ExpandLetterToken(WebContext& context, uint32_t letter);

// Deletes the 26 letter pages of the run's page extension, then writes the
// page of each letter somebody is filed under.
void WriteLetterPages(WebContext& context, std::string_view letterTemplate);

// Sets the handlers of SURNAME, LETTER and CHAR.
void InstallNameIndexTokens(WebTokenHandlers& handlers);

} // namespace kestrin
