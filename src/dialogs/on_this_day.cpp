/*
 * Reads the on-this-day text file and turns its lines into the day's lists of births, deaths and
 * events, or into timeline facts. Both loaders take the same path: ReadWholeFile brings the
 * bounded file into memory, ForEachLine hands on UTF-8 lines, and IsValidOnThisDayLine filters
 * them before fixed columns are read. A line holds a type letter, month, day and four-digit year,
 * a blank, then the text, as in "S07201969 Moon landing". OnThisDayRtf later renders the filled
 * lists.
 */
#include "dialogs/on_this_day.h"

#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/paths.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <fstream>
#include <system_error>

namespace kestrin {

namespace {

// Ten columns of prefix and at least five characters of text.
constexpr size_t MinLineLength = 15;
constexpr size_t TextStart = 10;
constexpr int32_t LowestDayNumber = 266240;
// Read as month, day and year, this is 31 December 2100.
constexpr int32_t HighestDayNumber = 12312100;

// The digits from the start of the text up to the first non-digit; 0 when
// there are none.
int32_t ReadLeadingNumber(std::string_view text)
{
    // There is no overflow test, so callers must pass short pieces; the longest used here is eight
    // digits, at most 99999999.
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// True when the UTF-8 text holds at least count characters.
bool HasCharacters(std::string_view text, size_t count)
{
    if (text.size() < count)
        return false;
    size_t seen = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the top bits 10 and are not counted, so an accented letter
        // counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++seen >= count)
            return true;
    }
    return false;
}

// The whole file, bounded in size; the lines are then handed on one by one.
struct OnThisDayFile
{
    std::string Contents;
    bool Utf8 = true;
};

OnThisDayRead ReadWholeFile(const std::filesystem::path& path, OnThisDayFile& file)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return OnThisDayRead::Missing;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return OnThisDayRead::Unreadable;
    if (size > MaxOnThisDayFileSize)
        return OnThisDayRead::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return OnThisDayRead::Unreadable;
    // Read no more than the bound even if the file grew since it was measured.
    file.Contents.resize(static_cast<size_t>(size));
    in.read(file.Contents.data(), static_cast<std::streamsize>(size));
    // A file that shrank after it was measured gives a short read, which sets the fail bit but not
    // the bad bit. The text is cut to the bytes that arrived and still accepted.
    file.Contents.resize(static_cast<size_t>(in.gcount()));
    if (in.bad())
        return OnThisDayRead::Unreadable;
    // Decided for the whole file: one invalid sequence makes every line be decoded as
    // Windows-1252.
    file.Utf8 = IsValidUtf8(file.Contents);
    return OnThisDayRead::Read;
}

// Calls visit(line) for every line of the file as UTF-8, without its line
// end, the last one too. Lines beyond MaxOnThisDayLineLength are skipped.
template <typename Visit> void ForEachLine(const OnThisDayFile& file, Visit&& visit)
{
    // The lines are views into Contents or into decoded, which the next line overwrites, so a
    // visitor must copy what it keeps.
    const std::string_view all = file.Contents;
    std::string decoded;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        const size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        // Moved on before the length test, or skipping an overlong line would loop on it for ever.
        start = next;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > MaxOnThisDayLineLength)
            continue;
        if (file.Utf8) {
            visit(line);
        } else {
            decoded = Win1252ToUtf8(line);
            visit(std::string_view(decoded));
        }
    }
}

} // namespace

std::string OnThisDayReadProblem(OnThisDayRead result)
{
    // A missing file gives no message, as does a successful read.
    switch (result) {
    case OnThisDayRead::TooLarge:
        return "The on-this-day file otd.txt is larger than 64 MB and was not read.";
    case OnThisDayRead::Unreadable:
        return "The on-this-day file otd.txt could not be read.";
    case OnThisDayRead::Read:
    case OnThisDayRead::Missing:
        break;
    }
    return {};
}

std::filesystem::path OnThisDayFilePath()
{
    return FindDataFile("otd.txt");
}

bool CheckOnThisDayFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MaxOnThisDayFileSize)
        return false;
    std::ifstream in(file, std::ios::binary);
    std::string start(OnThisDayMarker.size(), '\0');
    // A file shorter than the marker fails this read and is refused.
    if (!in.read(start.data(), static_cast<std::streamsize>(start.size())))
        return false;
    return start == OnThisDayMarker;
}

bool CheckOnThisDayFile()
{
    return CheckOnThisDayFile(OnThisDayFilePath());
}

bool IsValidOnThisDayLine(std::string_view line)
{
    // Comes first because the fixed positions below need the line to be long enough.
    if (!HasCharacters(line, MinLineLength))
        return false;
    if (line[9] != ' ')
        return false;
    if (line[1] != '0' && line[1] != '1')
        return false;
    const char type = line[0];
    if (type != 'B' && type != 'D' && type != 'S' && type != 'T')
        return false;
    const int32_t number = ReadLeadingNumber(line.substr(1, 8));
    // Timeline lines may go down to 0, so "T00000476" with no month or day passes this range test,
    // while the same digits after B do not.
    const int32_t lowest = type == 'T' ? 0 : LowestDayNumber;
    return number >= lowest && number <= HighestDayNumber;
}

int32_t GetOnThisDayKey(std::string_view line)
{
    // Month and day as one number: "0720" gives 720, the form LoadOnThisDayForDay builds from 7
    // and 20.
    return line.size() < 5 ? 0 : ReadLeadingNumber(line.substr(1, 4));
}

std::string FormatOnThisDayText(std::string_view line)
{
    if (line.size() < TextStart)
        return {};
    std::string_view year = line.substr(5, 4);
    // Leading zeros go but one digit stays: "0476" becomes "476" and "0000" becomes "0".
    while (year.size() > 1 && year.front() == '0')
        year.remove_prefix(1);
    std::string text(line.substr(TextStart));
    text += " [";
    text += year;
    text += ']';
    return text;
}

void ClearOnThisDayLists(OnThisDayLists& lists)
{
    lists.Births.clear();
    lists.Deaths.clear();
    lists.Events.clear();
}

OnThisDayRead LoadOnThisDayForDay(const std::filesystem::path& path, int32_t month, int32_t day,
                                  OnThisDayLists& lists)
{
    // Cleared before reading, so a failed load leaves empty lists and not those of an earlier day.
    ClearOnThisDayLists(lists);
    OnThisDayFile file;
    const OnThisDayRead result = ReadWholeFile(path, file);
    if (result != OnThisDayRead::Read)
        return result;
    const int32_t key = month * 100 + day;
    ForEachLine(file, [&](std::string_view line) {
        if (!IsValidOnThisDayLine(line) || GetOnThisDayKey(line) != key)
            return;
        OnThisDayList* list = nullptr;
        switch (line[0]) {
        case 'B':
            list = &lists.Births;
            break;
        case 'D':
            list = &lists.Deaths;
            break;
        case 'S':
            list = &lists.Events;
            break;
        // Timeline lines are valid but belong to none of the three lists.
        default:
            return;
        }
        // Equal keys go after the ones already there: file order.
        list->emplace_hint(list->end(), key, FormatOnThisDayText(line));
    });
    return result;
}

std::string OnThisDayRtf(const OnThisDayLists& lists)
{
    // The result is a fragment without an RTF header, and an empty string when all three lists are
    // empty.
    std::string rtf;
    const auto section = [&rtf](const OnThisDayList& list, std::string_view headingKey) {
        if (list.empty())
            return;
        rtf += "\\pard\\plain\\fs18\n";
        // The first line starts 200 twips left of the 200-twip indent and the tab stops at 200, so
        // wrapped lines align under the text and not under the mark.
        rtf += "\\pard\\b {" + TextToRtf(GetGeneralStr(headingKey)) +
               "}\\b0\\par\n\\fi-200\\li200\\tx200\n";
        for (const auto& entry : list)
            rtf += "\\'bb\\tab{" + TextToRtf(entry.second) + "}\\par\n";
        rtf += "\\pard\\plain\\fs20\n";
    };
    section(lists.Births, "STR_BIRTHPLURAL");
    section(lists.Deaths, "STR_DEATHPLURAL");
    section(lists.Events, "STR_HIST_EVENTS");
    return rtf;
}

std::unique_ptr<GenFact> MakeTimelineFact(std::string_view line)
{
    if (!IsValidOnThisDayLine(line) || line[0] != 'T')
        return nullptr;
    auto fact = std::make_unique<GenFact>();
    DateVal& part = fact->Date.StartDate;
    part.Modifier = 0;
    part.Calendar = 0;
    part.Year = ReadLeadingNumber(line.substr(5, 4));
    part.Month = FitDateField(ReadLeadingNumber(line.substr(1, 2)));
    part.Day = FitDateField(ReadLeadingNumber(line.substr(3, 2)));
    fact->Date.Type = GenDate::Single;
    // Needs the parts and the type set above, from which the sort value is worked out.
    fact->Date.UpdateSortValue();
    // The line test checks the eight digits as one number, so 02301999 gets past it; month and day
    // are checked against each other here.
    if (!fact->Date.IsSet() ||
        ValidateDateParts(part.Year, part.Month, part.Day, 0) != datecheck::Valid)
        return nullptr;
    fact->Type = codes::PersonalUserDefined;
    // The plain text is stored first because BuildUserTypeDetail puts the type name in front of
    // the fact's current Detail.
    fact->Detail = std::string(line.substr(TextStart));
    fact->Detail = fact->BuildUserTypeDetail(GetGeneralStr("STR_HISTORICAL1"));
    return fact;
}

bool LoadTimelineFacts(const std::filesystem::path& path, TimelineFacts* list,
                       OnThisDayRead* result)
{
    // Returns before result is written, so the caller's value stays as it was.
    if (list == nullptr)
        return false;
    list->clear();
    OnThisDayFile file;
    const OnThisDayRead read = ReadWholeFile(path, file);
    if (result != nullptr)
        *result = read;
    if (read != OnThisDayRead::Read)
        return false;
    ForEachLine(file, [list](std::string_view line) {
        if (auto fact = MakeTimelineFact(line))
            list->push_back(std::move(fact));
    });
    // True means the file was read; the list may still be empty when no line gives a fact.
    return true;
}

bool LoadTimelineFacts(TimelineFacts* list)
{
    return LoadTimelineFacts(OnThisDayFilePath(), list);
}

void FreeTimelineFacts(std::unique_ptr<TimelineFacts>& list)
{
    // Destroys the list and leaves the caller's pointer null, so a second call does nothing.
    list.reset();
}

} // namespace kestrin
