/*
 * Checks how IniFile parses text, keeps sections and keys in order, converts values and writes
 * itself back. The plain tests stay in memory, going through LoadFromText or WriteString and then
 * the read calls or ToText. The fixture tests work in a temporary folder and compare raw bytes
 * around UpdateFile, so encoding and line ends count too. The last test also changes an
 * environment variable of the whole process and has to put it back.
 */
#include "model/ini_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

class IniFileDisk : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters in place, so it needs a
        // writable buffer, and dir_ can only be taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "kestrin-ini-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void WriteBytes(const fs::path& path, std::string_view bytes)
    {
        // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end
        // of the statement, so the bytes are written out before a test opens the file.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    static std::string ReadBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST(IniFile, ReadsLinesByTheOldRules)
{
    IniFile ini;
    // Mixes CR LF, LF and a lone CR (after Key2) as line ends. A line splits at its first equals
    // sign, so Key2 keeps "a=b" within its value, and "[open=bracket" is a key because its bracket
    // never closes.
    ini.LoadFromText("Orphan=before any section\r\n"
                     "  [ Main ]  \r\n"
                     "  Key1  =  spaced value  \r\n"
                     "; Commented=out\n"
                     "NoEquals\n"
                     "\n"
                     "Key2=a=b // not a comment here\rKey3=\n"
                     "key1=second of two equal keys\n"
                     "[open=bracket\n"
                     "[Other]\n"
                     "X=1\n"
                     "[main]\n"
                     "Key4=merged\n");

    struct Case
    {
        const char* section;
        const char* key;
        const char* value; // nullptr: absent
    };
    const Case cases[] = {
        {"Main", "Key1", "spaced value"},
        {"MAIN", "KEY1", "spaced value"}, // names ignore case; the first of equal keys counts
        {"Main", "Key2", "a=b // not a comment here"},
        {"Main", "Key3", ""},
        {"Main", "[open", "bracket"},
        {"Main", "Key4", "merged"},
        {"Other", "x", "1"},
        {"Main", "Commented", nullptr},
        {"Main", "NoEquals", nullptr},
        {"", "Orphan", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // Key3 is why both calls are checked: it exists with an empty value, so ReadString must
        // give "" and not the default.
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.value != nullptr);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<none>"), c.value ? c.value : "<none>");
    }
    // The later [main] adds its key to Main instead of being listed again, and the first spelling
    // of each name is the one reported.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "Other"}));
    EXPECT_EQ(ini.ReadSection("main"),
              (std::vector<std::string>{"Key1", "Key2", "Key3", "[open", "Key4"}));
}

TEST(IniFile, WritesSectionsAndKeysInFirstWrittenOrderWithCrLf)
{
    IniFile ini;
    ini.WriteString("B", "Second", "2");
    ini.WriteString("A", "Only", "x, \"quoted\"; kept");
    // Lower-case "b" finds the section B, so First lands there, after Second, although A was
    // written in between.
    ini.WriteString("b", "First", "1");
    ini.WriteString("B", "SECOND", "two"); // replaced in place
    ini.WriteInteger("A", "Int", -5);
    ini.WriteBool("A", "Flag", true);
    EXPECT_EQ(ini.ToText(), "[B]\r\nSecond=two\r\nFirst=1\r\n\r\n"
                            "[A]\r\nOnly=x, \"quoted\"; kept\r\nInt=-5\r\nFlag=1\r\n\r\n");

    ini.DeleteKey("b", "second");
    // Takes the header and its closing empty line away along with the keys.
    ini.EraseSection("a");
    EXPECT_EQ(ini.ToText(), "[B]\r\nFirst=1\r\n\r\n");
}

TEST(IniFile, ReadsWholeNumbersOrTheDefault)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // Both $ and 0x mark hexadecimal: $1F is 1 * 16 + 15 = 31. Hexadecimal may fill all 32 bits,
    // so $FFFFFFFF gives -1, while decimal 2147483648, one past the largest int, falls back to the
    // default 99.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"$1F", 31},
        {"0x1f", 31},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"2147483648", 99},
        {"12abc", 99},
        {"--5", 99},
        {"$-1", 99},
        {"", 99},
        {"abc", 99},
        {"99999999999999999999", 99},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.expected) << c.text;
    }
    IniFile ini;
    ini.WriteString("S", "Zero", "0");
    ini.WriteString("S", "Two", "2");
    // Each default is the opposite of the stored value, so a read that fell back to it would fail
    // here. Any nonzero number tested, here 2, counts as true.
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_TRUE(ini.ReadBool("S", "Missing", true));
}

TEST(IniFile, RefusesNamesThatWouldNotReadBackAsTheSameKey)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    // Written out, "a=b" would split at its own equals sign and come back as the key "a". A
    // semicolon or opening bracket matters only as the first character after blanks, so "a;b" and
    // "a[b]" pass.
    const Case cases[] = {
        {"My scheme", true}, {"a[b]", true},  {"a;b", true}, {"a=b", false}, {"[scheme", false},
        {";scheme", false},  {"  ;x", false}, {"", false},   {"   ", false}, {"two\nlines", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniFile::IsValidKeyName(c.name), c.valid) << c.name;
        IniFile ini;
        EXPECT_EQ(ini.WriteString("S", c.name, "v"), c.valid) << c.name;
    }
    EXPECT_FALSE(IniFile::IsValidSectionName("a\r\nb"));

    // A value cannot smuggle a further key into the file.
    IniFile ini;
    ini.WriteString("S", "K", "v\r\n[Evil]\r\nInjected=1");
    IniFile reread;
    reread.LoadFromText(ini.ToText());
    EXPECT_FALSE(reread.SectionExists("Evil"));
    // Each CR and each LF has become one space, hence the double spaces, and the whole text stays
    // on the line of K.
    EXPECT_EQ(reread.ReadString("S", "K", ""), "v  [Evil]  Injected=1");
}

TEST_F(IniFileDisk, ReadsWindows1252WhenNotUtf8AndWritesUtf8)
{
    const fs::path path = dir_ / "Old.ini";
    // E7 followed by "a" is not valid UTF-8, which brings in the Windows-1252 reading. The literal
    // is split because "a" is a hex digit and would otherwise extend the escape.
    WriteBytes(path, "[Header]\r\nName=Fran\xE7"
                     "ais\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.Status(), IniFile::LoadStatus::Read);
    EXPECT_EQ(ini.ReadString("Header", "Name", ""), "Fran\u00E7ais");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadBytes(path), "[Header]\r\nName=Fran\xC3\xA7"
                               "ais\r\n\r\n");

    // The byte order mark must be dropped before parsing, or the first line would not begin with a
    // bracket and section S would be lost.
    WriteBytes(path, "\xEF\xBB\xBF[S]\nK=\xE2\x82\xAC\n");
    EXPECT_EQ(IniFile(path).ReadString("S", "K", ""), "\u20AC");
}

TEST_F(IniFileDisk, MissingTooLargeAndUnreadableFilesStartEmpty)
{
    IniFile missing(dir_ / "none.ini");
    EXPECT_EQ(missing.Status(), IniFile::LoadStatus::NoFile);
    EXPECT_TRUE(missing.ReadSections().empty());

    const fs::path big = dir_ / "big.ini";
    WriteBytes(big, "[S]\nK=" + std::string(200, 'x') + "\n");
    // The file has 207 bytes, over the limit of 100 given here; it is refused whole, not read in
    // part.
    IniFile tooLarge(big, 100);
    EXPECT_EQ(tooLarge.Status(), IniFile::LoadStatus::Failed);
    EXPECT_FALSE(tooLarge.ErrorText().empty());
    EXPECT_TRUE(tooLarge.ReadSections().empty());

    // A folder exists but can't be read as a file, so it counts as Failed, not NoFile.
    IniFile folder(dir_);
    EXPECT_EQ(folder.Status(), IniFile::LoadStatus::Failed);
}

TEST_F(IniFileDisk, FailedWriteKeepsTheOldFile)
{
    const fs::path path = dir_ / "Kestrin.ini";
    WriteBytes(path, "[Old]\r\nKey=1\r\n\r\n");
    {
        IniFile ini(path);
        ini.WriteString("Old", "Key", "2");
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadBytes(path), "[Old]\r\nKey=2\r\n\r\n");

    // The target turned into a folder: the rename fails and nothing is lost.
    const fs::path blocked = dir_ / "blocked";
    fs::create_directory(blocked);
    WriteBytes(blocked / "inside", "keep");
    IniFile overFolder(blocked);
    overFolder.WriteString("S", "K", "v");
    EXPECT_FALSE(overFolder.UpdateFile());
    EXPECT_FALSE(overFolder.ErrorText().empty());
    EXPECT_EQ(ReadBytes(blocked / "inside"), "keep");

    // UpdateFile doesn't create the parent folder; the count below would also show it if it did.
    IniFile noFolder(dir_ / "missing" / "x.ini");
    noFolder.WriteString("S", "K", "v");
    EXPECT_FALSE(noFolder.UpdateFile());

    // No temporary files are left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) {
        ++entries;
    }
    // Just Kestrin.ini and blocked; a temporary file left beside them would make three.
    EXPECT_EQ(entries, 2);
}

TEST_F(IniFileDisk, SettingsFileLivesInTheConfigurationFolder)
{
    const char* old = std::getenv("KESTRIN_HOME");
    // Copied because setenv may invalidate the text getenv points to. After that, old is only
    // tested for null.
    const std::string saved = old ? old : "";
    ::setenv("KESTRIN_HOME", dir_.c_str(), 1);

    IniFile settings = OpenSettingsFile();
    EXPECT_EQ(settings.Status(), IniFile::LoadStatus::NoFile);
    settings.WriteString("MainForm", "DispLanguage", "Deutsch");
    EXPECT_TRUE(UpdateSettingsFile(settings));
    // Opens the file afresh, so the value comes from disk and not from the object that wrote it.
    EXPECT_EQ(OpenSettingsFile().ReadString("mainform", "displanguage", "Default"), "Deutsch");
    EXPECT_EQ(settings.FileName().filename(), "Kestrin.ini");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(settings.FileName().string().rfind(dir_.string(), 0), 0u);

    // A variable that was unset must be removed again, since an empty one is not the same. The
    // checks above are EXPECTs, which don't leave the test on failure, so this still runs.
    if (old) {
        ::setenv("KESTRIN_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("KESTRIN_HOME");
    }
}

} // namespace
} // namespace kestrin
