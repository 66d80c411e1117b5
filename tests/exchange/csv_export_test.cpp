/*
 * Exports one deliberately awkward store to CSV and checks the result at several levels. Single
 * values are compared directly, whole files are compared byte for byte with stored golden sets,
 * and those sets are then read back by Python and by LibreOffice Calc to show that other programs
 * understand them. Further tests cover the renumbering that an export does in the store and what
 * remains on disk when a file cannot be written. The read-back tests use the golden sets and not a
 * fresh export, so they depend on the golden comparison to tie them to the current code.
 */
#include "exchange/csv_export.h"

#include "model/code_tables.h"
#include "support/file_size_limit.h"
#include "support/format_checks.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "text/win1252.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The environment variable wins over the path compiled in, so the tests can run against a source
// tree that has been moved.
fs::path GoldenFolder(std::string_view set)
{
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return fs::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) /
           "tests/exchange/data" / set;
}

// Every column, value form and awkward text the files can hold.
void BuildFixture(RecordStore& store)
{
    StoreBuilder b(store);
    // The order of creation matters: the read-back test picks cells by row, expecting this person
    // in row 1 of the people file, the nameless one in row 3 and "=Jones" in row 2 of the names.
    const RecordId ann = b.Man("Ann \"Nan\"", "Smith, Jr");
    const RecordId bea = b.Woman("Béa", "=Jones");
    const RecordId cy = b.Nameless(0);
    const RecordId dee = b.Person("Dee", "O'Hara", 3);
    store.People.Find(ann)->UserID = "say \"hi\", ok";
    store.People.Find(ann)->IsPrivate = true;
    store.People.Find(bea)->UserID = "=SUM(A1:A2)";
    // Mixed line breaks inside one value. Both read back from the file as a carriage return and
    // line feed.
    store.People.Find(cy)->UserID = "line1\r\nline2\nline3";
    store.People.Find(dee)->UserID = "+1;2:3\t4";

    const RecordId fam = b.Family(ann, bea);
    // The orders 7 and 3 leave gaps on purpose, so that renumbering them to 1 and 2 can be seen.
    b.Child(fam, dee, BirthRelation, AdoptedRelation, 7);
    b.Child(fam, cy, UnknownRelation, BirthRelation, 3);

    GenName& name = b.Name(dee, "Dorothy", "@Hara");
    name.Type = 2;
    name.DisplayAs = 3;
    name.Title = "Dr";
    name.Suffix = "-PhD";
    name.Familiar = "it's";
    name.Surety = 1;
    name.Date = MakeDate(Part(1850, 2, 3, 0, codes::CalendarJulian));

    // The omega has no place in Windows-1252, which forces this file to UTF-8. The "é" of the
    // second person does have one, so names alone do not force it.
    const RecordId note = b.Note("A <b>note</b> with \"quotes\"\r\nand a break, in Ωmega");
    const RecordId repo = b.Repository("Archive");
    GenHolder& holder = *store.Repositories.Find(repo);
    holder.Abbreviation = "ARC";
    holder.AddressLine1 = "1 High St";
    holder.AddressLine3 = "Town";
    holder.Phone = "123|456";
    holder.Email = "a@b.example";
    const RecordId source = b.Source("Parish register", repo);
    GenSource& src = *store.Sources.Find(source);
    src.SourceLocation = "Shelf 3";
    src.SourceAuthor = "Clerk";
    src.Detail = "-5 pages";
    src.Date = MakeDate(Part(1900), Part(1910), GenDate::Range);
    store.SetNoteId(*store.People.Find(ann), note);
    store.SetSourceId(*store.People.Find(bea), source);

    b.Fact(ann, 5, DayDate(1820, 4, 1), "London, England");
    GenFact& medal = b.Fact(ann, codes::PersonalUserDefined, {}, "Paris");
    medal.Detail = "first place";
    medal.Detail = medal.BuildUserTypeDetail("Gold Medal winner");
    GenFact& unnamed = b.Fact(bea, codes::PersonalUserDefined);
    // A user-defined fact whose Detail is set directly, without a type name built into it.
    unnamed.Detail = "no type";
    GenFact& job = b.Fact(bea, 29);
    job.Detail = "-foreman";
    job.Surety = 3;
    b.FamilyFact(fam, 6, MakeDate(Part(1845, 6, 0, codes::ModifierAbout)), "St Mary's");
    GenFact& feud = b.FamilyFact(fam, codes::FamilyUserDefined);
    feud.Detail = feud.BuildUserTypeDetail("Family Feud");

    // These rows put the report tag after a type, alone, behind a bare bar and in the middle of a
    // list, and the last one has no tag at all.
    b.Attachment(ann, "/pics/ann.jpg").Fileinfo = "image/jpeg|#TAGGED4REPORT#";
    b.Attachment(ann, "/pics/tag.png").Fileinfo = "#TAGGED4REPORT#";
    b.Attachment(bea, "/pics/b.png").Fileinfo = "|#TAGGED4REPORT#";
    b.Attachment(bea, "/pics/c.png").Fileinfo = "a||#TAGGED4REPORT#||b|";
    b.Attachment(fam, "/docs/wedding.pdf", true).Fileinfo = "application/pdf";
}

// Differs from the defaults in separator, delimiter and formula protection, so the second golden
// set shows cells such as "=Jones" unchanged.
CsvExportOptions TabOptions(const fs::path& folder)
{
    CsvExportOptions options;
    options.Separator = '\t';
    options.Delimiter = '\'';
    options.ProtectFormulas = false;
    options.Folder = folder;
    options.BaseName = "x";
    return options;
}

CsvExportOptions DefaultOptions(const fs::path& folder)
{
    CsvExportOptions options;
    options.Folder = folder;
    options.BaseName = "x";
    return options;
}

// Compares the written files with the golden set; KESTRIN_UPDATE_GOLDEN=1
// rewrites the set instead.
void ExpectGoldenSet(const fs::path& written, std::string_view set)
{
    const fs::path golden = GoldenFolder(set);
    // The loop follows the exporter's own list of suffixes, so a file kind added there is compared
    // as well and needs a golden file.
    for (const std::string_view suffix : CsvFileSuffixes) {
        const std::string name = "x" + std::string(suffix);
        const std::string actual = ReadBytes(written / name);
        // In this mode nothing is compared and the test passes with whatever was written, so the
        // new golden files have to be read through before they are kept.
        if (std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr) {
            fs::create_directories(golden);
            WriteBytes(golden / name, actual);
            continue;
        }
        EXPECT_EQ(actual, ReadBytes(golden / name)) << name;
    }
}

// SetUp builds a new store for each test. That matters because an export changes the store it
// writes, by renumbering records.
class CsvExportTest : public testing::Test
{
  protected:
    void SetUp() override { BuildFixture(store); }

    RecordStore store;
    TempFolder folder;
    NullProgress progress;
};

TEST_F(CsvExportTest, WritesTheGoldenFilesForBothOptionSets)
{
    const fs::path comma = folder.Path() / "comma";
    const fs::path tab = folder.Path() / "tab";
    // The folders must exist beforehand; the export fails on a missing one, as a test below shows.
    fs::create_directories(comma);
    fs::create_directories(tab);
    ASSERT_TRUE(WriteCsvFiles(store, DefaultOptions(comma), progress).Ok);
    ASSERT_TRUE(WriteCsvFiles(store, TabOptions(tab), progress).Ok);
    ExpectGoldenSet(comma, "csv_default");
    ExpectGoldenSet(tab, "csv_tab");
}

TEST_F(CsvExportTest, EncodingIsChosenPerFile)
{
    ASSERT_TRUE(WriteCsvFiles(store, DefaultOptions(folder.Path()), progress).Ok);
    // The note holds a character outside Windows-1252; the people file only
    // characters inside it ("é" as the single byte E9).
    const std::string notes = ReadBytes(folder.Path() / "x_note.csv");
    // The three bytes are the UTF-8 byte order mark, and CE A9 is the omega in UTF-8.
    EXPECT_EQ(notes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(notes.find("\xCE\xA9mega"), std::string::npos);
    const std::string names = ReadBytes(folder.Path() / "x_name.csv");
    EXPECT_NE(names.substr(0, 3), "\xEF\xBB\xBF");
    // The literal is split after the escape because "a" is a hex digit and would be read as part
    // of it.
    EXPECT_NE(names.find("B\xE9"
                         "a"),
              std::string::npos);
}

TEST(CsvExportValues, TextsAndBareValues)
{
    CsvExportOptions options;
    // Protection puts an apostrophe before a leading formula sign, so =1+2 becomes '=1+2 inside
    // the quotes. If the delimiter is itself an apostrophe, the added one is doubled too: opening
    // mark, two apostrophes, @x, closing mark. An equals sign further inside needs no protection.
    // Each kind of line break becomes a single line feed at this stage, although the finished
    // files hold a carriage return and line feed.
    struct Case
    {
        std::string_view text;
        char delimiter;
        bool protect;
        std::string_view expected;
    } cases[] = {
        {"", '"', true, "\"\""},
        {"a\"b", '"', true, "\"a\"\"b\""},
        {"it's \"x\"", '\'', true, "'it''s \"x\"'"},
        {"a\r\nb\rc\nd", '"', true, "\"a\nb\nc\nd\""},
        {"=1+2", '"', true, "\"'=1+2\""},
        {"@x", '\'', true, "'''@x'"},
        {"-3", '"', false, "\"-3\""},
        {"a=b", '"', true, "\"a=b\""},
    };
    for (const Case& c : cases) {
        options.Delimiter = c.delimiter;
        options.ProtectFormulas = c.protect;
        EXPECT_EQ(CsvText(c.text, options), c.expected) << c.text;
    }
    // Back to the defaults, with comma and double quote. A bare value is quoted when it contains
    // one of these, as "wa,hr" does, but a leading "=" is left alone even though protection is on.
    options = {};
    EXPECT_EQ(CsvBare("true", options), "true");
    EXPECT_EQ(CsvBare("wa,hr", options), "\"wa,hr\"");
    EXPECT_EQ(CsvBare("x\"y", options), "\"x\"\"y\"");
    EXPECT_EQ(CsvBare("=", options), "=");
}

TEST(CsvExportValues, FileInfoLosesTheReportTag)
{
    // The tag goes together with one bar in front of it, if there is one. In
    // "a|||#TAGGED4REPORT#b" that removes the third bar and leaves "a||b". Text without the tag
    // keeps even its last bar.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"image/jpeg|#TAGGED4REPORT#", "image/jpeg"},
        {"#TAGGED4REPORT#", ""},
        {"|#TAGGED4REPORT#", ""},
        {"a|||#TAGGED4REPORT#b", "a||b"},
        {"a|b|", "a|b|"},
    };
    for (const auto& [info, expected] : cases)
        EXPECT_EQ(CsvFileInfo(info), expected) << info;
}

TEST_F(CsvExportTest, RenumbersOwnedRecordsAndChildOrdersEvenWithNoSectionChosen)
{
    // Moves the IDs away from 1, 2, 3 so that the check below cannot pass without renumbering. The
    // map keys stay as they are.
    for (auto& [key, fact] : store.PersonalFacts)
        fact.ID += 100;
    CsvExportOptions options = DefaultOptions(folder.Path());
    options.Sections.fill(false);
    ASSERT_TRUE(WriteCsvFiles(store, options, progress).Ok);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    // The IDs must run from 1 without gaps in the order in which the store iterates, although no
    // file was written.
    RecordId expected = 1;
    for (const auto& [key, fact] : store.PersonalFacts)
        EXPECT_EQ(fact.ID, expected++);

    options.Choose(CsvSection::Children, true);
    ASSERT_TRUE(WriteCsvFiles(store, options, progress).Ok);
    std::vector<int32_t> orders;
    for (const auto& [key, link] : store.ChildLinks)
        orders.push_back(link.Ordinal);
    // Sorted because the test asks just for the numbers 1 and 2, not for which child has which.
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<int32_t>{1, 2}));
}

TEST_F(CsvExportTest, MissingFolderNamesTheFirstFile)
{
    CsvExportOptions options = DefaultOptions(folder.Path() / "missing");
    const CsvExportResult result = WriteCsvFiles(store, options, progress);
    EXPECT_FALSE(result.Ok);
    // The people file comes first, so it is the one named when the folder itself is the trouble.
    EXPECT_EQ(result.FailedFile.filename(), "x_person.csv");
    EXPECT_FALSE(result.Error.empty());
}

TEST_F(CsvExportTest, ReadOnlyTargetKeepsItsContentAndStopsTheRun)
{
    const fs::path names = folder.Path() / "x_name.csv";
    WriteBytes(names, "old");
    // The folder stays writable, so putting a new file in place by renaming would still work. The
    // export must respect the mode of the target itself.
    chmod(names.c_str(), 0444);
    const CsvExportResult result = WriteCsvFiles(store, DefaultOptions(folder.Path()), progress);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.FailedFile, names);
    EXPECT_EQ(ReadBytes(names), "old");
    // The files are written in a fixed order: the child file came before the failure and stays,
    // while the personal facts would have come after it and must not appear.
    EXPECT_TRUE(fs::exists(folder.Path() / "x_child.csv"));
    EXPECT_FALSE(fs::exists(folder.Path() / "x_Pfact.csv"));
}

TEST_F(CsvExportTest, WriteFailingHalfWayKeepsTheOlderFile)
{
    // Enough records that the people file outgrows the limit.
    StoreBuilder b(store);
    // With 3000 extra rows the file would fit into 16384 bytes only if a row took about five
    // bytes, so the limit is hit part of the way through.
    for (int i = 0; i < 3000; ++i)
        b.Nameless(1);
    const fs::path people = folder.Path() / "x_person.csv";
    WriteBytes(people, "older");
    // Declared outside the block so that it outlives the limit object, which is gone before the
    // checks start.
    CsvExportResult result;
    {
        FileSizeLimit limit(16 * 1024);
        result = WriteCsvFiles(store, DefaultOptions(folder.Path()), progress);
    }
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.FailedFile, people);
    EXPECT_EQ(ReadBytes(people), "older");
    EXPECT_FALSE(fs::exists(folder.Path() / "x_family.csv"));
}

// Python's csv module reads every golden file back: each row has the
// header's number of fields, and the awkward cells read as they were meant.
TEST(CsvExportReadBack, PythonReadsTheGoldenFiles)
{
    // The script picks the encoding by the byte order mark, as the exporter does. The empty
    // newline setting keeps Python from changing line breaks inside cells, which the expected
    // output shows. Rows of the wrong length end it with exit code 1.
    const char* script = R"(
import csv, glob, io, os, sys
folder, delim, quote = sys.argv[1], sys.argv[2], sys.argv[3]
cells = {}
for path in sorted(glob.glob(os.path.join(folder, '*.csv'))):
    raw = open(path, 'rb').read()
    text = raw[3:].decode('utf-8') if raw.startswith(b'\xef\xbb\xbf') else raw.decode('cp1252')
    rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=delim, quotechar=quote))
    for row in rows[1:]:
        if len(row) != len(rows[0]):
            print('bad row', path, row); sys.exit(1)
    cells[os.path.basename(path)] = rows
print(repr(cells['x_person.csv'][1][1]))
print(repr(cells['x_person.csv'][3][1]))
print(repr(cells['x_note.csv'][1][1]))
print(repr(cells['x_name.csv'][2][6]))
)";
    TempFolder scratch;
    const fs::path scriptPath = scratch.Path() / "read.py";
    WriteWholeFile(scriptPath, script);
    const ProgramResult comma = RunProgram(
        {"python3", scriptPath.string(), GoldenFolder("csv_default").string(), ",", "\""});
    EXPECT_EQ(comma.ExitCode, 0) << comma.Out << comma.Err;
    // Python's repr chooses the outer quotes: the last cell starts with the protecting apostrophe
    // and so appears in double quotes. In the tab set that cell has no apostrophe and appears in
    // single quotes.
    EXPECT_EQ(comma.Out, "'say \"hi\", ok'\n"
                         "'line1\\r\\nline2\\r\\nline3'\n"
                         "'A <b>note</b> with \"quotes\"\\r\\nand a break, in Ωmega'\n"
                         "\"'=Jones\"\n");
    const ProgramResult tab =
        RunProgram({"python3", scriptPath.string(), GoldenFolder("csv_tab").string(), "\t", "'"});
    EXPECT_EQ(tab.ExitCode, 0) << tab.Out << tab.Err;
    EXPECT_EQ(tab.Out, "'say \"hi\", ok'\n"
                       "'line1\\r\\nline2\\r\\nline3'\n"
                       "'A <b>note</b> with \"quotes\"\\r\\nand a break, in Ωmega'\n"
                       "'=Jones'\n");
}

// LibreOffice Calc reads the default golden set with formulas evaluated and
// quoted fields taken as values, the way a user opening the file gets them:
// every row keeps the header's fields, every delimited text reads as written
// (dates aside, which Calc turns into its own dates), and the protected
// cells stay texts rather than formulas.
TEST(CsvExportReadBack, CalcReadsTheGoldenFilesAndEvaluatesNoFormula)
{
    // "command" is built into the shell, so the lookup has to go through sh.
    if (RunProgram({"sh", "-c", "command -v soffice"}).ExitCode != 0)
        GTEST_SKIP() << "soffice is not installed";
    TempFolder scratch;
    const fs::path in = scratch.Path() / "in";
    const fs::path out = scratch.Path() / "out";
    fs::create_directories(in);
    // The private profile keeps the user's settings and a running office program out of the test.
    // The input files are appended after the options, so one start converts them all.
    std::vector<std::string> command{
        "soffice",
        "--headless",
        "--norestore",
        "-env:UserInstallation=file://" + (scratch.Path() / "profile").string(),
        "--infilter=Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false,false,false,false,-1,"
        "true",
        "--convert-to",
        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false",
        "--outdir",
        out.string()};
    for (const std::string_view suffix : CsvFileSuffixes) {
        const std::string name = "x" + std::string(suffix);
        // Golden files differ in encoding. The mark is cut off or the Windows-1252 bytes are
        // converted, so that the one import setting suits them all.
        const std::string bytes = ReadBytes(GoldenFolder("csv_default") / name);
        // Calc is told UTF-8 for all of them.
        WriteBytes(in / name,
                   bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : Win1252ToUtf8(bytes));
        command.push_back((in / name).string());
    }
    const ProgramResult converted = RunProgram(command);
    ASSERT_EQ(converted.ExitCode, 0) << converted.Out << converted.Err;

    // Whole numbers, flags, single-letter codes and dates are passed over, since Calc may show
    // these in its own form. The line breaks are brought to one form before comparing. The script
    // ends normally even when it finds differences, so the printed list decides the test and not
    // the exit code.
    const char* script = R"(
import csv, io, os, sys
inp, out = sys.argv[1], sys.argv[2]
bad = []
for name in sorted(os.listdir(inp)):
    raw = open(os.path.join(inp, name), encoding='utf-8', newline='').read()
    mine = list(csv.reader(io.StringIO(raw, newline='')))
    calc = list(csv.reader(open(os.path.join(out, name), encoding='utf-8', newline='')))
    if len(calc) != len(mine):
        bad.append((name, 'rows', len(mine), len(calc)))
        continue
    header = mine[0]
    for r, (a, b) in enumerate(zip(mine, calc)):
        if len(a) != len(header) or len(b) != len(header):
            bad.append((name, r, 'fields'))
            continue
        if r == 0:
            continue
        for c, (x, y) in enumerate(zip(a, b)):
            if header[c] == 'Date' or x == '' or x.isdigit() or x in ('true', 'false', '?', 'M', 'F', 'X'):
                continue
            if x.replace('\r\n', '\n') != y.replace('\r\n', '\n'):
                bad.append((name, r, header[c], x, y))
print(bad)
)";
    const fs::path scriptPath = scratch.Path() / "compare.py";
    WriteWholeFile(scriptPath, script);
    const ProgramResult compared =
        RunProgram({"python3", scriptPath.string(), in.string(), out.string()});
    EXPECT_EQ(compared.ExitCode, 0) << compared.Err;
    EXPECT_EQ(compared.Out, "[]\n");
}

} // namespace
} // namespace kestrin
