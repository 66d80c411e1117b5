/*
 * Builds the HTML lists of personal and family album pages by reading record ids back out of file
 * names. FindAlbumPages scans the output folder with AlbumPageId, or a list already in the context
 * is used instead. ListPersonAlbums and ListFamilyAlbums drop ids without a record, attach names
 * and sort, and the two Expand functions turn each entry into a linked line. Entries point into
 * the record store and own only their sort keys.
 */
#include "web/web_album_index.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/progress.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

namespace kestrin {

namespace {

// The sort key uses the same name options as the shown text, less the bold surname.
constexpr uint16_t AlbumSortNameOptions = name_options::Familiar | name_options::TitleSuffix;
constexpr uint16_t ShownNameOptions = name_options::BoldSurname | AlbumSortNameOptions;
constexpr uint16_t CoupleOptions = ShownNameOptions | name_options::ManFirst;

// Changes ASCII letters only and ignores the locale, so the bytes of other UTF-8 characters pass
// through unchanged.
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The context's album pages, or the folder's when the context has none.
std::shared_ptr<const WebAlbumPages> AlbumPagesOf(const WebContext& context)
{
    // Without a list in the context each call reads the folder again, so the person and the family
    // token each cause a scan.
    return context.AlbumPages ? context.AlbumPages
                              : std::make_shared<const WebAlbumPages>(FindAlbumPages(context));
}

// A missing name gives an empty key, which sorts before all others.
std::string SortKeyOf(const GenName* name)
{
    return name != nullptr ? name->GetText(AlbumSortNameOptions) : std::string();
}

// The name goes in as it stands, so callers must pass finished HTML. The "A" is the same letter
// that AlbumPageId looks for.
std::string AlbumLine(const WebSettings& settings, char kind, RecordId id,
                      std::string_view nameHtml)
{
    return "<span class=\"albmidx_name\"><a href=\"" + RecordPageName(settings, kind, id, "A") +
           "\">" + std::string(nameHtml) + "</a></span><br>\n";
}

template <class Entry> void SortByKey(std::vector<Entry>& entries)
{
    // Stable, so entries with equal keys keep the order of the page list they came from.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return AlbumKeyLess(a.SortKey, b.SortKey);
    });
}

} // namespace

// Works inward from both ends. For "P123A.htm" with kind 'P' and extension ".htm", tail is 5, the
// character at index 4 is the 'A', and the three characters from index 1 are the digits.
RecordId AlbumPageId(std::string_view fileName, char kind, std::string_view extension)
{
    const size_t tail = extension.size() + 1;
    // The length test comes first: it leaves room for the kind, at least one digit, the 'A' and
    // the extension, so the index is in range and digits is never empty.
    if (fileName.size() < tail + 2 || fileName.front() != kind || !fileName.ends_with(extension) ||
        fileName[fileName.size() - tail] != 'A')
        return 0;
    const std::string_view digits = fileName.substr(1, fileName.size() - tail - 1);
    // Refuses "P0A.htm" and "P007A.htm" alike, so 0 stays free to mean no album page and one id
    // cannot appear under two spellings.
    if (digits.front() == '0')
        return 0;
    uint64_t id = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        id = id * 10 + static_cast<uint64_t>(c - '0');
        // Tested after each digit, so an overlong number is refused instead of being cut down to
        // some other record's id.
        if (id > std::numeric_limits<RecordId>::max())
            return 0;
    }
    return static_cast<RecordId>(id);
}

WebAlbumPages FindAlbumPages(const WebContext& context)
{
    const std::string extension = context.Settings.PageExtension();
    WebAlbumPages pages;
    std::error_code error;
    // A folder that can't be opened gives empty lists. An error during the scan ends it and keeps
    // the ids found so far.
    for (std::filesystem::directory_iterator entry(context.OutputFolder, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (const RecordId id = AlbumPageId(name, 'P', extension))
            pages.People.push_back(id);
        else if (const RecordId family = AlbumPageId(name, 'F', extension))
            pages.Families.push_back(family);
    }
    // Sorted, so that entries of equal names always come out in one order.
    std::sort(pages.People.begin(), pages.People.end());
    std::sort(pages.Families.begin(), pages.Families.end());
    return pages;
}

// Compares as unsigned bytes, so non-ASCII characters come after the ASCII letters. "smith" and
// "SMITHSON" agree over five characters, and the shorter comes first.
bool AlbumKeyLess(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
        const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

std::vector<PersonAlbumEntry> ListPersonAlbums(const WebContext& context)
{
    const RecordStore& store = context.Store;
    std::vector<PersonAlbumEntry> entries;
    const std::shared_ptr<const WebAlbumPages> pages = AlbumPagesOf(context);
    for (const RecordId id : pages->People) {
        const GenPerson* person = FindPersonById(store.People, id);
        // A page file can outlast its person's record; such a page is left out.
        if (person == nullptr)
            continue;
        // The name may be null; the entry is kept all the same, with an empty sort key.
        const GenName* name = GetPreferredName(store.Names, id);
        entries.push_back({person, name, SortKeyOf(name)});
    }
    SortByKey(entries);
    return entries;
}

std::vector<FamilyAlbumEntry> ListFamilyAlbums(const WebContext& context)
{
    const RecordStore& store = context.Store;
    std::vector<FamilyAlbumEntry> entries;
    const std::shared_ptr<const WebAlbumPages> pages = AlbumPagesOf(context);
    for (const RecordId id : pages->Families) {
        const GenFamily* family = FindFamilyById(store.Families, id);
        if (family == nullptr)
            continue;
        FamilyAlbumEntry entry;
        entry.Family = family;
        // Either partner may be missing. The null then carries over to the name, and a missing
        // first name leaves the sort key empty.
        entry.First = FindPersonById(store.People, family->PrimeID);
        entry.Second = FindPersonById(store.People, family->PartnerID);
        entry.FirstName =
            entry.First != nullptr ? GetPreferredName(store.Names, entry.First->ID) : nullptr;
        entry.SecondName =
            entry.Second != nullptr ? GetPreferredName(store.Names, entry.Second->ID) : nullptr;
        // A man and a woman come man first; of two men or two women the
        // other partner comes first.
        if (SwapsForManFirst(entry.First, entry.Second)) {
            // Persons and names are swapped together, and before the key is made, so a family
            // sorts by the partner placed first.
            std::swap(entry.First, entry.Second);
            std::swap(entry.FirstName, entry.SecondName);
        }
        entry.SortKey = SortKeyOf(entry.FirstName);
        entries.push_back(std::move(entry));
    }
    SortByKey(entries);
    return entries;
}

std::string ExpandPersAlbumToken(const WebContext& context)
{
    std::string out;
    for (const PersonAlbumEntry& entry : ListPersonAlbums(context)) {
        // Lets waiting events run once per entry, so a long list doesn't hold them up.
        ProcessPendingEvents();
        out += AlbumLine(
            context.Settings, 'P', entry.Person->ID,
            FormatPreferredName(entry.Name, MarkupHtml, ShownNameOptions, &context.Pages));
    }
    return out;
}

std::string ExpandFamAlbumToken(const WebContext& context)
{
    std::string out;
    for (const FamilyAlbumEntry& entry : ListFamilyAlbums(context)) {
        ProcessPendingEvents();
        out += AlbumLine(context.Settings, 'F', entry.Family->ID,
                         FormatFamilyName(context.Store, entry.Family->ID, MarkupHtml,
                                          CoupleOptions, &context.Pages));
    }
    return out;
}

// Both handlers ignore the record id and the number they are given, since the lists cover the
// whole folder.
void InstallAlbumIndexTokens(WebTokenHandlers& handlers)
{
    handlers.Set(WebToken::PERSALBUM, [](WebContext& context, uint32_t, int32_t) {
        return ExpandPersAlbumToken(context);
    });
    handlers.Set(WebToken::FAMALBUM, [](WebContext& context, uint32_t, int32_t) {
        return ExpandFamAlbumToken(context);
    });
}

} // namespace kestrin
