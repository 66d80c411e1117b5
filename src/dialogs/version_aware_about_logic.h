#pragma once

// Texts of the about box and the splash, built from the program's own
// version information, and the product name of another program's file.

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

// What a program says about itself. Present is false when nothing is known.
struct VersionInfo
{
    bool Present = false;
    std::string ProductName;
    std::string Version; // major and minor number: "8.3"
    std::string CompanyName;
    std::string LegalText;
};

// This program's, from its build constants.
VersionInfo ProgramVersionInfo();

// The line or two shown in the about box's pane and on the splash.
std::string_view ProgramFixedText();
// The one-line description under the product name and on the splash.
std::string_view ProgramSubtitle();

// The about box's lower pane: the legal text and the fixed text, a line
// each; "No version information available." without version information.
std::string AboutInfoText(const VersionInfo& info, std::string_view fixedText);

// "About" when the product name is empty, else "About <name>".
std::string AboutCaption(std::string_view productName);

// "Version: <version>  -  Author: <company>"; "No version information
// available." when either is empty.
std::string VersionAuthorLine(std::string_view version, std::string_view company);

// "<language> Translator: <translator>" in the current language, every word
// of the text capitalised. The language name and the translator's text are
// shown as written, whatever characters they hold.
std::string TranslatorCredit(std::string_view language, std::string_view translator);

// The splash's copyright line: the legal text ending in a full stop, then
// "  Version <version>" when there is a version.
std::string SplashCopyrightText(std::string_view legalText, std::string_view version);

// The name to show for a program file: the Name of a .desktop file, else
// the file's own name; empty for an empty path.
std::string ProductNameOfFile(const std::filesystem::path& file);

} // namespace kestrin
