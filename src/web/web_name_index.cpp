/*
 * Builds the surname index page and the pages that list the people filed under one initial letter.
 * RunNameIndex sorts the people and RunIndexDates collects their dates; both keep the result in
 * the context, where the token handlers and WriteLetterPages find it again. In an entry, Upper
 * groups equal surnames, Letter picks the page and SortKey gives the order, and both listings walk
 * the sorted entries in one forward pass that relies on that order. Links and letter pages take
 * file name and anchor from the same two functions, LetterPageName and SurnameAnchor, so these
 * must change for both sides together.
 */
#include "web/web_name_index.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"
#include "web/template_engine.h"
#include "web/web_common_tokens.h"
#include "web/web_files.h"

#include <algorithm>
#include <filesystem>
#include <new>

namespace kestrin {

namespace {

// The surname has to come first: the sorted list is read as runs of one letter and, within them,
// runs of one surname.
constexpr uint16_t IndexSortNameOptions =
    name_options::SurnameFirst | name_options::Familiar | name_options::TitleSuffix;

// The plain forms of the characters 192 to 255, "" for the two signs that
// are no letters.
constexpr std::array<std::string_view, 64> PlainForms = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "P", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "p", "y",
};

// A character beyond ASCII that passes has a byte from 0xC0 up, which lets IndexKey subtract 0xC0
// to index PlainForms. The two bytes refused here are the empty entries of that table.
bool IsIndexLetter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const int byte = ToWin1252(c);
    return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
}

std::string Text(std::string_view key)
{
    return EscapeHtml(GetGeneralStr(key));
}

std::string IndexDateHtml(const WebIndexDates::List& dates, RecordId id)
{
    const GenDate& date = WebIndexDates::Find(dates, id);
    return date.IsSet() ? FormatDateText(date, MarkupHtml) : std::string();
}

// The extension is appended as it is and must bring its own dot: 'A' with ".htm" gives "Aind.htm".
std::string LetterPageName(char letter, std::string_view extension)
{
    std::string name(1, letter);
    name += "ind";
    name += extension;
    return name;
}

// One surname of the index: "<br>" and the link to where it starts.
void AppendSurnameLink(std::string& out, const NameIndexEntry& entry, std::string_view extension)
{
    out += "<br>\n<a href=\"";
    out += LetterPageName(entry.Letter, extension);
    out += '#';
    out += EscapeHtml(SurnameAnchor(entry.Name->Surname));
    out += "\">";
    out += EscapeHtml(entry.Name->Surname);
    out += "</a>";
}

// Leaves the cell open so that the caller can add the surnames, and the caller closes it. The
// heading goes out unescaped.
void OpenCell(std::string& out, int width, std::string_view heading)
{
    out += "<td width=\"" + std::to_string(width) + "%\" class=\"surnidx_cell\" nowrap>";
    out += "<span class=\"surnidx_lttr\">";
    out += heading;
    out += "</span>";
}

// The looked-up words of a letter page, once per page.
struct LetterWords
{
    std::string Born = Text("STR_BORNABBREV") + ": ";
    std::string Died = Text("STR_DIEDABBREV") + ": ";
    std::string Partner = Text("STR_PARTNER") + " ";
    // Opens a span and a bracket that AppendLetterEntry closes after the date.
    std::string Married = "<span class=\"letr_mdate\"> [" + Text("STR_MARRYABBREV") + ": ";
};

// Needs an entry with a name. ExpandLetterToken ensures this by skipping entries with an empty
// Upper, which those without a name have.
void AppendLetterEntry(std::string& out, const WebContext& context, const WebIndexDates& dates,
                       const NameIndexEntry& entry, const LetterWords& words)
{
    const RecordId id = entry.Person->ID;
    out += "<span class=\"letr_name\">";
    out += FormatNameText(*entry.Name, MarkupHtml, LinkedNameOptions, &context.Pages);
    out += "</span>";

    const std::string birth = IndexDateHtml(dates.Births, id);
    const std::string death = IndexDateHtml(dates.Deaths, id);
    if (!birth.empty() || !death.empty()) {
        out += "<span class=\"letr_bddate\"> [";
        if (!birth.empty()) {
            out += words.Born;
            out += birth;
        }
        if (!birth.empty() && !death.empty())
            out += ' ';
        if (!death.empty()) {
            out += words.Died;
            out += death;
        }
        out += "]</span>";
    }

    // Asked first so that people without a family cost no list and no sort.
    if (!context.Store.FamiliesOfPartner(id).empty()) {
        int position = 0;
        for (const GenFamily* family : PartnerFamilies(context.Store, dates, id)) {
            out += "<br>\n<span class=\"letr_part\">";
            out += words.Partner;
            // Counts from 1 in the order of PartnerFamilies, so the number follows the union dates
            // and not the order in the store.
            out += std::to_string(++position);
            out += ": ";
            out += FormatPersonName(&context.Store.Names, OtherPartner(*family, id), MarkupHtml,
                                    LinkedNameOptions, &context.Pages);
            out += "</span>";
            const std::string married = IndexDateHtml(dates.UnionStarts, family->ID);
            if (!married.empty()) {
                out += words.Married;
                out += married;
                out += "]</span>";
            }
        }
    }
    out += "\n<p>";
}

} // namespace

// Skips everything before the first letter, so "'t Hart" gives "t Hart". Only that first letter is
// folded; the rest is copied unchanged, as in "Ærø", which gives "AErø".
std::string IndexKey(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t at = pos;
        const char32_t c = NextCodePoint(text, pos);
        if (!IsIndexLetter(c))
            continue;
        // The text is taken from at, not pos, because NextCodePoint has already moved pos past the
        // letter.
        if (c < 0x80)
            return std::string(text.substr(at));
        // Here pos is right: the plain form replaces the character that was just read.
        std::string key(PlainForms[static_cast<size_t>(ToWin1252(c) - 0xC0)]);
        key.append(text.substr(pos));
        return key;
    }
    return {};
}

// Letters beyond ASCII keep their case, so "åberg" becomes "åBERG" and does not equal "ÅBERG".
std::string UpperSurname(std::string_view surname)
{
    size_t start = 0;
    while (start < surname.size() && surname[start] == ' ')
        ++start;
    std::string upper(surname.substr(start));
    for (char& c : upper)
        c = AsciiUpper(c);
    return upper;
}

char IndexLetter(std::string_view surname)
{
    const std::string key = IndexKey(UpperSurname(surname));
    // Upper-cased once more because the plain form of a small letter is small: "åberg" has the key
    // "aBERG" and is filed under 'A'.
    return key.empty() ? 0 : AsciiUpper(key.front());
}

std::string SurnameAnchor(std::string_view surname)
{
    std::string anchor = UpperSurname(surname);
    std::replace(anchor.begin(), anchor.end(), ' ', '_');
    return anchor;
}

bool NameSortLess(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Compared as unsigned so that the bytes of characters beyond ASCII sort after the
        // letters, whether or not char is signed.
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y)
            return x < y;
    }
    // When one text begins with the other, the shorter comes first; equal texts give false, as a
    // sort needs.
    return a.size() < b.size();
}

WebNameIndex BuildNameIndexList(const RecordStore& store)
{
    WebNameIndex index;
    index.Entries.reserve(store.People.size());
    for (const auto& [id, person] : store.People) {
        NameIndexEntry entry;
        entry.Person = &person;
        entry.Name = GetPreferredName(store.Names, id);
        // Somebody without a preferred name still gets an entry. Its empty sort key puts it at the
        // front, and its empty Upper and Letter 0 keep it out of the listings.
        if (entry.Name != nullptr) {
            entry.Upper = UpperSurname(entry.Name->Surname);
            entry.Letter = IndexLetter(entry.Name->Surname);
            entry.SortKey = IndexKey(TrimLeft(entry.Name->GetText(IndexSortNameOptions)));
        }
        index.Entries.push_back(std::move(entry));
    }
    std::stable_sort(index.Entries.begin(), index.Entries.end(),
                     [](const NameIndexEntry& a, const NameIndexEntry& b) {
                         return NameSortLess(a.SortKey, b.SortKey);
                     });
    index.FirstOfLetter.fill(index.Entries.size());
    // Runs from the back so that the last write for a letter is its lowest position. Letter is 'A'
    // to 'Z' or 0, so with 0 left out the subtraction gives 0 to 25.
    for (size_t i = index.Entries.size(); i-- > 0;) {
        const NameIndexEntry& entry = index.Entries[i];
        if (!entry.Upper.empty() && entry.Letter != 0)
            index.FirstOfLetter[static_cast<size_t>(entry.Letter - 'A')] = i;
    }
    return index;
}

const WebNameIndex& RunNameIndex(WebContext& context)
{
    if (!context.SortedNames) {
        try {
            context.SortedNames =
                std::make_shared<const WebNameIndex>(BuildNameIndexList(context.Store));
        } catch (const std::bad_alloc&) {
            context.Messages.ShowMessageBox(ModuleErrorText("web_nameindex", 2, 1), MkError);
            // An empty list is kept so that later calls neither try again nor repeat the message.
            // Its FirstOfLetter is all 0 and so is Entries.size(), so LetterHasPeople answers
            // false for each letter.
            context.SortedNames = std::make_shared<const WebNameIndex>();
        }
    }
    return *context.SortedNames;
}

bool LetterHasPeople(WebContext& context, char letter)
{
    if (letter < 'A' || letter > 'Z')
        return false;
    const WebNameIndex& index = RunNameIndex(context);
    return index.FirstOfLetter[static_cast<size_t>(letter - 'A')] < index.Entries.size();
}

RecordId OtherPartner(const GenFamily& family, RecordId person)
{
    // The person must be one of the two partners; for anybody else this returns PrimeID.
    return family.PrimeID == person ? family.PartnerID : family.PrimeID;
}

const GenDate& WebIndexDates::Find(const List& dates, RecordId owner)
{
    // Static because a reference is returned, which has to stay valid after the call. The binary
    // search below needs the list in id order.
    static const GenDate none;
    const auto found = std::lower_bound(
        dates.begin(), dates.end(), owner,
        [](const std::pair<RecordId, GenDate>& entry, RecordId id) { return entry.first < id; });
    return found != dates.end() && found->first == owner ? found->second : none;
}

WebIndexDates BuildIndexDates(const RecordStore& store)
{
    WebIndexDates dates;
    // The facts come in owner order, so each list is in id order as filled.
    VisitBirthDeathDates(store.PersonalFacts,
                         [&dates](RecordId owner, const GenDate& birth, const GenDate& death) {
                             if (birth.IsSet())
                                 dates.Births.emplace_back(owner, birth);
                             if (death.IsSet())
                                 dates.Deaths.emplace_back(owner, death);
                         });
    VisitUnionDates(store.FamilyFacts,
                    [&dates](RecordId owner, const GenDate& start, const GenDate&) {
                        if (start.IsSet())
                            dates.UnionStarts.emplace_back(owner, start);
                    });
    return dates;
}

const WebIndexDates& RunIndexDates(WebContext& context)
{
    if (!context.IndexDates) {
        try {
            context.IndexDates =
                std::make_shared<const WebIndexDates>(BuildIndexDates(context.Store));
        } catch (const std::bad_alloc&) {
            context.Messages.ShowMessageBox(ModuleErrorText("web_nameindex", 2, 1), MkError);
            // With empty lists the letter pages are still made, only without dates.
            context.IndexDates = std::make_shared<const WebIndexDates>();
        }
    }
    return *context.IndexDates;
}

std::vector<const GenFamily*> PartnerFamilies(const RecordStore& store, const WebIndexDates& dates,
                                              RecordId person)
{
    const std::span<GenFamily* const> families = store.FamiliesOfPartner(person);
    std::vector<const GenFamily*> list(families.begin(), families.end());
    if (list.size() < 2)
        return list;
    const auto start = [&dates](const GenFamily* family) {
        return WebIndexDates::Find(dates.UnionStarts, family->ID).GetSortValue();
    };
    // Stable, so families with equal sort values keep the order the store gives them.
    std::stable_sort(list.begin(), list.end(), [&start](const GenFamily* a, const GenFamily* b) {
        return start(a) < start(b);
    });
    return list;
}

std::vector<const GenFamily*> PartnerFamilies(const WebContext& context, RecordId person)
{
    const std::span<GenFamily* const> families = context.Store.FamiliesOfPartner(person);
    std::vector<const GenFamily*> list(families.begin(), families.end());
    if (list.size() < 2)
        return list;
    const auto start = [&context](const GenFamily* family) {
        const auto found = context.UnionStarts.find(family->ID);
        // A family missing from the map counts as 0, which puts it before those with a positive
        // sort value.
        return found == context.UnionStarts.end() ? 0 : found->second.GetSortValue();
    };
    std::stable_sort(list.begin(), list.end(), [&start](const GenFamily* a, const GenFamily* b) {
        return start(a) < start(b);
    });
    return list;
}

std::string ExpandSurnameToken(WebContext& context, uint32_t columns)
{
    // There are 24 cells, A to W and XYZ, which fill whole rows with 4 or 6 columns. Other values
    // fall back to 6, where the width is 100 / 6 = 16 percent.
    const int count = (columns == 4 || columns == 6) ? static_cast<int>(columns) : 6;
    const int width = 100 / count;
    const std::string extension = context.Settings.PageExtension();
    const std::vector<NameIndexEntry>& entries = RunNameIndex(context).Entries;

    std::string out = "<table border=\"1\" cellspacing=\"0\">";
    // Shared by all cells: each one goes on where the one before it stopped, so the entries are
    // read once in all.
    size_t cursor = 0;
    std::string_view last;
    bool listedAny = false;
    int cell = 0;
    // Lists the entries from the cursor on while they have the letter (any
    // letter when letter is 0).
    const auto listCell = [&](char letter) {
        for (; cursor < entries.size(); ++cursor) {
            const NameIndexEntry& entry = entries[cursor];
            // Such entries can stand anywhere in the list, not just at the front. A surname "?"
            // with the given name "Anna" has a key that starts at "Anna" and so sorts among the
            // A's.
            if (entry.Upper.empty() || entry.Letter == 0) {
                context.NameIndexOmitted = true;
                continue;
            }
            // The cursor stays on this entry, which the cell of its own letter then lists. A
            // letter nobody has stops here at once and its cell shows just the heading.
            if (letter != 0 && entry.Letter != letter)
                break;
            // Compares Upper, so neighbours "Smith" and "SMITH" share one link, shown in the
            // spelling that comes first.
            if (!listedAny || entry.Upper != last) {
                last = entry.Upper;
                listedAny = true;
                AppendSurnameLink(out, entry, extension);
            }
        }
    };
    for (char letter = 'A'; letter <= 'W'; ++letter) {
        if (cell == 0) {
            out += "<tr valign=\"top\">";
            cell = 1;
        }
        OpenCell(out, width, std::string(1, letter));
        listCell(letter);
        // cell is the number of the open cell within its row, and 0 means that no row is open.
        // After W, the 23rd cell, one place is left in the row with 4 as with 6 columns, and XYZ
        // fills it.
        if (cell == count) {
            out += "</td></tr>\n";
            cell = 0;
        } else {
            out += "</td>\n";
            ++cell;
        }
    }
    if (cell == 0)
        out += "<tr valign=\"top\">";
    OpenCell(out, width, "XYZ");
    listCell(0);
    out += "</td></tr>\n</table>\n";
    return out;
}

std::string ExpandLetterToken(WebContext& context, uint32_t letter)
{
    // Checked before the letter is used as an index into FirstOfLetter.
    if (letter < 'A' || letter > 'Z')
        return {};
    const WebIndexDates& dates = RunIndexDates(context);
    const WebNameIndex& index = RunNameIndex(context);
    const LetterWords words;
    std::string out;
    std::string_view last;
    bool any = false;
    for (size_t i = index.FirstOfLetter[letter - 'A']; i < index.Entries.size(); ++i) {
        const NameIndexEntry& entry = index.Entries[i];
        if (entry.Upper.empty() || entry.Letter == 0 ||
            static_cast<uint32_t>(entry.Letter) < letter)
            continue;
        // The entries are sorted, so the letter's run ends at the first later letter.
        if (static_cast<uint32_t>(entry.Letter) > letter)
            break;
        if (!any || entry.Upper != last) {
            any = true;
            last = entry.Upper;
            out += "<a name=\"" + EscapeHtml(SurnameAnchor(entry.Name->Surname)) + "\"></a>\n";
            out += "<div class=\"letr_banner\">" + EscapeHtml(entry.Name->Surname) + "</div>\n";
        }
        AppendLetterEntry(out, context, dates, entry, words);
    }
    return out;
}

void WriteLetterPages(WebContext& context, std::string_view letterTemplate)
{
    const std::string extension = context.Settings.PageExtension();
    RunNameIndex(context);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::error_code error;
        // All 26 pages go first, so that a letter nobody is filed under any more keeps no page
        // from an earlier run. With the error code passed in, a file that can't be removed does
        // not stop the run.
        std::filesystem::remove(context.OutputFolder / LetterPageName(letter, extension), error);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        ProcessPendingEvents();
        if (!LetterHasPeople(context, letter))
            continue;
        WriteWebFile(context, LetterPageName(letter, extension),
                     ExpandLetterPage(context, letterTemplate, static_cast<uint32_t>(letter)));
    }
}

void InstallNameIndexTokens(WebTokenHandlers& handlers)
{
    handlers.Set(WebToken::SURNAME, [](WebContext& context, uint32_t columns, int32_t) {
        return ExpandSurnameToken(context, columns);
    });
    handlers.Set(WebToken::LETTER, [](WebContext& context, uint32_t letter, int32_t) {
        return ExpandLetterToken(context, letter);
    });
    // The range is checked before the cast, which would cut larger values down to a letter: 321
    // would become 65, 'A'.
    handlers.Set(WebToken::CHAR, [](WebContext&, uint32_t letter, int32_t) {
        return (letter >= 'A' && letter <= 'Z') ? std::string(1, static_cast<char>(letter))
                                                : std::string();
    });
}

} // namespace kestrin
