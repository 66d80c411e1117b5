/*
 * Exercises writing a language file as a template, applying one to the text tables and releasing
 * what applying kept, all through ProcessLanguageFile and its mode. Tests put bytes into a
 * temporary folder, apply them and read the texts back through the getters of each table. AllTexts
 * takes a snapshot of the tables, so that whole states can be compared before and after. The
 * tables are shared by the process, and the expected results rest on the English texts that a
 * reset brings back.
 */
#include "language/language_file.h"

#include "language/code_translation.h"
#include "model/calendar.h"
#include "model/code_tables.h"
#include "model/ini_file.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Every translatable text the language file passes touch, by file key.
std::map<std::string, std::string> AllTexts()
{
    std::map<std::string, std::string> texts;
    for (const TextTable table : AllTextTables) {
        for (const std::string_view key : TextTableKeys(table)) {
            // Keys take the form "Table.KEY", as in the [CommonStrings] section, so the checks for
            // the prefixes "ErrStr." and "MsgStr." further down work on them.
            texts[std::string(TextTableName(table)) + "." + std::string(key)] =
                GetTextStr(table, key);
        }
    }
    for (const auto& entry : MainGlobalsEntries()) {
        texts[entry.Key] = entry.Get();
    }
    return texts;
}

// Gives the value a multi-line text should have after the round trip: breaks become LF and blanks
// at both ends go, but a break at an end stops the trimming. "  a \r\n" turns into "a \n", with
// the blank before the break kept.
std::string TrimKeepingLineBreaks(std::string_view text)
{
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped here, as its LF follows in the next round; a lone
        // CR becomes an LF below.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        lf += text[i] == '\r' ? '\n' : text[i];
    }
    // The cast keeps bytes of 128 and up, which belong to UTF-8 characters, from turning negative
    // where char is signed and so passing as blanks.
    const auto blank = [](char c) { return c != '\n' && static_cast<unsigned char>(c) <= 32; };
    while (!lf.empty() && blank(lf.back())) {
        lf.pop_back();
    }
    std::size_t start = 0;
    while (start < lf.size() && blank(lf[start])) {
        ++start;
    }
    return lf.substr(start);
}

// Starts and ends each test with a reset, so that no translated text leaks into the next one, and
// gives it a folder of its own for its files.
class LanguageFile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Reset();
        std::string pattern = (fs::temp_directory_path() / "kestrin-lng-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and pattern then
        // holds the real name of the folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        Reset();
        fs::remove_all(dir_);
    }
    static void Reset()
    {
        ResetTextTables();
        ResetMainGlobals();
        // Left on, this setting would put error markers in place of the English texts in a later
        // test.
        SetShowMissingTranslations(false);
    }
    fs::path Write(std::string_view name, std::string_view bytes)
    {
        const fs::path path = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the path is returned. Binary mode leaves line ends and zero bytes as
        // given.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }
    LanguageFileResult Apply(std::string_view bytes)
    {
        return ProcessLanguageFile(Write("test.lng", bytes), LanguageFileMode::Apply);
    }

    fs::path dir_;
};

TEST_F(LanguageFile, TemplateHoldsEverySectionAndKeyInOrder)
{
    const fs::path path = dir_ / "EnglishTemplate_v8-3.lng";
    LanguageFileOptions options;
    options.ProgramVersion = "8.3";
    const auto result = ProcessLanguageFile(path, LanguageFileMode::Write, options);
    ASSERT_TRUE(result.Ok) << result.Message;

    // Read back with the plain ini reader, so the values below still carry their translator notes
    // and the codes for breaks and tabs.
    IniFile file(path);
    EXPECT_EQ(file.ReadSections(),
              (std::vector<std::string>{"~NevraLanguage", "MainGlobals", "CommonStrings"}));
    EXPECT_EQ(file.ReadSection("~NevraLanguage"),
              (std::vector<std::string>{"LanguageName", "LanguageID", "Version", "RevisionDate",
                                        "Translator"}));
    EXPECT_EQ(file.ReadString("~NevraLanguage", "Version", ""),
              "8.3/??? // Kestrin_Version/Translation_Version - e.g. 8.0/1.4");

    const auto mainGlobals = file.ReadSection("MainGlobals");
    // The ten family counts below add up to 299, so no key lies outside these families. A new text
    // in one of them changes both numbers.
    ASSERT_EQ(mainGlobals.size(), 299u);
    EXPECT_EQ(mainGlobals.front(),
              "PersonalFacts." + std::string(PersonalFacts().Tag(0)) + ".String");
    EXPECT_EQ(mainGlobals.back(), "Digit[9]");
    const std::map<std::string, int> familyCounts = {
        {"PersonalFacts.", 82}, {"FamilyFacts.", 30}, {"NameTypes.", 24}, {"NameDisplays.", 8},
        {"Surety.", 8},         {"Calendars.", 65},   {"Relations.", 28}, {"FilterChoices.", 10},
        {"CustomReport.", 34},  {"Digit[", 10},
    };
    for (const auto& [prefix, count] : familyCounts) {
        int found = 0;
        for (const auto& key : mainGlobals) {
            found += key.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(found, count) << prefix;
    }
    EXPECT_FALSE(file.ValueExists("MainGlobals", "Calendars.EXCT.Abbreviation"));
    // A line break is stored as #|#, since an ini value has to fit on one line.
    EXPECT_EQ(
        file.ReadString("MainGlobals", "NameTypes.BIRT.Hint", ""),
        "A name that a person had shortly#|#after being born. Often the only#|#name a person has.");

    const auto common = file.ReadSection("CommonStrings");
    size_t keys = 0;
    for (TextTable table : AllTextTables)
        keys += TextTableKeys(table).size();
    EXPECT_EQ(common.size(), keys);
    EXPECT_EQ(file.ReadString("CommonStrings", "General.STR_NAMETITLE", ""), "Title // Name title");
    EXPECT_EQ(file.ReadString("CommonStrings", "RptStr.F_NRTV_BIRT", ""), "was born  // F");
    EXPECT_EQ(file.ReadString("CommonStrings", "MsgStr.STAT_MOSTKIDSPLUS", ""),
              "Most children in a family = %d\\t[%s]");
}

TEST_F(LanguageFile, AppliedTemplateLeavesEveryTextAsItWas)
{
    const std::map<std::string, std::string> before = AllTexts();
    const fs::path path = dir_ / "template.lng";
    ASSERT_TRUE(ProcessLanguageFile(path, LanguageFileMode::Write).Ok);
    ASSERT_TRUE(ProcessLanguageFile(path, LanguageFileMode::Apply).Ok);

    const std::map<std::string, std::string> after = AllTexts();
    // With equal sizes, and at() throwing for a key that is gone, the loop below compares every
    // text of both snapshots.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [key, text] : before) {
        // The file trims every value; texts that may span lines keep their
        // line breaks (as LF), also at the ends.
        const bool multiLine =
            key.rfind("ErrStr.", 0) == 0 || key.rfind("MsgStr.", 0) == 0 || key.ends_with(".Hint");
        EXPECT_EQ(after.at(key),
                  multiLine ? TrimKeepingLineBreaks(text) : std::string(TrimLanguageValue(text)))
            << key;
    }
}

TEST_F(LanguageFile, FixtureAppliesEachConvention)
{
    // "Stra\xDF" ends before its "e" because a hex escape would take that letter as another digit.
    // The lone byte DF is not valid UTF-8, which makes the reader fall back to Windows-1252.
    // MSG_NUMSELECT stands here twice: the first line decides and is refused for its %s, while the
    // second has the right conversion and still never shows.
    const auto result = Apply("[~NevraLanguage]\r\n"
                              "LanguageName=Deutsch\r\n"
                              "[commonstrings]\r\n"
                              "general.str_nametitle=Titel // Name title\r\n"
                              "General.STR_YES=\r\n"
                              "General.STR_NO=Nein#|#Doch\r\n"
                              "General.STR_NAME=a\\tb\r\n"
                              "General.STR_LOCN=Stra\xDF"
                              "e\r\n"
                              "General.OMITTED_NAMES=Von, DER, Zu\r\n"
                              "General.NOT_A_KEY=added?\r\n"
                              "KinStr.REL_GGU=CS_ERR\r\n"
                              "ErrStr.ERR_PAT_REGEXSURN_STR=Fehler#|#im Filter\r\n"
                              "MsgStr.STAT_MOSTKIDSPLUS=Meiste Kinder = %d\\t[%s]\r\n"
                              "MsgStr.MSG_NUMSELECT=[%s ausgew\xE4hlt]\r\n"
                              "MsgStr.MSG_NUMSELECT=[%d second of two equal keys]\r\n"
                              "RptStr.F_NRTV_BIRT=wurde geboren  // F\r\n"
                              "[MainGlobals]\r\n"
                              "PersonalFacts.BIRT.String=Geburt#|#x\r\n"
                              "NameTypes.BIRT.String=Geburts#|#name\r\n"
                              "Calendars.EXCT.Abbreviation=genau\r\n"
                              "Calendars.MonthLong[0]=Januar // first month\r\n"
                              "Calendars.DayLong[0]=Sonntag\r\n"
                              "Relations.BIOL.Child2ParentAbbreviation=leiblich\r\n"
                              "FilterChoices.Choice3.Hint=Klingt#|#wie\r\n"
                              "CustomReport.PersName[0]=Name#|#voll\r\n"
                              "Digit[3]=drei\r\n");
    ASSERT_TRUE(result.Ok) << result.Message;

    struct Case
    {
        std::string actual;
        std::string expected;
    };
    // One MonthLong list serves Gregorian and Julian dates, so month 1 is checked in both;
    // February is not in the file and stays English. Day number 2451539 is a Sunday and takes
    // DayLong[0].
    const Case cases[] = {
        {GetGeneralStr("STR_NAMETITLE"), "Titel"},  // comment cut, names ignore case
        {GetGeneralStr("STR_YES"), ""},             // present and empty: applied
        {GetGeneralStr("STR_NO"), "Nein#|#Doch"},   // no line breaks in General
        {GetGeneralStr("STR_NAME"), "a\\tb"},       // no tabs outside MsgStr
        {GetGeneralStr("STR_LOCN"), "Stra\u00DFe"}, // not UTF-8: read as Windows-1252
        {GetGeneralStr("OMITTED_NAMES"), "von, der, zu"},
        {GetGeneralStr("NOT_A_KEY"), "CS_ERR"},      // nothing added
        {GetKinStr("REL_GGU"), "Great Grand-uncle"}, // the marker counts as missing
        {GetErrStr("ERR_PAT_REGEXSURN_STR"), "Fehler\nim Filter"},
        {GetMsgStr("STAT_MOSTKIDSPLUS"), "Meiste Kinder = %d\t[%s]"},
        {GetMsgStr("MSG_NUMSELECT"), "[%d selected]"}, // %s for %d: English kept
        {GetRptStr("F_NRTV_BIRT"), "wurde geboren"},
        {PersonalFacts().FindByTag("BIRT")->String, "Geburt#|#x"},
        {NameTypes().FindByTag("BIRT")->String, "Geburts\nname"},
        {GetMonthName(2000, 1, codes::CalendarGregorian), "Januar"},
        {GetMonthName(1000, 1, codes::CalendarJulian), "Januar"},
        {GetMonthName(2000, 2, codes::CalendarGregorian), "February"},
        {GetWeekdayName(2451539), "Sonntag"},
        {FilterChoices()[3].Hint, "Klingt\nwie"},
        {CustomReportColumnNames(CustomReportColumnList::PersonName)[0], "Name#|#voll"},
        {NumberWords()[3], "drei"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    }
    // The tables own their translated texts: letting go of what applying
    // kept leaves every text readable.
    EXPECT_TRUE(ProcessLanguageFile({}, LanguageFileMode::Release).Ok);
    EXPECT_EQ(NameTypes().FindByTag("BIRT")->String, "Geburts\nname");
    // The file gave EXCT the abbreviation "genau", yet the exact modifier stays without one, just
    // as the template offers no such key.
    EXPECT_EQ(DateModifiers().Abbreviation(codes::ModifierExact), "");
    // Hebrew months have names of their own, which MonthLong[0] must not touch.
    EXPECT_NE(GetMonthName(5760, 1, codes::CalendarHebrew), "Januar");
    EXPECT_EQ(Relations().Find(0)->Child2ParentAbbreviation, "leiblich");
    // The int 3 fits because the line with %s was refused and the English %d kept.
    EXPECT_EQ(FormatStr(TextTable::Msg, "MSG_NUMSELECT", 3), "[3 selected]");
}

TEST_F(LanguageFile, HeaderOnlyFileChangesNothing)
{
    const auto before = AllTexts();
    ASSERT_TRUE(Apply("[~NevraLanguage]\r\nLanguageName=Nothing\r\n").Ok);
    // A file that does not exist is no failure when applying: the result is Ok and the texts stay.
    ASSERT_TRUE(ProcessLanguageFile(dir_ / "absent.lng", LanguageFileMode::Apply).Ok);
    EXPECT_EQ(AllTexts(), before);
}

TEST_F(LanguageFile, ShowMissingTranslationsAppliesTheMarkers)
{
    SetShowMissingTranslations(true);
    ASSERT_TRUE(Apply("[CommonStrings]\r\nMsgStr.MSG_NUMSELECT=[%d gew\xC3\xA4hlt]\r\n").Ok);
    EXPECT_EQ(GetMsgStr("MSG_NUMSELECT"), "[%d gew\u00E4hlt]");
    // Missing keys show CS_ERR for [CommonStrings] and MG_ERR for [MainGlobals], even where the
    // whole section is absent, as the latter is here.
    EXPECT_EQ(GetGeneralStr("STR_YES"), "CS_ERR");
    // This list is put into lower case when applied, and that reaches the marker too.
    EXPECT_EQ(GetGeneralStr("OMITTED_NAMES"), "cs_err");
    EXPECT_EQ(GetErrStr("ERR_PAT_REGEXSURN_STR"), "CS_ERR");
    EXPECT_EQ(PersonalFacts().FindByTag("BIRT")->String, "MG_ERR");
    EXPECT_EQ(GetMonthName(1000, 1, codes::CalendarJulian), "MG_ERR");
    EXPECT_EQ(NumberWords()[0], "MG_ERR");
}

TEST_F(LanguageFile, HostileFilesAreSurvivedAndReported)
{
    const auto before = AllTexts();

    // Binary garbage, an oversized file and a folder are skipped with a message.
    std::string garbage = "[CommonStrings]\nGeneral.STR_YES=Ja\n";
    // The length is given because the literal starts with a zero byte, which would otherwise end
    // it at once and add nothing. The valid line before it must not be applied either.
    garbage += std::string("\x00\xFF\x01", 3);
    const fs::path big = dir_ / "big.lng";
    std::ofstream(big).put('x');
    fs::resize_file(big, 50u << 20);
    for (const fs::path& path : {Write("garbage.lng", garbage), big, dir_}) {
        const auto result = ProcessLanguageFile(path, LanguageFileMode::Apply);
        EXPECT_FALSE(result.Ok) << path;
        EXPECT_NE(result.Message.find(path.string()), std::string::npos) << result.Message;
    }
    EXPECT_EQ(AllTexts(), before);

    // Conversions that differ from the English text's are not taken; a value
    // too long to be a translation counts as missing.
    const std::string huge(MaxLanguageValueLength + 1, 'x');
    // The swapped %s and %d of STAT_MOSTKIDSPLUS show that the order of conversions counts, not
    // just which ones occur. The English "zero" has none, so a value with %s is refused there as
    // well.
    ASSERT_TRUE(Apply("[CommonStrings]\n"
                      "MsgStr.MSG_NUMSELECT=%n%n%s%s%s%s\n"
                      "MsgStr.STAT_MOSTKIDSPLUS=%s\\t[%d]\n"
                      "General.STR_YES=" +
                      huge +
                      "\n"
                      "[MainGlobals]\nDigit[0]=%s\n")
                    .Ok);
    EXPECT_EQ(GetMsgStr("MSG_NUMSELECT"), "[%d selected]");
    EXPECT_EQ(GetMsgStr("STAT_MOSTKIDSPLUS"), *FindEnglishStr(TextTable::Msg, "STAT_MOSTKIDSPLUS"));
    EXPECT_EQ(GetGeneralStr("STR_YES"), "Yes");
    EXPECT_EQ(NumberWords()[0], "zero");

    // Writing where no file can be written is reported too.
    const auto failed = ProcessLanguageFile(dir_ / "missing" / "t.lng", LanguageFileMode::Write);
    // The parent folder is not there, and writing does not create it.
    EXPECT_FALSE(failed.Ok);
    EXPECT_FALSE(failed.Message.empty());

    EXPECT_TRUE(ProcessLanguageFile({}, LanguageFileMode::Release).Ok);
}

// A language file's texts hold no character the database file cannot.
TEST_F(LanguageFile, ControlCharactersAreReplaced)
{
    IniFile file;
    // EF BF BF is U+FFFF, a code point that is no character; it is replaced like the control
    // character 07. EF BF BD in the expected texts is U+FFFD, the replacement character.
    file.LoadFromText("[Strings]\nbell=ring\x07ring\nnul=a\xEF\xBF\xBFz\n");
    EXPECT_EQ(ReadLanguageValue(file, "Strings", "bell", "?"), "ring\xEF\xBF\xBDring");
    EXPECT_EQ(ReadLanguageValue(file, "Strings", "nul", "?"), "a\xEF\xBF\xBDz");
}

} // namespace
} // namespace kestrin
