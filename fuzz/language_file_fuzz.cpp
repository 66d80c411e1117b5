// Applies arbitrary bytes as a language file. Afterwards no table may have
// gained a key, and every text must still take the English text's arguments
// and format without harm.
//
// Input that starts with '#' is read as lines "N=value", N choosing one of the
// real keys, so that the values reach the passes' checks rather than being
// ignored as unknown keys.

#include "language/code_translation.h"
#include "language/language_file.h"
#include "model/ini_file.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kestrin;

struct Key
{
    std::string Section;
    std::string Name;
};

const std::vector<Key>& AllKeys()
{
    static const std::vector<Key> keys = [] {
        std::vector<Key> out;
        for (const TextTable table : AllTextTables) {
            for (const std::string_view key : TextTableKeys(table)) {
                out.push_back(
                    {"CommonStrings", std::string(TextTableName(table)) + "." + std::string(key)});
            }
        }
        for (const auto& entry : MainGlobalsEntries()) {
            out.push_back({"MainGlobals", entry.Key});
        }
        return out;
    }();
    return keys;
}

std::string IndexedToIni(std::string_view text)
{
    std::string out;
    const auto& keys = AllKeys();
    std::string_view rest = text.substr(1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        std::size_t index = 0;
        for (const char c : line.substr(0, eq)) {
            index = index * 10 + static_cast<unsigned char>(c) % 10;
        }
        const Key& key = keys[index % keys.size()];
        out += "[" + key.Section + "]\n" + key.Name + "=" + std::string(line.substr(eq + 1)) + "\n";
    }
    return out;
}

void CheckTables(const std::vector<std::size_t>& keyCounts)
{
    std::size_t i = 0;
    for (const TextTable table : AllTextTables) {
        const auto keys = TextTableKeys(table);
        if (keys.size() != keyCounts[i++]) {
            std::abort();
        }
        for (const std::string_view key : keys) {
            const std::string text = GetTextStr(table, key);
            const std::string* english = FindEnglishStr(table, key);
            if (english == nullptr) {
                std::abort();
            }
            if (text == *english) {
                continue;
            }
            if (text != CommonStringsMarker && !FormatConversionsMatch(text, *english)) {
                std::abort();
            }
            // Filling a changed text must be harmless whatever it holds.
            (void)FormatStr(table, key, "text", 42, 2.5);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<std::size_t> keyCounts = [] {
        std::vector<std::size_t> counts;
        for (const TextTable table : AllTextTables) {
            counts.push_back(TextTableKeys(table).size());
        }
        return counts;
    }();

    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string indexed = !bytes.empty() && bytes.front() == '#' ? IndexedToIni(bytes) : "";
    if (!indexed.empty()) {
        bytes = indexed;
    }
    SetShowMissingTranslations(size % 2 == 1);

    IniFile file;
    file.LoadFromText(bytes);
    ProcessMainGlobals(&file, LanguageFileMode::Apply);
    ProcessCommonStrings(file, LanguageFileMode::Apply);
    CheckTables(keyCounts);

    ResetTextTables();
    ResetMainGlobals();
    return 0;
}
