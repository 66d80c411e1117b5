/*
 * Turns the record store into CSV files, one container at a time. WriteCsvFiles renumbers the
 * records, counts the chosen ones for the progress display and calls WriteOneFile for each chosen
 * file. There CsvWriter assembles a record's line in UTF-8 with CsvLine and passes it to a sink,
 * and CsvFile encodes and writes it. A false result travels back the same way and ends the loop
 * over the records. The file index from 0 to 10 ties together the suffixes, headers, sections, row
 * layouts and record counts.
 */
#include "exchange/csv_export.h"

#include "model/atomic_file.h"
#include "model/code_tables.h"
#include "model/family_lists.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <functional>

namespace kestrin {

namespace {

// Which section each file belongs to, in writing order.
constexpr std::array<CsvSection, 11> FileSections{CsvSection::People,
                                                  CsvSection::Families,
                                                  CsvSection::Children,
                                                  CsvSection::Names,
                                                  CsvSection::PersonalFacts,
                                                  CsvSection::FamilyFacts,
                                                  CsvSection::Notes,
                                                  CsvSection::SourcesAndRepositories,
                                                  CsvSection::SourcesAndRepositories,
                                                  CsvSection::PersonalAttachments,
                                                  CsvSection::FamilyAttachments};

// The headers as stored; the commas become the chosen separator.
constexpr std::array<std::string_view, 11> FileHeaders{
    "PersonID,UserID,BirthSex,NoteID,SourceID,IsPrivate",
    "FamilyID,UserID,PrimeID,PartnerID,NoteID,SourceID",
    "ChildID,PersonID,FamilyID,Parent1ID,Parent1Rel,Parent2ID,Parent2Rel,NoteID,SourceID,Order",
    "NameID,Type,DisplayAs,IsPreferred,PersonID,Given,Surname,Title,Suffix,Familiar,Surety,Date,"
    "Calendar,NoteID,SourceID",
    "FactID,Type,PersonID,Detail,Place,Date,Calendar,Surety,NoteID,SourceID",
    "FactID,Type,FamilyID,Detail,Place,Date,Calendar,Surety,NoteID,SourceID",
    "NoteID,Detail,Date,Calendar",
    "SourceID,Title,Location,Author,Detail,RepositoryID,Date,Calendar",
    "RepositoryID,Name,Abbreviation,Address,Memo",
    "AttachID,PersonID,Filename,Fileinfo,Detail,SourceID",
    "AttachID,FamilyID,Filename,Fileinfo,Detail,SourceID"};

// Turns CR LF and a lone CR into LF, so "a\r\nb\rc" becomes "a\nb\nc". CsvFile::Write puts a CR
// before each LF, and a CR left in the text would then be doubled.
std::string NormaliseLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// Looks at the first byte only; a text with a space before the "=" does not count.
bool StartsLikeFormula(std::string_view text)
{
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
}

// The fixed words of one run, looked up once.
struct CsvWords
{
    // These words are ready for a column and go out through Raw, without delimiters unless CsvBare
    // had to add them.
    std::string True;
    std::string False;
    std::array<std::string, 4> Sex; // unknown, male, female, intersex
};

// Takes a whole code point, not a byte, so an abbreviation that starts with a non-ASCII letter is
// not cut into invalid UTF-8.
std::string FirstCharacter(std::string_view text)
{
    if (text.empty())
        return {};
    size_t pos = 0;
    NextCodePoint(text, pos);
    return std::string(text.substr(0, pos));
}

// The words come from the current language and may hold the chosen separator or delimiter, so they
// pass through CsvBare here once instead of at every record. Sex is indexed by the BirthSexCode
// values.
CsvWords LookUpWords(const CsvExportOptions& options)
{
    CsvWords words;
    words.True = CsvBare(ToLowerText(GetGeneralStr("STR_TRUE")), options);
    words.False = CsvBare(ToLowerText(GetGeneralStr("STR_FALSE")), options);
    words.Sex[BirthSexCode::Unknown] = "?";
    for (const int sex : {BirthSexCode::Male, BirthSexCode::Female, BirthSexCode::Intersex})
        words.Sex[sex] =
            CsvBare(FirstCharacter(GetGeneralStr(BirthSexAbbreviationKey(sex))), options);
    return words;
}

// One line being assembled: the columns joined by the separator.
class CsvLine
{
  public:
    // Clears the shared buffer, so only one line can be under construction at a time. The finished
    // text stays in the buffer after a temporary CsvLine is gone, which lets Rows hand it to the
    // sink in the next statement.
    CsvLine(std::string& buffer, const CsvExportOptions& options) : line(buffer), options(options)
    {
        line.clear();
    }

    CsvLine& Id(RecordId id) { return Raw(std::to_string(id)); }
    CsvLine& Number(int32_t n) { return Raw(std::to_string(n)); }
    CsvLine& Text(std::string_view text) { return Raw(CsvText(text, options)); }
    // Adds the value unchanged, so the caller must make sure that it needs no delimiters. Text is
    // the way in for free text.
    CsvLine& Raw(std::string_view value)
    {
        // A flag is needed because the first value may be empty: testing the line for emptiness
        // would then lose a separator and shift the columns.
        if (!first)
            line += options.Separator;
        first = false;
        line += value;
        return *this;
    }
    // Fills two columns, the date and its calendar, to match "Date,Calendar" in the headers. An
    // empty date leaves the calendar empty too, but both columns are still written.
    CsvLine& Date(const GenDate& date)
    {
        const std::string text = date.GetText();
        Text(text);
        return Text(text.empty() ? std::string_view{}
                                 : Calendars().Keyword(date.StartDate.Calendar));
    }

  private:
    std::string& line;
    const CsvExportOptions& options;
    bool first = true;
};

// One output file. Lines arrive in UTF-8 with LF line breaks; they leave
// with CR LF, in Windows-1252 unless the file was restarted as UTF-8.
class CsvFile
{
  public:
    CsvFile(const std::filesystem::path& path, bool utf8) : writer(path), utf8(utf8) {}

    // The byte-order mark goes straight to the writer, because Write below would end it with a
    // line break.
    bool Open() { return writer.Open() && (!utf8 || writer.Write("\xEF\xBB\xBF")); }

    // False to stop: a write failed, or a character does not fit the code
    // page (NeedsUtf8).
    bool Write(std::string_view line)
    {
        std::string_view bytes = line;
        // ASCII has the same bytes in both encodings, so such a line skips the conversion. The
        // first line that cannot be converted sets needsUtf8, which tells the caller to start
        // again rather than report an error.
        if (!utf8 && !IsAscii(line)) {
            if (!Utf8ToWin1252(line, converted)) {
                needsUtf8 = true;
                return false;
            }
            bytes = converted;
        }
        out.clear();
        // Breaks inside a field become CR LF as well, like the one that ends the record. This
        // relies on the line holding no CR yet.
        for (const char c : bytes) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        out += "\r\n";
        return writer.Write(out);
    }

    bool Commit() { return writer.Commit(); }
    bool NeedsUtf8() const { return needsUtf8; }
    const std::string& Error() const { return writer.Error(); }

  private:
    static bool IsAscii(std::string_view text)
    {
        for (const char c : text) {
            // Plain char may be signed, which would make bytes from 0x80 up negative and let them
            // pass as ASCII without the cast.
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        }
        return true;
    }

    AtomicFileWriter writer;
    bool utf8;
    bool needsUtf8 = false;
    // Kept as members so that their memory is reused from line to line; each Write overwrites
    // both.
    std::string converted;
    std::string out;
};

using LineSink = std::function<bool(std::string_view)>;

// Produces the lines of one file after another. It holds references to the store, the options and
// the progress, which must outlive it; changes made to the store between two files are therefore
// seen by the next Rows call.
class CsvWriter
{
  public:
    CsvWriter(const RecordStore& store, const CsvExportOptions& options, Progress& progress)
        : store(store), options(options), progress(progress), words(LookUpWords(options))
    {
    }

    // Emits the records of file index into sink; false when the sink stopped.
    bool Rows(int file, const LineSink& sink);
    void Step()
    {
        // Reports at every 4096th step to keep the display from slowing the export. The count runs
        // on across the files, in line with the total that WriteCsvFiles sets.
        if ((++steps & 0xFFF) == 0)
            progress.SetPosition(steps);
    }

  private:
    bool Facts(const FACTMULTIMAP& facts, int32_t userType, const LineSink& sink);
    bool Attachments(const ATTACHMULTIMAP& attachments, const LineSink& sink);

    std::string_view Keyword(const CodeTable& table, int32_t code) const
    {
        return table.Keyword(code);
    }
    const std::string& Bool(bool value) const { return value ? words.True : words.False; }

    const RecordStore& store;
    const CsvExportOptions& options;
    Progress& progress;
    CsvWords words;
    std::string buffer;
    int steps = 0;
};

// The columns of each case must stay in the order of the header with the same index, since nothing
// checks one against the other. The line given to the sink is a view of the shared buffer and
// holds only until the next record. An empty container succeeds without calling the sink.
bool CsvWriter::Rows(int file, const LineSink& sink)
{
    switch (file) {
    case 0:
        for (const auto& [id, person] : store.People) {
            // A sex code above Intersex lies outside the word table and is written as unknown,
            // "?".
            CsvLine(buffer, options)
                .Id(person.ID)
                .Text(person.UserID)
                .Raw(person.BirthSex <= BirthSexCode::Intersex ? words.Sex[person.BirthSex]
                                                               : words.Sex[BirthSexCode::Unknown])
                .Id(person.NoteID)
                .Id(person.SourceID)
                .Raw(Bool(person.IsPrivate));
            if (!sink(buffer))
                return false;
        }
        return true;
    case 1:
        for (const auto& [id, family] : store.Families) {
            CsvLine(buffer, options)
                .Id(family.ID)
                .Text(family.UserID)
                .Id(family.PrimeID)
                .Id(family.PartnerID)
                .Id(family.NoteID)
                .Id(family.SourceID);
            if (!sink(buffer))
                return false;
        }
        return true;
    case 2:
        for (const auto& [key, link] : store.ChildLinks) {
            CsvLine(buffer, options)
                .Id(link.ID)
                .Id(link.PersonID)
                .Id(link.FamilyID)
                .Id(link.Parent1Relation.ParentID)
                .Text(Keyword(Relations(), link.Parent1Relation.Type))
                .Id(link.Parent2Relation.ParentID)
                .Text(Keyword(Relations(), link.Parent2Relation.Type))
                .Id(link.NoteID)
                .Id(link.SourceID)
                .Number(link.Ordinal);
            if (!sink(buffer))
                return false;
        }
        return true;
    case 3:
        for (const auto& [key, name] : store.Names) {
            CsvLine(buffer, options)
                .Id(name.ID)
                .Text(Keyword(NameTypes(), name.Type))
                .Text(NameDisplays().Label(name.DisplayAs))
                .Raw(Bool(name.IsPreferred))
                .Id(name.PersonID)
                .Text(name.Given)
                .Text(name.Surname)
                .Text(name.Title)
                .Text(name.Suffix)
                .Text(name.Familiar)
                .Text(Keyword(Surety(), name.Surety))
                .Date(name.Date)
                .Id(name.NoteID)
                .Id(name.SourceID);
            if (!sink(buffer))
                return false;
        }
        return true;
    case 4:
        return Facts(store.PersonalFacts, codes::PersonalUserDefined, sink);
    case 5:
        return Facts(store.FamilyFacts, codes::FamilyUserDefined, sink);
    case 6:
        for (const auto& [id, note] : store.Notes) {
            CsvLine(buffer, options).Id(note.ID).Text(note.Detail).Date(note.Date);
            if (!sink(buffer))
                return false;
        }
        return true;
    case 7:
        for (const auto& [id, source] : store.Sources) {
            CsvLine(buffer, options)
                .Id(source.ID)
                .Text(source.SourceTitle)
                .Text(source.SourceLocation)
                .Text(source.SourceAuthor)
                .Text(source.Detail)
                .Id(source.HolderID)
                .Date(source.Date);
            if (!sink(buffer))
                return false;
        }
        return true;
    case 8:
        for (const auto& [id, holder] : store.Repositories) {
            CsvLine(buffer, options)
                .Id(holder.ID)
                .Text(holder.GetNameText(false))
                .Text(holder.Abbreviation)
                .Text(holder.GetAddressText(true))
                .Text(holder.Detail);
            if (!sink(buffer))
                return false;
        }
        return true;
    case 9:
        return Attachments(store.PersonalAttachments, sink);
    case 10:
        return Attachments(store.FamilyAttachments, sink);
    default:
        return true;
    }
}

// Serves both fact containers, whose columns differ only in what the third one refers to. userType
// selects the code table and also marks the facts whose type name was entered by the user.
bool CsvWriter::Facts(const FACTMULTIMAP& facts, int32_t userType, const LineSink& sink)
{
    const CodeTable& table =
        userType == codes::PersonalUserDefined ? PersonalFacts() : FamilyFacts();
    for (const auto& [key, fact] : facts) {
        CsvLine line(buffer, options);
        line.Id(fact.ID);
        if (fact.Type == userType) {
            std::string type = fact.GetUserType();
            // Spaces in a user's type name become underscores, so "Eye colour" is written as
            // "Eye_colour". A fact without such a name gets the general keyword for user-defined
            // facts.
            for (char& c : type) {
                if (c == ' ')
                    c = '_';
            }
            line.Text(type.empty() ? table.Keyword(userType) : std::string_view(type));
            line.Id(fact.ReferenceID).Text(fact.GetDetailText());
        } else {
            line.Text(table.Keyword(fact.Type)).Id(fact.ReferenceID).Text(fact.Detail);
        }
        line.Text(fact.Place)
            .Date(fact.Date)
            .Text(Surety().Keyword(fact.Surety))
            .Id(fact.NoteID)
            .Id(fact.SourceID);
        if (!sink(buffer))
            return false;
    }
    return true;
}

bool CsvWriter::Attachments(const ATTACHMULTIMAP& attachments, const LineSink& sink)
{
    for (const auto& [key, attachment] : attachments) {
        CsvLine(buffer, options)
            .Id(attachment.ID)
            .Id(attachment.ReferenceID)
            .Text(attachment.Filename)
            .Text(CsvFileInfo(attachment.Fileinfo))
            .Text(attachment.Detail)
            .Id(attachment.SourceID);
        if (!sink(buffer))
            return false;
    }
    return true;
}

// Must count the same container that Rows walks for this index, or the progress total is wrong.
// Any index not listed counts as the family attachments.
size_t RecordCount(const RecordStore& store, int file)
{
    switch (file) {
    case 0:
        return store.People.size();
    case 1:
        return store.Families.size();
    case 2:
        return store.ChildLinks.size();
    case 3:
        return store.Names.size();
    case 4:
        return store.PersonalFacts.size();
    case 5:
        return store.FamilyFacts.size();
    case 6:
        return store.Notes.size();
    case 7:
        return store.Sources.size();
    case 8:
        return store.Repositories.size();
    case 9:
        return store.PersonalAttachments.size();
    default:
        return store.FamilyAttachments.size();
    }
}

// Writes one file; tries Windows-1252 first and starts again in UTF-8 at the
// first character that does not fit.
CsvExportResult WriteOneFile(CsvWriter& writer, const CsvExportOptions& options, int file)
{
    const std::filesystem::path path = CsvFilePath(options, CsvFileSuffixes[file]);
    std::string header(FileHeaders[file]);
    for (char& c : header) {
        if (c == ',')
            c = options.Separator;
    }
    // Each pass opens a new CsvFile and writes the header and rows from the start, so a file never
    // mixes encodings. If the 500th record holds a character outside Windows-1252, the first pass
    // stops there without a commit and the second writes all records again in UTF-8.
    for (const bool utf8 : {false, true}) {
        CsvFile out(path, utf8);
        bool written = out.Open() && out.Write(header);
        if (written) {
            written = writer.Rows(file, [&](std::string_view line) {
                // Counting in the first pass only keeps a restarted file from counting a record
                // twice.
                if (!utf8)
                    writer.Step();
                return out.Write(line);
            });
        }
        if (written && out.Commit())
            return {};
        // Only an unsuitable character leads to the second pass. A failure to open, write or
        // commit ends the attempt at once with the writer's error.
        if (!out.NeedsUtf8())
            return {false, path, out.Error()};
    }
    return {false, path, {}};
}

} // namespace

std::vector<std::string_view> ChosenCsvSuffixes(const CsvExportOptions& options)
{
    std::vector<std::string_view> suffixes;
    // The section of sources and repositories stands at two indices, so choosing it alone gives
    // both "_source.csv" and "_repos.csv".
    for (size_t i = 0; i < CsvFileSuffixes.size(); ++i) {
        if (options.Chosen(FileSections[i]))
            suffixes.push_back(CsvFileSuffixes[i]);
    }
    return suffixes;
}

std::filesystem::path CsvFilePath(const CsvExportOptions& options, std::string_view suffix)
{
    // The folder with or without its trailing delimiter gives the same path.
    return options.Folder / (options.BaseName + std::string(suffix));
}

std::string CsvText(std::string_view text, const CsvExportOptions& options)
{
    const std::string plain = NormaliseLineBreaks(text);
    std::string out;
    out.reserve(plain.size() + 4);
    out += options.Delimiter;
    // The apostrophe is added here, outside the doubling loop, so it must be doubled by hand when
    // it is also the delimiter. With the default options =1+1 becomes "'=1+1", and 5" gun becomes
    // "5"" gun".
    if (options.ProtectFormulas && StartsLikeFormula(plain)) {
        out += '\'';
        if (options.Delimiter == '\'')
            out += '\'';
    }
    for (const char c : plain) {
        out += c;
        if (c == options.Delimiter)
            out += c;
    }
    out += options.Delimiter;
    return out;
}

// With a comma as separator, true stays as it is and a,b becomes "a,b". Formula protection is
// switched off for the delimited form, so that a value gets no apostrophe merely because it needed
// delimiters.
std::string CsvBare(std::string_view value, const CsvExportOptions& options)
{
    for (const char c : value) {
        if (c == options.Separator || c == options.Delimiter || c == '\n' || c == '\r') {
            CsvExportOptions plain = options;
            plain.ProtectFormulas = false;
            return CsvText(value, plain);
        }
    }
    return std::string(value);
}

std::string CsvFileInfo(std::string_view fileInfo)
{
    const size_t tag = fileInfo.find(ReportTag);
    if (tag == std::string_view::npos)
        return std::string(fileInfo);
    // Cutting out the tag can leave two bars together or one at an end. After the cut, a||b
    // becomes a|b and |b becomes b. Only the first tag is removed, and text without a tag is
    // returned above with its bars unchanged.
    std::string removed(fileInfo.substr(0, tag));
    removed += fileInfo.substr(tag + ReportTag.size());
    std::string out;
    out.reserve(removed.size());
    for (size_t i = 0; i < removed.size(); ++i) {
        out += removed[i];
        if (removed[i] == '|' && i + 1 < removed.size() && removed[i + 1] == '|')
            ++i;
    }
    if (!out.empty() && out.back() == '|')
        out.pop_back();
    // The text is tested for emptiness again because a lone bar has already been removed by the
    // step before.
    if (!out.empty() && out.front() == '|')
        out.erase(0, 1);
    return out;
}

CsvExportResult WriteCsvFiles(RecordStore& store, const CsvExportOptions& options,
                              Progress& progress)
{
    // Runs before any line is written, since the files show these numbers. It changes the caller's
    // store, and the new numbers stay even if a file fails later.
    AssignSequentialIds(store);
    size_t total = 0;
    for (size_t file = 0; file < CsvFileSuffixes.size(); ++file) {
        if (options.Chosen(FileSections[file]))
            total += RecordCount(store, static_cast<int>(file));
    }
    ProgressRun run(progress, GetMsgStr("CSV_EXPORTING"), static_cast<int>(total), false);
    CsvWriter writer(store, options, progress);
    for (size_t file = 0; file < CsvFileSuffixes.size(); ++file) {
        if (!options.Chosen(FileSections[file]))
            continue;
        // Only the child file has an Order column, so the orders are put right just before it.
        // This happens between two files, while no loop is walking the child links.
        if (FileSections[file] == CsvSection::Children)
            NormaliseChildOrders(store);
        CsvExportResult result = WriteOneFile(writer, options, static_cast<int>(file));
        if (!result.Ok)
            return result;
    }
    return {};
}

} // namespace kestrin
