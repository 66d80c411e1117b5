/*
 * Builds the texts of the about window and the splash from plain values, taking the translated
 * words from the text tables at each call. ProgramVersionInfo supplies the values, and the other
 * functions join them and choose a fallback when a part is empty. ProductNameOfFile stands apart
 * and reads a name for another program's file.
 */
#include "dialogs/version_aware_about_logic.h"

#include "model/build_info.h"
#include "model/ini_file.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

constexpr std::string_view NoVersionText = "No version information available.";

} // namespace

VersionInfo ProgramVersionInfo()
{
    VersionInfo info;
    info.Present = true;
    info.ProductName = ProgramProductName;
    // The numbers are joined without padding: major 8 and minor 3 give "8.3".
    info.Version = std::to_string(ProgramVersionMajor) + "." + std::to_string(ProgramVersionMinor);
    info.CompanyName = ProgramCompanyName;
    info.LegalText = ProgramLegalCopyright;
    return info;
}

std::string_view ProgramFixedText()
{
    return "Kestrin is free software and comes with no warranty. Keep a backup of your database.";
}

std::string_view ProgramSubtitle()
{
    return "Genealogy database manager";
}

std::string AboutInfoText(const VersionInfo& info, std::string_view fixedText)
{
    if (!info.Present)
        return std::string(NoVersionText);
    std::string text;
    if (!info.LegalText.empty())
        text += info.LegalText + "\n";
    text += std::string(fixedText) + "\n";
    // Each part was added with a line break; trimming removes the last one, so the pane does not
    // end in an empty line.
    return TrimRight(text);
}

std::string AboutCaption(std::string_view productName)
{
    if (productName.empty())
        return GetMsgStr("ABT_APROPOS");
    return FormatStr(TextTable::Msg, "ABT_DIALOGTITLE", productName);
}

std::string VersionAuthorLine(std::string_view version, std::string_view company)
{
    if (version.empty() || company.empty())
        return std::string(NoVersionText);
    return GetGeneralStr("STR_VERSION") + ": " + std::string(version) + "  -  " +
           GetGeneralStr("STR_AUTHOR") + ": " + std::string(company);
}

std::string TranslatorCredit(std::string_view language, std::string_view translator)
{
    // Both names go in after the words of the text are capitalised, in place
    // of markers that no name holds: neither is ever read as a format, and
    // a "%s" in a name is not turned into "%S".
    constexpr char LanguageMarker = '\x1E';
    constexpr char TranslatorMarker = '\x1F';
    // The markers stand for the two names while the words are capitalised; the loop below then
    // copies each name in byte for byte.
    std::string credit =
        ChangeTextCase(FormatStr(TextTable::Msg, "ABT_TRANSLATOR", std::string(1, LanguageMarker),
                                 std::string(1, TranslatorMarker)),
                       CaseEachWord);
    std::string result;
    for (const char c : credit) {
        if (c == LanguageMarker)
            result += language;
        else if (c == TranslatorMarker)
            result += translator;
        else
            result += c;
    }
    return result;
}

std::string SplashCopyrightText(std::string_view legalText, std::string_view version)
{
    std::string text(legalText);
    // The stop is added only when missing: "Some notice" with version "8.3" gives "Some notice.
    // Version 8.3" in English. An empty legal text gets no stop.
    if (!text.empty() && text.back() != '.')
        text += '.';
    if (!version.empty())
        text += "  " + GetGeneralStr("STR_VERSION") + " " + std::string(version);
    return text;
}

std::string ProductNameOfFile(const std::filesystem::path& file)
{
    if (file.empty())
        return {};
    // The comparison is case-sensitive. A .desktop file whose Name is missing or blank falls
    // through to its own file name, extension included.
    if (file.extension() == ".desktop") {
        const IniFile entry(file, std::size_t{1} << 20);
        const std::string name = Trim(entry.ReadString("Desktop Entry", "Name", ""));
        if (!name.empty())
            return name;
    }
    return file.filename().string();
}

} // namespace kestrin
