/*
 * Checks the texts of the about and splash windows as plain string functions, without opening a
 * window. Version details and names go in as arguments and the finished line is compared whole,
 * including the fallbacks for missing parts. The translator credit also depends on the shared text
 * tables, and the product name lookup reads small files from a temporary folder.
 */
#include "dialogs/version_aware_about_logic.h"

#include "model/build_info.h"
#include "support/test_helpers.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

TEST(AboutLogic, ProgramVersionComesFromTheBuild)
{
    const VersionInfo info = ProgramVersionInfo();
    EXPECT_TRUE(info.Present);
    EXPECT_EQ(info.ProductName, ProgramProductName);
    EXPECT_EQ(info.Version,
              std::to_string(ProgramVersionMajor) + "." + std::to_string(ProgramVersionMinor));
    EXPECT_EQ(info.CompanyName, ProgramCompanyName);
    EXPECT_EQ(info.LegalText, ProgramLegalCopyright);
}

TEST(AboutLogic, TextsWithAndWithoutVersionInformation)
{
    VersionInfo info;
    EXPECT_EQ(AboutInfoText(info, "Fixed"), "No version information available.");
    info.Present = true;
    // The line break at the end of the fixed text is cut off. A legal text, when there is one,
    // goes on a line of its own above it.
    EXPECT_EQ(AboutInfoText(info, "Fixed\n"), "Fixed");
    info.LegalText = "(C) Someone";
    EXPECT_EQ(AboutInfoText(info, "Fixed"), "(C) Someone\nFixed");

    EXPECT_EQ(AboutCaption(""), "About");
    EXPECT_EQ(AboutCaption("Kestrin"), "About Kestrin");
    EXPECT_EQ(AboutCaption("50%s"), "About 50%s");

    // Both parts are needed: if either is empty, the whole line is replaced and the other part is
    // not shown.
    EXPECT_EQ(VersionAuthorLine("", "Co"), "No version information available.");
    EXPECT_EQ(VersionAuthorLine("1.2", ""), "No version information available.");
    EXPECT_EQ(VersionAuthorLine("1.2", "Co"), "Version: 1.2  -  Author: Co");
}

TEST(AboutLogic, TranslatorCreditShowsNamesAsWritten)
{
    // The text tables outlive a single test, so they are reset before the default wording is
    // checked and again after the changed entry below.
    ResetTextTables();
    const struct
    {
        const char* Language;
        const char* Translator;
        const char* Credit;
    } cases[] = {
        {"Deutsch", "Hans Meyer", "Deutsch Translator: Hans Meyer"},
        // The names keep their case; the words of the text are capitalised.
        {"brezhoneg", "an dud e-barzh", "brezhoneg Translator: an dud e-barzh"},
        // Neither text is read as a format.
        {"Lang %s %d", "Ann %s 100%", "Lang %s %d Translator: Ann %s 100%"},
        {"%n%n%n", "%S", "%n%n%n Translator: %S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslatorCredit(c.Language, c.Translator), c.Credit) << c.Language;

    // A translated text puts the words in its own order.
    ASSERT_TRUE(SetTextStr(TextTable::Msg, "ABT_TRANSLATOR", "traduction %s : %s"));
    // The language fills the first placeholder and the translator the second, where "%d" stays
    // literal. The first word gains its capital. The literal is split because the hex escape would
    // otherwise take in the "a" that follows.
    EXPECT_EQ(TranslatorCredit("fran\xC3\xA7"
                               "ais",
                               "%d"),
              "Traduction fran\xC3\xA7"
              "ais : %d");
    ResetTextTables();
}

TEST(AboutLogic, SplashCopyrightLine)
{
    // A full stop is added unless the text already ends in one, so both calls give the same line.
    // Without a version just the stop is added, and two empty parts give nothing.
    EXPECT_EQ(SplashCopyrightText("(C) Someone", "1.2"), "(C) Someone.  Version 1.2");
    EXPECT_EQ(SplashCopyrightText("(C) Someone.", "1.2"), "(C) Someone.  Version 1.2");
    EXPECT_EQ(SplashCopyrightText("(C) Someone", ""), "(C) Someone.");
    EXPECT_EQ(SplashCopyrightText("", ""), "");
}

TEST(AboutLogic, ProductNameOfFile)
{
    const fs::path dir = MakeTempDir("kestrin-product");
    ASSERT_FALSE(dir.empty());
    // The German name stands first, so taking the first line that starts with "Name" would fail.
    // The blanks around the plain name must be trimmed.
    WriteBytes(dir / "viewer.desktop",
               "[Desktop Entry]\nType=Application\nName[de]=Betrachter\nName= Document Viewer "
               "\nExec=viewer %f\n");
    WriteBytes(dir / "nameless.desktop", "[Desktop Entry]\nType=Application\n");
    WriteBytes(dir / "tool.sh", "#!/bin/sh\n");
    EXPECT_EQ(ProductNameOfFile(dir / "viewer.desktop"), "Document Viewer");
    EXPECT_EQ(ProductNameOfFile(dir / "nameless.desktop"), "nameless.desktop");
    EXPECT_EQ(ProductNameOfFile(dir / "tool.sh"), "tool.sh");
    // The test does not create this file; the last part of the path is the expected name.
    EXPECT_EQ(ProductNameOfFile("/usr/bin/some-viewer"), "some-viewer");
    EXPECT_EQ(ProductNameOfFile(""), "");
    fs::remove_all(dir);
}

} // namespace
} // namespace kestrin
