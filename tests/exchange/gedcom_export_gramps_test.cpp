// Another program reads what we write: Gramps imports the exported file and
// writes its own XML, whose counts and values are compared with the store.
// Skipped when gramps is not installed.

#include "exchange/gedcom_export.h"

#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"

#include "gedcom_samples.h"
#include "model/clock.h"
#include "model/progress.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Walks PATH from left to right and answers the first executable candidate, or an empty path when
// there is none. An unset PATH falls back to two standard folders.
fs::path FindProgram(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const fs::path candidate = fs::path(dirs.substr(0, colon)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // After the last entry there is no colon, and the view must be emptied by hand: npos + 1
        // wraps to 0, so substr would return the same entry and the loop would not end.
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return {};
}

// Starts a program with an argument list (no shell), HOME in the work
// folder and its output in gramps.log there; answers the process id.
pid_t StartInWork(const std::vector<std::string>& args, const fs::path& work)
{
    const fs::path home = work / "home";
    fs::create_directories(home);
    const fs::path log = work / "gramps.log";
    // The pointers refer to the strings in args, which must stay unchanged until execv; the
    // closing null is how execv finds the end of the list.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the test process keeps its own environment. The XDG variables are
        // set too, because values inherited from the user would take precedence over the folders
        // derived from HOME.
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            // Both standard output and standard error go to the one log, which a failing batch run
            // prints.
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit skips the exit handlers and buffered output copied from
        // the test process; 127 is the shell's code for a command that could not be run, and
        // WaitForGramps passes it on.
        _exit(127);
    }
    return pid;
}

// Starts gramps converting in to out.
pid_t StartGramps(const fs::path& program, const fs::path& work, const fs::path& in,
                  const fs::path& out)
{
    // -y keeps Gramps from stopping at a confirmation question that nobody would answer.
    return StartInWork({program.string(), "-y", "-i", in.string(), "-e", out.string()}, work);
}

// Starts gramps_convert.py converting each pair (in, out) in one start of
// Gramps, with the interpreter the gramps program names on its first line.
pid_t StartGrampsBatch(const fs::path& program, const fs::path& work,
                       const std::vector<std::pair<fs::path, fs::path>>& pairs)
{
    std::ifstream script(program);
    std::string first;
    std::getline(script, first);
    // Without an interpreter line there is nothing to start; -1 stands for "not started" and
    // WaitForGramps hands it through as a failure.
    if (!first.starts_with("#!"))
        return -1;
    std::vector<std::string> args;
    // The line may hold more than a path: "#!/usr/bin/env python3" gives the two arguments
    // "/usr/bin/env" and "python3", and the script and file pairs follow them.
    std::istringstream words(first.substr(2));
    for (std::string word; words >> word;)
        args.push_back(word);
    if (args.empty())
        return -1;
    // The environment can point to another source folder than the one compiled in.
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    args.push_back((fs::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) / "tests" /
                    "exchange" / "gramps_convert.py")
                       .string());
    for (const auto& [in, out] : pairs) {
        args.push_back(in.string());
        args.push_back(out.string());
    }
    return StartInWork(args, work);
}

// Answers the exit code, or -1 when the process was not started or ended without exiting normally,
// for instance by a signal. Waiting also reaps the child.
int WaitForGramps(pid_t pid)
{
    if (pid < 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunGramps(const fs::path& program, const fs::path& work, const fs::path& in,
              const fs::path& out)
{
    return WaitForGramps(StartGramps(program, work, in, out));
}

// Unpacks the file in pieces of up to 64 KB. A file that cannot be opened gives an empty string,
// which the callers take as no output; a read error ends the loop and leaves the text read so far.
std::string ReadGzip(const fs::path& path)
{
    std::string text;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return text;
    char buffer[65536];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    gzclose(file);
    return text;
}

// Counts direct children with this name. A missing parent is a null node in pugixml and simply
// counts 0, so callers can chain child() without checking.
size_t CountChildren(const pugi::xml_node& node, const char* name)
{
    size_t count = 0;
    for (pugi::xml_node child = node.child(name); child; child = child.next_sibling(name))
        ++count;
    return count;
}

// Gives each test an empty store with a builder on it and a private work folder. Convert runs the
// whole chain: export to GEDCOM, conversion by Gramps, unpacking and parsing of the XML.
class GrampsPeerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gramps_ = FindProgram("gramps");
        if (gramps_.empty())
            GTEST_SKIP() << "gramps is not installed";
        // mkdtemp replaces the X characters in place, so it needs a writable string rather than a
        // temporary one.
        std::string pattern = (fs::temp_directory_path() / "kestrin-gramps-XXXXXX").string();
        work_ = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        // TearDown also runs after SetUp has skipped, when no folder was made and work_ is still
        // empty.
        if (!work_.empty())
            fs::remove_all(work_);
    }

    // Exports the store, has Gramps convert it and returns Gramps' database.
    pugi::xml_node Convert(bool& utf8)
    {
        const fs::path ged = work_ / "tree.ged";
        const fs::path out = work_ / "tree.gramps";
        GedcomExportResult result;
        GedcomExportLog log(work_ / "EXPORT_ERR.TXT");
        GedcomExportOptions options;
        options.Log = &log;
        EXPECT_TRUE(ExportGedcom(store, header, ged, options, &result)) << result.Error;
        utf8 = result.Utf8;
        EXPECT_EQ(RunGramps(gramps_, work_, ged, out), 0);
        const std::string xml = ReadGzip(out);
        EXPECT_FALSE(xml.empty()) << "no Gramps output";
        EXPECT_TRUE(doc_.load_buffer(xml.data(), xml.size()));
        // The node is a handle into doc_, so it stays usable after this call but not after another
        // Convert, which loads the document anew. The local xml may go, since load_buffer parses a
        // copy.
        return doc_.child("database");
    }

    // Every value of a tag inside one kind of Gramps record.
    std::set<std::string> Values(const pugi::xml_node& database, const char* xpath)
    {
        std::set<std::string> values;
        // An XPath result is either an element or an attribute. For "@val" the node is null and
        // the attribute's value is taken. The set drops duplicates, so callers compare distinct
        // values and count records separately.
        for (const pugi::xpath_node& node : database.select_nodes(xpath))
            values.insert(node.node() ? node.node().text().get() : node.attribute().value());
        return values;
    }

    fs::path gramps_;
    fs::path work_;
    pugi::xml_document doc_;
    RecordStore store;
    GenHeader header;
    // Bound to store, which must therefore be declared before it.
    StoreBuilder b{store};
};

GenDate Exact(int32_t year, int32_t month, int32_t day)
{
    GenDate date;
    date.StartDate.Year = year;
    date.StartDate.Month = month;
    date.StartDate.Day = day;
    // The sort value is derived from the date parts, so it is updated after they are set.
    date.UpdateSortValue();
    return date;
}

TEST_F(GrampsPeerTest, ReadsFixtureWithAccents)
{
    const RecordId zoe = b.Woman("Zo\u00eb Ren\u00e9e", "M\u00fcller");
    const RecordId bjorn = b.Man("Bj\u00f6rn", "\u00c5str\u00f6m");
    const RecordId family = b.Family(bjorn, zoe);
    b.Fact(zoe, 5, Exact(1850, 3, 4), "K\u00f6ln, Deutschland");
    b.Fact(bjorn, 17, Exact(1901, 12, 31), "G\u00f6teborg");
    b.FamilyFact(family, 6, Exact(1875, 6, 1), "Z\u00fcrich");
    store.SetNoteId(*store.People.Find(zoe), b.Note("Caf\u00e9 owner\nsecond line"));

    // Starts as the opposite of the expected answer, so the check below holds only if Convert
    // really stored a result. These accented letters all exist in Windows-1252, so the file need
    // not be UTF-8.
    bool utf8 = true;
    const pugi::xml_node db = Convert(utf8);
    EXPECT_FALSE(utf8);
    EXPECT_EQ(CountChildren(db.child("people"), "person"), 2u);
    EXPECT_EQ(CountChildren(db.child("families"), "family"), 1u);
    // Two personal facts and one family fact make three events.
    EXPECT_EQ(CountChildren(db.child("events"), "event"), 3u);
    EXPECT_EQ(CountChildren(db.child("notes"), "note"), 1u);
    EXPECT_EQ(Values(db, "people/person/name/first"),
              (std::set<std::string>{"Zo\u00eb Ren\u00e9e", "Bj\u00f6rn"}));
    EXPECT_EQ(Values(db, "people/person/name/surname"),
              (std::set<std::string>{"M\u00fcller", "\u00c5str\u00f6m"}));
    EXPECT_EQ(Values(db, "events/event/dateval/@val"),
              (std::set<std::string>{"1850-03-04", "1901-12-31", "1875-06-01"}));
    EXPECT_EQ(Values(db, "places/placeobj/pname/@value"),
              (std::set<std::string>{"K\u00f6ln, Deutschland", "G\u00f6teborg", "Z\u00fcrich"}));
    EXPECT_EQ(Values(db, "notes/note/text"),
              (std::set<std::string>{"Caf\u00e9 owner\nsecond line"}));
}

// Ten thousand people in families over generations, with a name outside
// Windows-1252 so that the file is UTF-8.
TEST_F(GrampsPeerTest, ReadsGeneratedTenThousandPeople)
{
    size_t events = 0;
    size_t notes = 0;
    std::vector<RecordId> children;
    // The first couple adds five people, man, woman and three children; later ones add four, since
    // their man is an earlier child. The queue is not empty after the first round, so "Adam" is
    // created once.
    for (int couple = 0; store.People.size() < 10000; ++couple) {
        const RecordId man = children.empty() ? b.Man("Adam", "Nowak") : children.back();
        if (!children.empty())
            children.pop_back();
        // The first letter of this name lies outside Windows-1252 and is what forces UTF-8; couple
        // 0 already has it.
        const RecordId woman = b.Woman(couple % 7 == 0 ? "\u0141ucja" : "Eva", "Kowalska");
        const RecordId family = b.Family(man, woman);
        // The remainders keep the dates valid: months 1 to 12 and days 1 to 28, which exist in
        // February too.
        b.FamilyFact(family, 6, Exact(1800 + couple % 150, 1 + couple % 12, 1 + couple % 28),
                     "Krak\u00f3w");
        ++events;
        // The size is tested here as well, so the total stops at exactly 10000: the last couple
        // starts at 9997, adds the woman and has room for two children.
        for (int k = 0; k < 3 && store.People.size() < 10000; ++k) {
            const RecordId child = b.Person("Child", "Nowak", static_cast<uint8_t>(1 + k % 2));
            b.Child(family, child);
            b.Fact(child, 5, Exact(1820 + couple % 150, 1 + k, 10 + k), "Gda\u0144sk");
            ++events;
            // Ids divisible by ten get a note, and the id in its text keeps the notes distinct.
            if (child % 10 == 0) {
                store.SetNoteId(*store.People.Find(child),
                                b.Note("Note for child " + std::to_string(child)));
                ++notes;
            }
            // Inserted at the front and taken from the back, so the oldest waiting child marries
            // first and the generations advance evenly.
            if (k == 0)
                children.insert(children.begin(), child);
        }
    }
    bool utf8 = false;
    const pugi::xml_node db = Convert(utf8);
    EXPECT_TRUE(utf8);
    EXPECT_EQ(CountChildren(db.child("people"), "person"), store.People.size());
    EXPECT_EQ(CountChildren(db.child("families"), "family"), store.Families.size());
    EXPECT_EQ(CountChildren(db.child("events"), "event"), events);
    EXPECT_EQ(CountChildren(db.child("notes"), "note"), notes);
    EXPECT_EQ(Values(db, "people/person/name/first"),
              (std::set<std::string>{"Adam", "\u0141ucja", "Eva", "Child"}));
    EXPECT_EQ(Values(db, "places/placeobj/pname/@value"),
              (std::set<std::string>{"Krak\u00f3w", "Gda\u0144sk"}));
}

// What Gramps found in a file: people, families and events by type.
struct GrampsCounts
{
    size_t People = 0;
    size_t Families = 0;
    std::map<std::string, size_t> Events;
};

// Output that is missing or does not parse gives zero counts instead of an error; the comparison
// and the final check on people have to notice that.
GrampsCounts CountGramps(const fs::path& gramps)
{
    GrampsCounts counts;
    const std::string xml = ReadGzip(gramps);
    pugi::xml_document doc;
    if (xml.empty() || !doc.load_buffer(xml.data(), xml.size()))
        return counts;
    const pugi::xml_node db = doc.child("database");
    counts.People = CountChildren(db.child("people"), "person");
    counts.Families = CountChildren(db.child("families"), "family");
    for (pugi::xml_node event = db.child("events").child("event"); event;
         event = event.next_sibling("event"))
        ++counts.Events[event.child("type").text().get()];
    return counts;
}

// Puts the counts into one text, such as "2 people, 1 families; Birth 2; Marriage 1;", so a failed
// comparison shows both sides whole. The map is sorted by type, which makes equal counts give
// equal texts.
std::string Describe(const GrampsCounts& c)
{
    std::string text =
        std::to_string(c.People) + " people, " + std::to_string(c.Families) + " families;";
    for (const auto& [type, n] : c.Events)
        text += " " + type + " " + std::to_string(n) + ";";
    return text;
}

// Gramps reads the sample itself and our export of it, and both must give the same counts. This
// needs no expected numbers per file; differences with a known cause are listed as exceptions.
TEST_F(GrampsPeerTest, ReadsOurExportOfEachSampleLikeTheOriginal)
{
    const std::vector<fs::path> files = SharedGedcomFiles();
    if (files.empty())
        GTEST_SKIP() << "no sample files";

    // Our export of each file.
    struct Job
    {
        fs::path Original;
        fs::path Exported;
        fs::path Work;
    };
    std::vector<Job> jobs;
    for (const fs::path& file : files) {
        // Folder and stem together, so royal92.ged in the folder gedcom becomes "gedcom-royal92".
        // The exceptions below are matched against this name.
        const std::string name =
            file.parent_path().filename().string() + "-" + file.stem().string();
        Job job{file, work_ / (name + ".kestrin.ged"), work_ / name};
        fs::create_directories(job.Work);
        RecordStore imported;
        NullProgress progress;
        GedcomImportLog importLog(job.Work / "IMPORT_ERR.TXT");
        GedcomImportOptions importOptions;
        importOptions.Log = &importLog;
        ASSERT_TRUE(ImportGedcomFile(file, imported, progress, importOptions).Ok()) << file;
        GedcomExportLog exportLog(job.Work / "EXPORT_ERR.TXT");
        GedcomExportOptions exportOptions;
        exportOptions.Log = &exportLog;
        ASSERT_TRUE(ExportGedcom(imported, imported.Header, job.Exported, exportOptions)) << file;
        jobs.push_back(std::move(job));
    }

    // Gramps reads both, in three processes side by side, each starting
    // Gramps once for its share of the files.
    constexpr size_t Processes = 3;
    std::vector<std::vector<std::pair<fs::path, fs::path>>> shares(Processes);
    size_t next = 0;
    for (const Job& job : jobs) {
        // next advances twice per job, dealing the files out in turn: job 0 goes to shares 0 and
        // 1, job 1 to 2 and 0, job 2 to 1 and 2.
        shares[next++ % Processes].emplace_back(job.Original, job.Work / "original.gramps");
        shares[next++ % Processes].emplace_back(job.Exported, job.Work / "exported.gramps");
    }
    std::vector<pid_t> started;
    for (size_t i = 0; i < Processes; ++i) {
        // A folder for each process keeps the homes and the gramps.log files of simultaneous runs
        // apart.
        const fs::path work = work_ / ("gramps-" + std::to_string(i));
        fs::create_directories(work);
        // Waiting starts after this loop; waiting inside it would run the processes one after
        // another.
        started.push_back(StartGrampsBatch(gramps_, work, shares[i]));
    }
    for (size_t i = 0; i < Processes; ++i)
        EXPECT_EQ(WaitForGramps(started[i]), 0)
            << ReadBytes(work_ / ("gramps-" + std::to_string(i)) / "gramps.log");

    // The events Gramps cannot find alike in both, and why.
    struct Exception
    {
        // File is the job's name as built above, and EventType is Gramps' own name for the type,
        // the key in GrampsCounts::Events.
        std::string_view File;
        std::string_view EventType;
        std::string_view Reason;
    };
    static constexpr std::string_view NumberOfMarriages =
        "NMR is not one of the tags Kestrin keeps; its reader logs the line as unsupported";
    static constexpr std::string_view NameTitle =
        "the name prefix (NPFX) is the name's title, which Kestrin also writes as the person's "
        "TITL line, and "
        "Gramps makes every TITL a Nobility Title";
    const Exception exceptions[] = {
        {"gedcom-allged", "Number of Marriages", NumberOfMarriages},
        {"gedcom-TGC551", "Number of Marriages", NumberOfMarriages},
        {"gedcom-TGC551LF", "Number of Marriages", NumberOfMarriages},
        {"gedcom-TGC55C", "Number of Marriages", NumberOfMarriages},
        {"gedcom-TGC55CLF", "Number of Marriages", NumberOfMarriages},
        {"gedcom-TGC551", "Nobility Title", NameTitle},
        {"gedcom-TGC551LF", "Nobility Title", NameTitle},
        {"gedcom-TGC55C", "Nobility Title", NameTitle},
        {"gedcom-TGC55CLF", "Nobility Title", NameTitle},
        {"gedcom-royal92", "Divorce",
         "DIV N says the couple was not divorced; Gramps makes a Divorce event of it"},
    };
    size_t people = 0;
    for (const Job& job : jobs) {
        const std::string name = job.Work.filename().string();
        GrampsCounts original = CountGramps(job.Work / "original.gramps");
        GrampsCounts exported = CountGramps(job.Work / "exported.gramps");
        people += original.People;
        for (const Exception& e : exceptions) {
            // The type is removed from both sides, so the file's people, families and remaining
            // events are still compared. Erasing a type that one side lacks does nothing.
            if (e.File == name) {
                original.Events.erase(std::string(e.EventType));
                exported.Events.erase(std::string(e.EventType));
            }
        }
        EXPECT_EQ(Describe(exported), Describe(original)) << name;
    }
    // Two failed readings would both be described as "0 people, 0 families;" and compare equal, so
    // at least one original must have given people.
    EXPECT_GT(people, 0u) << "Gramps read nothing";
}

} // namespace
} // namespace kestrin
