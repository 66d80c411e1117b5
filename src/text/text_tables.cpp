#include "text/text_tables.h"

#include <array>
#include <map>
#include <new>

namespace kestrin {
namespace {

struct TableEntry
{
    std::string English;
    std::string Current;
};

// std::less<std::string> compares through char_traits<char>, which orders
// bytes as unsigned values: the ordinal, locale-free order the tables need.
using TableMap = std::map<std::string, TableEntry, std::less<>>;

constexpr size_t TableCount = std::size(AllTextTables);

// Word-list keys are stored lower-cased (ASCII only: the lists are plain
// words and a translation's accented letters stay as given).
bool IsWordListKey(std::string_view key)
{
    return key == "OMITTED_NAMES" || key == "PLACE_PREPOSITIONS" || key == "AUD_NAMEALTS" ||
           key == "AUD_NAMEDESCRIPT";
}

std::string LowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::span<const TextEntry> EnglishEntries(TextTable table)
{
    switch (table) {
    case TextTable::General:
        return GeneralStringsEnglish();
    case TextTable::Kin:
        return KinStringsEnglish();
    case TextTable::Err:
        return ErrStringsEnglish();
    case TextTable::Msg:
        return MsgStringsEnglish();
    case TextTable::Rpt:
        return RptStringsEnglish();
    }
    return {};
}

// The one owner of the five tables and their fill flags. Built on first use,
// so a look-up made while windows are being created already finds English.
class TextTables
{
  public:
    TextTables()
    {
        Filled[0] = Fill(TextTable::General);
        Filled[1] = Fill(TextTable::Kin);
        Filled[2] = Fill(TextTable::Err);
        Filled[3] = Fill(TextTable::Msg);
        Filled[4] = Fill(TextTable::Rpt);
    }

    bool Fill(TextTable table)
    {
        TableMap& map = Map(table);
        for (const TextEntry& entry : EnglishEntries(table)) {
            std::string text =
                IsWordListKey(entry.Key) ? LowerAscii(entry.Text) : std::string(entry.Text);
            auto [it, added] = map.try_emplace(std::string(entry.Key));
            it->second.English = text;
            it->second.Current = std::move(text);
        }
        return true;
    }

    TableMap& Map(TextTable table) { return maps[static_cast<size_t>(table)]; }

    // Entries are never removed, so their addresses can be kept. Logs and
    // reports ask for the same few keys over and over; the last ones found
    // are kept per thread in front of the map.
    const TableEntry* Find(TextTable table, std::string_view key)
    {
        struct Recent
        {
            TextTable Table = TextTable::General;
            std::string Key;
            const TableEntry* Entry = nullptr;
        };
        thread_local std::array<Recent, 8> recent;
        thread_local size_t next = 0;
        for (const Recent& r : recent) {
            if (r.Entry != nullptr && r.Table == table && r.Key == key)
                return r.Entry;
        }
        const TableMap& map = Map(table);
        auto it = map.find(key);
        if (it == map.end())
            return nullptr;
        Recent& r = recent[next];
        next = (next + 1) % recent.size();
        r.Entry = nullptr;
        try {
            r.Key.assign(key);
        } catch (const std::bad_alloc&) {
            // Found all the same: the message that memory ran out is looked
            // up when there is none to remember it by.
            return &it->second;
        }
        r.Table = table;
        r.Entry = &it->second;
        return r.Entry;
    }

    std::array<bool, TableCount> Filled{};

  private:
    std::array<TableMap, TableCount> maps;
};

TextTables& Tables()
{
    static TextTables tables;
    return tables;
}

} // namespace

std::string GetTextStr(TextTable table, std::string_view key)
{
    const TableEntry* entry = Tables().Find(table, key);
    return entry ? entry->Current : std::string(MissingTextMarker);
}

std::string GetGeneralStr(std::string_view key)
{
    return GetTextStr(TextTable::General, key);
}
std::string GetKinStr(std::string_view key)
{
    return GetTextStr(TextTable::Kin, key);
}
std::string GetErrStr(std::string_view key)
{
    return GetTextStr(TextTable::Err, key);
}
std::string GetMsgStr(std::string_view key)
{
    return GetTextStr(TextTable::Msg, key);
}
std::string GetRptStr(std::string_view key)
{
    return GetTextStr(TextTable::Rpt, key);
}

bool SetTextStr(TextTable table, std::string_view key, std::string_view value)
{
    TableMap& map = Tables().Map(table);
    auto it = map.find(key);
    if (it == map.end())
        return false;
    it->second.Current.assign(value);
    return true;
}

void SetGeneralStr(std::string_view key, std::string_view value)
{
    SetTextStr(TextTable::General, key, value);
}

const std::string* FindEnglishStr(TextTable table, std::string_view key)
{
    const TableEntry* entry = Tables().Find(table, key);
    return entry ? &entry->English : nullptr;
}

bool FindTextStrs(TextTable table, std::string_view key, const std::string*& current,
                  const std::string*& english)
{
    const TableEntry* entry = Tables().Find(table, key);
    if (!entry)
        return false;
    current = &entry->Current;
    english = &entry->English;
    return true;
}

std::vector<std::string_view> TextTableKeys(TextTable table)
{
    const TableMap& map = Tables().Map(table);
    std::vector<std::string_view> keys;
    keys.reserve(map.size());
    for (const auto& [key, entry] : map)
        keys.emplace_back(key);
    return keys;
}

std::string_view TextTableName(TextTable table)
{
    switch (table) {
    case TextTable::General:
        return "General";
    case TextTable::Kin:
        return "KinStr";
    case TextTable::Err:
        return "ErrStr";
    case TextTable::Msg:
        return "MsgStr";
    case TextTable::Rpt:
        return "RptStr";
    }
    return {};
}

bool FillGeneralStrings()
{
    return Tables().Fill(TextTable::General);
}
bool FillKinStrings()
{
    return Tables().Fill(TextTable::Kin);
}
bool FillErrStrings()
{
    return Tables().Fill(TextTable::Err);
}
bool FillMsgStrings()
{
    return Tables().Fill(TextTable::Msg);
}
bool FillRptStrings()
{
    return Tables().Fill(TextTable::Rpt);
}

bool TextTablesFilled()
{
    for (bool filled : Tables().Filled) {
        if (!filled)
            return false;
    }
    return true;
}

void ResetTextTables()
{
    TextTables& tables = Tables();
    for (TextTable table : AllTextTables) {
        for (auto& [key, entry] : tables.Map(table))
            entry.Current = entry.English;
    }
}

} // namespace kestrin
