/*
 * Turns the records of a store into GEDCOM lines. Each record method builds its lines in a local
 * string and hands them to Emit, which gathers them in buffer_ and passes them on in large pieces;
 * the trailer writes the rest, so it comes last. A partial export takes its ids from ctx_.Sets,
 * and writing a record adds the notes, sources and repositories it points to. People and families
 * therefore go before notes and sources, and sources before repositories. A false result means the
 * output failed, while a user's abort ends a loop with true and leaves aborted_ set.
 */
#include "exchange/gedcom_write_records.h"

#include "exchange/gedcom_date_phrase.h"
#include "exchange/gedcom_import.h"
#include "exchange/gedcom_name.h"
#include "model/access.h"
#include "model/clock.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "model/gedcom_date.h"
#include "model/progress.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace kestrin {

namespace {

// Emit holds lines back until it has 65536 bytes, so that many small records share one write.
constexpr size_t FlushSize = 1 << 16;

// Marks the adoption events that WriteIndividual makes up itself; the family's id follows it on
// the same line.
constexpr std::string_view AdoptedIntoFamily = "PROGRAM MESSAGE: Adopted into Family";
constexpr std::string_view AbbreviationNote = "Repository Name Abbrev. Code: ";

// Must agree with the place of "adopted" in PedigreeWords, which is indexed by the same relation
// codes.
constexpr int32_t AdoptedRelation = 1;

// The personal and family fact codes written as attributes: the value is the
// detail itself.
bool IsAttributeType(int32_t code, bool familyFact)
{
    // Personal and family facts number their types separately, so a code means nothing without its
    // kind: 8 is an attribute for a person but not for a family.
    if (familyFact)
        return code == 1 || code == 14;
    switch (code) {
    case 8:
    case 9:
    case 18:
    case 24:
    case 27:
    case 29:
    case 31:
    case 33:
    case 34:
    case 35:
    case 38:
        return true;
    default:
        return false;
    }
}

bool IsUserDefinedType(int32_t code, bool familyFact)
{
    return familyFact ? code == codes::FamilyUserDefined : code == codes::PersonalUserDefined;
}

// A value that a template puts on one line: line breaks become blanks and
// "@" is doubled, so no text can start a line or a pointer of its own.
void AppendTemplateValue(std::string& out, std::string_view value)
{
    // A CR LF pair counts as one break and gives one blank, as does a CR or LF alone: "a\r\nb@c"
    // becomes "a b@@c".
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            out += ' ';
        } else {
            out += c;
            if (c == '@')
                out += '@';
        }
    }
}

// A template line keeps the blank before an empty value.
void AddTemplateLine(std::string& out, std::string_view prefix, std::string_view value)
{
    out += prefix;
    out += ' ';
    AppendTemplateValue(out, value);
    out += "\r\n";
}

// The line goes out as it stands, without doubling "@". That suits literal lines such as the
// pointer to @SUB1@, but text from the store has to go through AddTemplateLine or AddValue.
void AddFixedLine(std::string& out, std::string_view line)
{
    out += line;
    out += "\r\n";
}

void AppendId(std::string& out, char letter, RecordId id)
{
    // Ten digits and the terminating zero of a 32-bit id fit with room to spare.
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(id));
    out += '@';
    out += letter;
    out.append(digits, static_cast<size_t>(n));
    out += '@';
}

std::string Xref(char letter, RecordId id)
{
    std::string out;
    AppendId(out, letter, id);
    return out;
}

void AddRecordLine(std::string& out, char letter, RecordId id, std::string_view tag)
{
    out += "0 ";
    AppendId(out, letter, id);
    out += ' ';
    out += tag;
    out += "\r\n";
}

// "#TAGGED4REPORT#" is a program mark, not part of the file's format list.
std::string TidyFileInfo(std::string_view info)
{
    // Info without the mark comes back unchanged, bars and all. Otherwise taking out the mark can
    // leave two bars side by side or one at an end, so a pair is made single and one bar is
    // dropped from each end: "a|", the mark and "|b" first give "a||b", then "a|b".
    std::string text(info);
    const size_t mark = text.find(ReportTag);
    if (mark == std::string::npos)
        return text;
    text.erase(mark, ReportTag.size());
    std::string tidy;
    for (size_t i = 0; i < text.size(); ++i) {
        tidy += text[i];
        if (text[i] == '|' && i + 1 < text.size() && text[i + 1] == '|')
            ++i;
    }
    if (!tidy.empty() && tidy.back() == '|')
        tidy.pop_back();
    if (!tidy.empty() && tidy.front() == '|')
        tidy.erase(0, 1);
    return tidy;
}

// Negative values give "00" and values above 99 keep their last two digits, so the result is two
// characters long for any input: 7 gives "07".
std::string TwoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value < 0 ? 0 : value % 100);
    return text;
}

std::string UndefinedIfEmpty(std::string text)
{
    return text.empty() ? GetGeneralStr("STR_UNDEFINED") : text;
}

// Only the blank character is cut, not tabs or line breaks. For a text of blanks alone begin runs
// up to end and the result is empty.
std::string TrimBlanks(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(begin, end - begin));
}

// A date that GEDCOM cannot carry at all (a dual date, a range without its
// end) is reported with its text, so that it is not lost in silence.
std::string ExportDate(const GenDate& date, std::string& warnings)
{
    // The line added here is for a present date that produced neither text nor a report of its
    // own; testing found as well keeps a date from being reported twice. Warnings are appended, so
    // one string can gather those of a whole record.
    std::string found;
    std::string text = FormatGedcomDate(date, found);
    if (text.empty() && found.empty() && date.StartDate.IsPresent())
        found = "...Date: " + date.GetText() + "\n";
    warnings += found;
    return text;
}

} // namespace

std::string GedcomLogNameText(const GenName& name, uint16_t options)
{
    return name.GetText(options);
}

std::string GedcomLogPersonName(const RecordStore& store, RecordId personId, uint16_t options)
{
    return GetPersonNameStyled(&store.Names, personId, options);
}

// ---- output -----------------------------------------------------------

bool GedcomRecordWriter::Emit(std::string_view lines)
{
    // True may mean only that the lines are buffered, so a failed write shows up in the call that
    // fills the buffer, not in the one that added the lines. The buffer is emptied after a failure
    // too, which means a caller must stop on false and not try again.
    buffer_ += lines;
    if (buffer_.size() < FlushSize)
        return true;
    const bool ok = ctx_.Output.Write(buffer_);
    buffer_.clear();
    return ok;
}

// Clears the caller's string whether or not the output succeeded, so the same string can take the
// next part of a record without repeating lines.
bool GedcomRecordWriter::EmitLine(std::string& line)
{
    const bool ok = Emit(line);
    line.clear();
    return ok;
}

void GedcomRecordWriter::AddValue(std::string& out, bool allowBreaks, int level,
                                  std::string_view tag, std::string_view value)
{
    // Most values are short plain text that fits one line as it stands;
    // they skip the line former's copies. Bytes are never fewer than
    // characters, so the length test holds for both units.
    constexpr size_t LineRoom = 253;
    // This is one more than the bytes ahead of the value. For NOTE it is 8, so a value of up to
    // 245 bytes can take the short way and one of 246 goes to FormatGedcomValueLines.
    const size_t prefix = 3 + tag.size() + 1;
    // The level is written as a single digit, hence its range. Values with a line break or "@"
    // need more than a plain copy and are left to the line former, whatever their length.
    if (level >= 0 && level <= 9 && prefix + value.size() <= LineRoom &&
        value.find_first_of("\r\n@") == std::string_view::npos) {
        out += static_cast<char>('0' + level);
        out += ' ';
        out += tag;
        // An empty value leaves no blank after the tag, unlike in AddTemplateLine.
        if (!value.empty()) {
            out += ' ';
            out += value;
        }
        out += "\r\n";
        return;
    }
    out +=
        FormatGedcomValueLines(allowBreaks, level, std::string_view(), tag, value, ctx_.LengthUnit);
}

void GedcomRecordWriter::AddPointer(std::string& out, int level, std::string_view tag, char letter,
                                    RecordId id)
{
    out += static_cast<char>('0' + level);
    out += ' ';
    out += tag;
    out += ' ';
    AppendId(out, letter, id);
    out += "\r\n";
}

// Writes the pointer and, in a partial export, also puts the note on the list that
// WriteGedcomNotes works through later. Going around this method would leave a pointer whose note
// is missing from the file. Id 0 stands for no note. Sets is not touched when the whole database
// is written.
void GedcomRecordWriter::AddNotePointer(std::string& out, int level, RecordId noteId)
{
    if (noteId == 0 || !ctx_.IncludeNotes)
        return;
    AddPointer(out, level, "NOTE", 'N', noteId);
    if (!ctx_.WholeDatabase && ctx_.Store.Notes.Contains(noteId))
        ctx_.Sets->Notes.insert(noteId);
}

// Does for sources what AddNotePointer does for notes; WriteGedcomSources picks up the ids
// inserted here.
void GedcomRecordWriter::AddSourcePointer(std::string& out, int level, RecordId sourceId)
{
    if (sourceId == 0 || !ctx_.IncludeSources)
        return;
    AddPointer(out, level, "SOUR", 'S', sourceId);
    if (!ctx_.WholeDatabase && ctx_.Store.Sources.Contains(sourceId))
        ctx_.Sets->Sources.insert(sourceId);
}

void GedcomRecordWriter::AddContacts(std::string& out, std::string_view phone,
                                     std::string_view email, std::string_view url)
{
    // Splits a list at its bars and writes one line for each item that is not empty. For "a|b" the
    // first round takes "a" and moves start to 2, the second finds no bar, takes "b" and sets
    // start to 4, past the length of 3, which ends the loop. An empty list runs once and writes
    // nothing.
    auto addItems = [&out](std::string_view list, std::string_view prefix) {
        size_t start = 0;
        while (start <= list.size()) {
            size_t bar = list.find('|', start);
            if (bar == std::string_view::npos)
                bar = list.size();
            const std::string_view item = list.substr(start, bar - start);
            if (!item.empty())
                AddTemplateLine(out, prefix, TrimBlanks(item));
            start = bar + 1;
        }
    };
    addItems(phone, "1 PHON");
    addItems(email, "1 EMAIL");
    addItems(url, "1 WWW");
}

// A record without a date gets no CHAN line. Whatever the date cannot carry is appended to
// warnings, and the caller logs it under a heading that names the record.
void GedcomRecordWriter::AddChangeDate(std::string& out, const GenDate& date, std::string& warnings)
{
    if (!date.StartDate.IsPresent())
        return;
    out += "1 CHAN\r\n2 DATE ";
    out += ExportDate(date, warnings);
    out += "\r\n";
}

// The warning lines already end with a line break, so the one added here sets the entries apart
// with a blank line. Without a LogProblem callback nothing is put together at all.
void GedcomRecordWriter::Log(std::string_view heading, std::string_view lines)
{
    if (!ctx_.LogProblem)
        return;
    std::string entry(heading);
    entry += lines;
    entry += '\n';
    ctx_.LogProblem(entry);
}

// Called once before each record. The position is set before the count goes up, so the window
// shows the records already begun before this one, starting at the caller's initial count. The
// count lives outside the writer and runs on from one record kind to the next. Since the answer
// comes from aborted_ and not from the window, an abort also stops the loops of later record kinds
// at their first record.
bool GedcomRecordWriter::ProgressStep()
{
    if (ctx_.ExportCount != nullptr) {
        if (ctx_.ProgressWindow != nullptr)
            ctx_.ProgressWindow->SetPosition(*ctx_.ExportCount);
        ++*ctx_.ExportCount;
    }
    if (ctx_.ProgressWindow != nullptr && ctx_.ProgressWindow->Aborted())
        aborted_ = true;
    return !aborted_;
}

// In a whole export any id passes, with no look at whether its record exists. In a partial one the
// set decides, which keeps pointers to people left out of the file from being written.
bool GedcomRecordWriter::PersonExported(RecordId id) const
{
    return ctx_.WholeDatabase || ctx_.Sets->People.contains(id);
}

bool GedcomRecordWriter::FamilyExported(RecordId id) const
{
    return ctx_.WholeDatabase || ctx_.Sets->Families.contains(id);
}

// ---- HEAD, SUBM, TRLR ---------------------------------------------------

bool GedcomRecordWriter::WriteGedcomHeader()
{
    const GedcomProgramInfo& program = ctx_.Program;
    GenDate today;
    today.SetToday(ctx_.Time);
    const ClockDateTime now = ctx_.Time.Now();

    // Program fields that are empty still get their lines, because AddTemplateLine writes the tag
    // in any case. The deeper lines belong to the line above them, so their order matters: PHON at
    // level 3 is part of CORP.
    std::string out = "0 HEAD\r\n";
    AddTemplateLine(out, "1 SOUR", program.ProductName);
    AddTemplateLine(out, "2 NAME", program.FileDescription);
    AddTemplateLine(out, "2 VERS", program.FileVersion);
    AddTemplateLine(out, "2 CORP", program.CompanyName);
    AddTemplateLine(out, "3 ADDR", program.AddressLine1);
    AddTemplateLine(out, "4 CONT", program.AddressLine2);
    AddTemplateLine(out, "4 CONT", program.AddressLine3);
    AddTemplateLine(out, "3 PHON", program.Phone);
    AddFixedLine(out, "1 DEST Other");
    AddTemplateLine(out, "1 DATE", today.GetText());
    AddTemplateLine(out, "2 TIME",
                    TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) + ":" +
                        TwoDigits(now.Second));
    AddValue(out, false, 1, "FILE", ctx_.ExportFileName);
    AddValue(out, false, 1, "COPR",
             ctx_.Header.Copyright.empty() ? "Copyright" : ctx_.Header.Copyright);
    AddFixedLine(out, "1 GEDC");
    AddFixedLine(out, "2 VERS 5.5");
    AddFixedLine(out, "2 FORM LINEAGE-LINKED");
    // Only names the character set. The methods here pass their text to ctx_.Output unconverted,
    // so that output has to deliver bytes in the set named.
    AddFixedLine(out, ctx_.Utf8 ? "1 CHAR UTF-8" : "1 CHAR ANSI");
    // The label is fixed and must be the one that WriteGedcomSubmitter puts on its record.
    AddFixedLine(out, "1 SUBM @SUB1@");
    if (!ctx_.Header.Comment.empty())
        out += FormatGedcomValueLines(true, 1, std::nullopt, "NOTE", ctx_.Header.Comment,
                                      ctx_.LengthUnit);
    return Emit(out);
}

bool GedcomRecordWriter::WriteGedcomSubmitter()
{
    const GenHeader& header = ctx_.Header;
    std::string out = "0 @SUB1@ SUBM\r\n";
    AddTemplateLine(out, "1 NAME", header.Researcher.empty() ? "Submitter" : header.Researcher);
    // The further address lines are CONT lines and need an ADDR line to continue, so they are
    // written only below a filled first line. Empty ones among them are skipped without leaving a
    // gap.
    if (!header.AddressLine1.empty()) {
        AddTemplateLine(out, "1 ADDR", header.AddressLine1);
        for (const std::string* line : {&header.AddressLine2, &header.AddressLine3,
                                        &header.AddressLine4, &header.AddressLine5}) {
            if (!line->empty())
                AddTemplateLine(out, "2 CONT", *line);
        }
    }
    AddContacts(out, header.Phone, header.Email, header.URL);
    return Emit(out);
}

// Must be the last call: a file that never filled the buffer is written here in full, and in a
// larger one the tail since the last write is. If the trailer line itself just filled the buffer,
// Emit has written it and the second write gets an empty text.
bool GedcomRecordWriter::WriteGedcomTrailer()
{
    if (!Emit("0 TRLR\r\n"))
        return false;
    const bool ok = ctx_.Output.Write(buffer_);
    buffer_.clear();
    return ok;
}

// ---- NOTE, SOUR, REPO -------------------------------------------------

bool GedcomRecordWriter::WriteNote(const GenNote& note)
{
    // The note's text stands on the record line itself, after the label, as in "0 @N5@ NOTE text";
    // the change date follows as a level 1 line of the same record.
    std::string out =
        FormatGedcomValueLines(true, 0, Xref('N', note.ID), "NOTE", note.Detail, ctx_.LengthUnit);
    std::string warnings;
    AddChangeDate(out, note.Date, warnings);
    if (!warnings.empty())
        Log(FormatStr(TextTable::Msg, "GED_NOTEWARN", static_cast<int>(note.ID)), warnings);
    return Emit(out);
}

// In a partial export the set holds the ids gathered by AddNotePointer, so names, facts, people
// and families have to be written first. An id without a record is skipped before ProgressStep and
// does not count as progress.
bool GedcomRecordWriter::WriteGedcomNotes()
{
    if (ctx_.WholeDatabase) {
        for (const auto& [id, note] : ctx_.Store.Notes) {
            if (!ProgressStep())
                return true;
            if (!WriteNote(note))
                return false;
        }
        return true;
    }
    for (const RecordId id : ctx_.Sets->Notes) {
        const GenNote* note = ctx_.Store.Notes.Find(id);
        if (note == nullptr)
            continue;
        if (!ProgressStep())
            return true;
        if (!WriteNote(*note))
            return false;
    }
    return true;
}

bool GedcomRecordWriter::WriteSource(const GenSource& source)
{
    std::string out;
    AddRecordLine(out, 'S', source.ID, "SOUR");
    if (!source.SourceAuthor.empty())
        AddValue(out, true, 1, "AUTH", source.SourceAuthor);
    if (!source.SourceTitle.empty())
        AddValue(out, true, 1, "TITL", source.SourceTitle);
    if (!source.SourceLocation.empty())
        AddValue(out, true, 1, "PUBL", source.SourceLocation);
    if (!source.Detail.empty())
        AddValue(out, true, 1, "TEXT", source.Detail);
    std::string warnings;
    AddChangeDate(out, source.Date, warnings);
    if (!warnings.empty())
        Log(FormatStr(TextTable::Msg, "GED_SRCEWARN", static_cast<int>(source.ID)), warnings);
    if (source.HolderID != 0) {
        AddPointer(out, 1, "REPO", 'R', source.HolderID);
        // A repository joins a partial export through the sources that name it, so
        // WriteGedcomRepositories has to run after WriteGedcomSources.
        if (!ctx_.WholeDatabase && ctx_.Store.Repositories.Contains(source.HolderID))
            ctx_.Sets->Repositories.insert(source.HolderID);
    }
    return Emit(out);
}

// WriteSource inserts into Sets->Repositories only, so the set of sources does not change while
// this loop walks over it. The people, families and attachments that add to it must be done by
// then.
bool GedcomRecordWriter::WriteGedcomSources()
{
    if (ctx_.WholeDatabase) {
        for (const auto& [id, source] : ctx_.Store.Sources) {
            if (!ProgressStep())
                return true;
            if (!WriteSource(source))
                return false;
        }
        return true;
    }
    for (const RecordId id : ctx_.Sets->Sources) {
        const GenSource* source = ctx_.Store.Sources.Find(id);
        if (source == nullptr)
            continue;
        if (!ProgressStep())
            return true;
        if (!WriteSource(*source))
            return false;
    }
    return true;
}

bool GedcomRecordWriter::WriteRepository(const GenHolder& holder)
{
    std::string out;
    AddRecordLine(out, 'R', holder.ID, "REPO");
    AddTemplateLine(out, "1 NAME", holder.Name);
    if (!holder.AddressLine1.empty()) {
        AddTemplateLine(out, "1 ADDR", holder.AddressLine1);
        for (const std::string* line : {&holder.AddressLine2, &holder.AddressLine3,
                                        &holder.AddressLine4, &holder.AddressLine5}) {
            if (!line->empty())
                AddTemplateLine(out, "2 CONT", *line);
        }
    }
    AddContacts(out, holder.Phone, holder.Email, holder.URL);
    // The abbreviation has no line of its own and goes in front of the detail in a single note.
    // Abbreviation "SRO" and detail "Open daily" give a first line ending in "Code: SRO" and a
    // second line "Open daily".
    if (!holder.Abbreviation.empty() || !holder.Detail.empty()) {
        std::string note;
        if (!holder.Abbreviation.empty()) {
            note = AbbreviationNote;
            note += holder.Abbreviation;
            note += '\n';
        }
        note += holder.Detail;
        AddValue(out, true, 1, "NOTE", note);
    }
    return Emit(out);
}

bool GedcomRecordWriter::WriteGedcomRepositories()
{
    if (ctx_.WholeDatabase) {
        for (const auto& [id, holder] : ctx_.Store.Repositories) {
            if (!ProgressStep())
                return true;
            if (!WriteRepository(holder))
                return false;
        }
        return true;
    }
    for (const RecordId id : ctx_.Sets->Repositories) {
        const GenHolder* holder = ctx_.Store.Repositories.Find(id);
        if (holder == nullptr)
            continue;
        if (!ProgressStep())
            return true;
        if (!WriteRepository(*holder))
            return false;
    }
    return true;
}

// ---- INDI ---------------------------------------------------------------

bool GedcomRecordWriter::WriteGedcomName(const GenName& name, bool preferred)
{
    std::string out;
    // The slashes enclose the surname and are written even when it is empty: "Anna" alone gives
    // "Anna//", and with surname "Berg" and familiar name "Annie" the value is Anna/Berg/"Annie".
    // No blank is added between the parts. Title and suffix are not in this value and reach the
    // file only through the lines below it.
    std::string value = name.Given;
    value += '/';
    value += name.Surname;
    value += '/';
    if (!name.Familiar.empty()) {
        value += '"';
        value += name.Familiar;
        value += '"';
    }
    AddValue(out, false, 1, "NAME", value);
    if (!name.Title.empty())
        AddValue(out, false, 2, "NPFX", name.Title);
    if (!name.Given.empty())
        AddValue(out, false, 2, "GIVN", name.Given);
    if (!name.Familiar.empty())
        AddValue(out, false, 2, "NICK", name.Familiar);
    if (!name.Surname.empty())
        AddValue(out, false, 2, "SURN", name.Surname);
    if (!name.Suffix.empty())
        AddValue(out, false, 2, "NSFX", name.Suffix);
    // Type 0 and a type without a keyword both leave the line out.
    if (name.Type != 0) {
        const std::string_view keyword = NameTypes().Keyword(name.Type);
        if (!keyword.empty())
            AddValue(out, false, 2, "_NAMETYPE", keyword);
    }
    AddNotePointer(out, 2, name.NoteID);
    AddSourcePointer(out, 2, name.SourceID);
    // A level 1 line closes the NAME structure, so this one must come after the level 2 lines, the
    // note and source pointers included; otherwise those would belong to TITL. Only the preferred
    // name writes it, so a person with several names does not get several titles this way.
    if (preferred && !name.Title.empty())
        AddValue(out, false, 1, "TITL", name.Title);

    // The name's surety and date get no line in the file and are kept in the log instead.
    std::string warnings;
    if (name.Surety != 0)
        warnings += "...Surety: " + Surety().Label(name.Surety) + "\n";
    if (name.Date.StartDate.IsPresent())
        warnings += "...Date: " + name.Date.GetText() + "\n";
    if (!warnings.empty())
        Log(FormatStr(TextTable::Msg, "GED_NAMEUNSUP", GedcomLogNameText(name, ctx_.LogNameOptions),
                      static_cast<int>(name.PersonID)),
            warnings);
    return Emit(out);
}

bool GedcomRecordWriter::WriteGedcomNames(RecordId personId)
{
    const GenName* preferred = GetPreferredName(ctx_.Store.Names, personId);
    if (preferred == nullptr)
        return true;
    if (!WriteGedcomName(*preferred, true))
        return false;
    // The preferred name has been written first and is left out here by its address, not its text.
    // Two names that read the same are therefore both written, and GetPreferredName has to return
    // a pointer into this same table.
    for (const auto& [key, name] : ctx_.Store.Names.Range(personId)) {
        if (&name != preferred && !WriteGedcomName(name, false))
            return false;
    }
    return true;
}

// Writes one fact as a level 1 line and its level 2 details. The first line takes one of four
// forms: an attribute with its value, a user type that maps back to a tag of its own, EVEN with a
// TYPE line, or a plain event. A null fact writes nothing and counts as success. extraLines must
// be complete level 2 or deeper lines with their terminators.
bool GedcomRecordWriter::WriteGedcomFact(const GenFact* fact, bool familyFact,
                                         std::string_view extraLines)
{
    if (fact == nullptr)
        return true;
    const CodeTable& table = familyFact ? FamilyFacts() : PersonalFacts();
    const std::string_view tag = table.Tag(fact->Type);
    const bool hasDate = fact->Date.StartDate.IsPresent();
    // A date value that gave no date when it was read waits in the detail;
    // it goes back to the DATE line as a date phrase.
    std::string phrase;
    // The stored fact is const and stays as it is; a copy with the shortened detail takes its
    // place. It is declared out here because fact points to it until the method ends.
    std::optional<GenFact> withoutPhrase;
    // Looking for '[' first spares other facts the copy of their detail.
    if (!hasDate && fact->Detail.find('[') != std::string::npos) {
        std::string detail = fact->Detail;
        // The phrase has to fit on the one DATE line, hence the limit in bytes and the ban on line
        // breaks. When it is refused, phrase is cleared and fact still points to the stored
        // record, so the whole detail is written and nothing is lost.
        constexpr size_t MaxPhrase = 200;
        if (TakeGedcomDateKeptAsText(detail, phrase) && !phrase.empty() &&
            phrase.size() <= MaxPhrase && phrase.find_first_of("\r\n") == std::string::npos) {
            withoutPhrase = *fact;
            withoutPhrase->Detail = std::move(detail);
            fact = &*withoutPhrase;
        } else {
            phrase.clear();
        }
    }
    std::string out;
    if (IsAttributeType(fact->Type, familyFact)) {
        AddValue(out, true, 1, tag, fact->Detail);
    } else if (const std::string_view own = !familyFact && IsUserDefinedType(fact->Type, false)
                                                ? GedcomTagOfUserType(fact->GetUserType())
                                                : std::string_view();
               !own.empty()) {
        // A title that a name could not hold, or an AFN, goes back to the
        // line it came from.
        AddValue(out, true, 1, own, fact->GetDetailText());
    } else if (tag.empty() || IsUserDefinedType(fact->Type, familyFact)) {
        // A type outside the tables is kept as a plain event too.
        AddValue(out, true, 1, "EVEN", fact->GetDetailText());
        // The user's own name for the type comes first, then the table's label. Without either the
        // event stays a bare EVEN with no TYPE line.
        std::string type = fact->GetUserType();
        if (type.empty())
            type = table.Label(fact->Type);
        if (!type.empty())
            AddValue(out, false, 2, "TYPE", type);
    } else {
        out += "1 ";
        out += tag;
        // "Y" states that the event took place when the record has nothing more to say of it.
        // Detail, date and date phrase count for this; a place, note or source does not, so an
        // event known only by its place is written with "Y" and a PLAC line.
        if (fact->Detail.empty() && !hasDate && phrase.empty())
            out += " Y";
        out += "\r\n";
        if (!fact->Detail.empty())
            AddValue(out, true, 2, "_EVENTDETAIL", fact->Detail);
    }
    std::string warnings;
    if (hasDate) {
        out += FormatGedcomLine(2, "", "DATE", ExportDate(fact->Date, warnings));
    } else if (!phrase.empty()) {
        // DATE values keep their "@" single for calendar escapes, so a
        // phrase doubles its own.
        std::string value = "(";
        // A phrase "a@b" becomes "(a@@b)"; the parentheses are what marks a DATE value as a
        // phrase.
        for (const char c : phrase) {
            value += c;
            if (c == '@')
                value += '@';
        }
        value += ')';
        out += FormatGedcomLine(2, "", "DATE", value);
    }
    if (!fact->Place.empty())
        AddValue(out, false, 2, "PLAC", fact->Place);
    AddNotePointer(out, 2, fact->NoteID);
    AddSourcePointer(out, 2, fact->SourceID);
    // These lines join the fact as its last level 2 lines. They go into the same string before
    // Emit, so nothing can come between them and the event they belong to.
    out += extraLines;

    if (fact->Surety != 0)
        warnings += "...Surety: " + Surety().Label(fact->Surety) + "\n";
    // The callback is tested here as well as in Log, which saves looking up and formatting the
    // owner's names when there is no log.
    if (!warnings.empty() && ctx_.LogProblem) {
        std::string owner;
        if (familyFact) {
            if (const GenFamily* family = ctx_.Store.Families.Find(fact->ReferenceID)) {
                owner = UndefinedIfEmpty(
                            GedcomLogPersonName(ctx_.Store, family->PrimeID, ctx_.LogNameOptions)) +
                        " & " +
                        UndefinedIfEmpty(GedcomLogPersonName(ctx_.Store, family->PartnerID,
                                                             ctx_.LogNameOptions)) +
                        "[Family ID " + std::to_string(family->ID) + "]";
            }
        } else {
            owner = GedcomLogPersonName(ctx_.Store, fact->ReferenceID, ctx_.LogNameOptions) +
                    " [Person ID " + std::to_string(fact->ReferenceID) + "]";
        }
        Log(FormatStr(TextTable::Msg, "GED_FACTUNSUP", table.Label(fact->Type), owner), warnings);
    }
    return Emit(out);
}

bool GedcomRecordWriter::WriteAttachment(const GenAttach& attachment)
{
    // GEDCOM has no OBJE without a FILE line.
    if (attachment.Filename.empty()) {
        // The text tables have no entry for this yet; the English text is
        // the one the log shows.
        constexpr std::string_view english =
            "Attachment ID %d of %s has no file name and was not written\n";
        // A missing file name is a problem of the record and not of the output, so it is logged
        // and the method still returns true, letting the export go on.
        const bool familyAttachment = attachment.IsFamilyAttachment();
        const std::string owner = (familyAttachment ? "Family ID " : "Person ID ") +
                                  std::to_string(attachment.ReferenceID);
        std::string lines;
        if (!attachment.Detail.empty())
            lines = "...Detail: " + attachment.Detail + "\n";
        Log(FormatChecked(english, english, static_cast<long long>(attachment.ID), owner), lines);
        return true;
    }
    std::string out = "1 OBJE\r\n";
    if (!attachment.Fileinfo.empty())
        AddValue(out, false, 2, "FORM", GedcomFormOfMimeType(TidyFileInfo(attachment.Fileinfo)));
    if (!attachment.Detail.empty())
        AddValue(out, true, 2, "NOTE", attachment.Detail);
    if (!attachment.Filename.empty())
        AddValue(out, false, 2, "FILE", attachment.Filename);
    AddSourcePointer(out, 2, attachment.SourceID);
    return Emit(out);
}

// Writes one person in a fixed order. Names, facts and attachments are emitted by their own
// methods, so out must be emitted before each of those calls; lines still waiting in it would
// otherwise land behind theirs.
bool GedcomRecordWriter::WriteIndividual(const GenPerson& person)
{
    const RecordStore& store = ctx_.Store;
    const RecordId id = person.ID;
    ParentFamilyList parentFamilies;
    ListParentFamilies(store, parentFamilies, id);

    std::string out;
    AddRecordLine(out, 'I', id, "INDI");
    if (person.IsPrivate)
        out += "1 RESN Privacy\r\n";
    if (!EmitLine(out) || !WriteGedcomNames(id))
        return false;

    // Any code other than male or female is written as "?". For the intersex code this loses
    // something, so it is logged below.
    switch (person.BirthSex) {
    case BirthSexCode::Male:
        out += "1 SEX M\r\n";
        break;
    case BirthSexCode::Female:
        out += "1 SEX F\r\n";
        break;
    default:
        out += "1 SEX ?\r\n";
        break;
    }
    if (!EmitLine(out))
        return false;
    if (person.BirthSex == BirthSexCode::Intersex)
        Log(FormatStr(TextTable::Msg, "GED_INTERUNSUP",
                      GedcomLogPersonName(store, id, ctx_.LogNameOptions), static_cast<int>(id)),
            "");

    std::vector<ParentFamily> parents;
    for (const ParentFamily& listed : parentFamilies) {
        const GenFamily* family = listed.Family;
        // Families outside the export are dropped here, and with them their FAMC, PEDI and ADOP
        // lines.
        if (family == nullptr || !FamilyExported(family->ID))
            continue;
        // The packed value holds the relation to the prime above the low byte and the one to the
        // partner in it: 258, which is 1 * 256 + 2, gives ToPrime 1 and ToPartner 2. This is a
        // copy, so evening out the relations of a one-partner family below leaves the list alone.
        ParentFamily parent{family, static_cast<int32_t>(listed.Packed() >> 8),
                            static_cast<int32_t>(listed.Packed() & 0xFF)};
        // A family with one partner: the relation to the parent who is there
        // is the child's relation to the family.
        if (family->PrimeID == 0 && family->PartnerID != 0)
            parent.ToPrime = parent.ToPartner;
        else if (family->PartnerID == 0 && family->PrimeID != 0)
            parent.ToPartner = parent.ToPrime;
        parents.push_back(parent);
    }
    std::vector<std::pair<RecordId, std::string>> adoptions; // family, FAMC block
    for (const ParentFamily& parent : parents) {
        // Stays empty unless the child was adopted here. Relations 1 and 0 in a family with both
        // partners and a female prime make the prime the adopter and give "WIFE"; 1 and 1 give
        // "BOTH".
        std::string_view word;
        // A family with one partner has two equal relations by now, which would look like an
        // adoption by both; this flag sends it to the search for the single adopter.
        const bool onePartner = parent.Family->PrimeID == 0 || parent.Family->PartnerID == 0;
        if (!onePartner && parent.ToPrime == AdoptedRelation &&
            parent.ToPartner == AdoptedRelation) {
            word = "BOTH";
        } else if ((parent.ToPrime == AdoptedRelation) != (parent.ToPartner == AdoptedRelation) ||
                   (onePartner && parent.ToPrime == AdoptedRelation)) {
            const RecordId adopter =
                parent.ToPrime == AdoptedRelation && parent.Family->PrimeID != 0
                    ? parent.Family->PrimeID
                    : parent.Family->PartnerID;
            // The word follows the adopter's sex, not the place in the family, as HUSB and WIFE do
            // in WriteFamily. If the adopter is not found or is neither male nor female, there is
            // no word and the family gets no adoption lines.
            if (const GenPerson* adopterPerson = store.People.Find(adopter)) {
                if (adopterPerson->BirthSex == BirthSexCode::Male)
                    word = "HUSB";
                else if (adopterPerson->BirthSex == BirthSexCode::Female)
                    word = "WIFE";
            }
        }
        if (word.empty())
            continue;
        std::string block;
        AddPointer(block, 2, "FAMC", 'F', parent.Family->ID);
        block += "3 ADOP ";
        block += word;
        block += "\r\n";
        adoptions.push_back({parent.Family->ID, std::move(block)});
    }
    // An adoption event of the person takes the first adoption, so that a
    // reader finds one event, not two; the others get events of their own,
    // marked as this program's.
    const CodeRow* adoptionRow = adoptions.empty() ? nullptr : PersonalFacts().FindByTag("ADOP");
    // Serves both as a count and as the index of the next adoption to place. With three adoptions
    // and two adoption facts, the facts take numbers 0 and 1 and the loop after this one writes an
    // event for number 2. If the table has no ADOP row, no fact takes any and that loop writes
    // them all.
    size_t adoptionsWritten = 0;
    for (const auto& [key, fact] : store.PersonalFacts.Range(id)) {
        const bool takesAdoption = adoptionRow != nullptr && fact.Type == adoptionRow->Code &&
                                   adoptionsWritten < adoptions.size();
        if (!WriteGedcomFact(&fact, false,
                             takesAdoption ? adoptions[adoptionsWritten].second
                                           : std::string_view()))
            return false;
        adoptionsWritten += takesAdoption ? 1 : 0;
    }
    for (size_t i = adoptionsWritten; i < adoptions.size(); ++i) {
        out += "1 ADOP Y\r\n";
        out += adoptions[i].second;
        out += "2 _EVENTDETAIL ";
        out += AdoptedIntoFamily;
        // These lines bypass AddValue, so the "@" signs are doubled by hand. Family 7 ends the
        // line with "@@F7@@", which a reader turns into the text "@F7@" and does not take for a
        // pointer.
        out += " @@F";
        out += std::to_string(adoptions[i].first);
        out += "@@\r\n";
    }
    // Indexed by relation code, so the order must not change and a new code needs its word in the
    // matching place.
    static constexpr std::array<std::string_view, 7> PedigreeWords = {
        "birth", "adopted", "step", "foster", "sealing", "other", "unknown"};
    for (const ParentFamily& parent : parents) {
        AddPointer(out, 1, "FAMC", 'F', parent.Family->ID);
        // One PEDI line can name only one relation, so it needs both to be equal and within 0 to
        // 6. Differing relations are left to the ADOP lines above and to the warnings of
        // WriteFamily.
        if (parent.ToPrime == parent.ToPartner && parent.ToPrime >= 0 &&
            parent.ToPrime < static_cast<int32_t>(PedigreeWords.size())) {
            out += "2 PEDI ";
            out += PedigreeWords[static_cast<size_t>(parent.ToPrime)];
            out += "\r\n";
        }
        if (ctx_.IncludeNotes) {
            // The note of a child link belongs to one family, so it goes below that family's FAMC
            // line and not to the person as a whole.
            for (const GenChild* link : store.LinksOfChild(id)) {
                if (link->FamilyID == parent.Family->ID)
                    AddNotePointer(out, 2, link->NoteID);
            }
        }
    }
    for (const GenFamily* family : store.FamiliesOfPartner(id)) {
        if (FamilyExported(family->ID))
            AddPointer(out, 1, "FAMS", 'F', family->ID);
    }
    if (!person.UserID.empty())
        AddValue(out, false, 1, "REFN", person.UserID);
    AddNotePointer(out, 1, person.NoteID);
    AddSourcePointer(out, 1, person.SourceID);
    // Empties out before the attachments, which emit themselves as level 1 structures of their
    // own.
    if (!EmitLine(out))
        return false;
    for (const auto& [key, attachment] : store.PersonalAttachments.Range(id)) {
        if (!WriteAttachment(attachment))
            return false;
    }
    ++peopleWritten_;
    return true;
}

// Writing a person adds to the sets of notes and sources but not to Sets->People, so the set can
// be walked directly.
bool GedcomRecordWriter::WriteGedcomIndividuals()
{
    if (ctx_.WholeDatabase) {
        for (const auto& [id, person] : ctx_.Store.People) {
            if (!ProgressStep())
                return true;
            if (!WriteIndividual(person))
                return false;
        }
        return true;
    }
    for (const RecordId id : ctx_.Sets->People) {
        const GenPerson* person = ctx_.Store.People.Find(id);
        if (person == nullptr)
            continue;
        if (!ProgressStep())
            return true;
        if (!WriteIndividual(*person))
            return false;
    }
    return true;
}

// ---- FAM ----------------------------------------------------------------

bool GedcomRecordWriter::WriteFamily(const GenFamily& family)
{
    const RecordStore& store = ctx_.Store;
    const RecordId id = family.ID;
    std::string out;
    AddRecordLine(out, 'F', id, "FAM");
    // The record line has to be out before the facts, which emit their own lines.
    if (!EmitLine(out))
        return false;
    for (const auto& [key, fact] : store.FamilyFacts.Range(id)) {
        if (!WriteGedcomFact(&fact, true))
            return false;
    }

    const GenPerson* husband = store.People.Find(family.PrimeID);
    const GenPerson* wife = store.People.Find(family.PartnerID);
    // A missing partner counts as 0. Sexes 2 and 1 swap, as do 2 and 0, and 0 and 1, so a man
    // entered alone as the partner is written as HUSB. The pairs 1 and 1, and 2 and 2, keep their
    // places.
    const int sexA = husband != nullptr ? husband->BirthSex : 0;
    const int sexB = wife != nullptr ? wife->BirthSex : 0;
    // The prime is the husband unless that puts a woman there or a man
    // in the wife's place; a couple of one sex stays as it is, so that a
    // file read back (where HUSB gives the prime) is written the same.
    if ((sexA == 2 && sexB != 2) || (sexB == 1 && sexA != 1))
        std::swap(husband, wife);
    if (husband != nullptr && husband->ID != 0 && PersonExported(husband->ID))
        AddPointer(out, 1, "HUSB", 'I', husband->ID);
    if (wife != nullptr && wife->ID != 0 && PersonExported(wife->ID))
        AddPointer(out, 1, "WIFE", 'I', wife->ID);

    // The children in their stored order. Numbered families sort by their
    // numbers alone, which needs none of the birth dates that the family
    // list would look up for every child.
    std::vector<const GenChild*> children;
    const auto links = store.ChildLinks.Range(id);
    // Only the first link is examined: a number there makes the family count as numbered, while 0,
    // or a family without children, leads to the list below. Links with equal numbers keep their
    // stored order through the stable sort.
    if (links.begin() != links.end() && links.begin()->second.Ordinal != 0) {
        for (const auto& [key, link] : links)
            children.push_back(&link);
        std::stable_sort(
            children.begin(), children.end(),
            [](const GenChild* a, const GenChild* b) { return a->Ordinal < b->Ordinal; });
    } else {
        ChildInfoList listed;
        ListFamilyChildren(store, listed, id, ChildSortByOrdinal);
        // The link pointers are used after the list is cleared, so they must point to records that
        // outlive it.
        for (const ChildInfo& info : listed)
            children.push_back(info.Link);
        ClearOwnedList(listed);
    }
    // The partners' names appear only in the rare warning about a child, so
    // they are formatted when the first warning needs them.
    std::string partnerNames;
    // Two flags are needed because both names may turn out empty: without partnersLookedUp, such a
    // family would look them up again for each child with a warning.
    bool partnerNamed = false;
    bool partnersLookedUp = false;
    for (const GenChild* child : children) {
        const GenChild& link = *child;
        if (!ctx_.WholeDatabase && !PersonExported(link.PersonID))
            continue;
        AddPointer(out, 1, "CHIL", 'I', link.PersonID);
        // The rest of the loop only collects warnings, which is wasted work without a log.
        if (!ctx_.LogProblem)
            continue;
        std::string warnings;
        if (link.SourceID != 0 && ctx_.IncludeSources)
            warnings += "...Source: ID " + std::to_string(link.SourceID) + "\n";
        // Equal relations are written as PEDI by WriteIndividual and need no warning. Of two
        // different ones, an adopted one is left to the ADOP lines there and the other is
        // reported: 1 and 2 give one line, for the step relation, while 0 and 2 give two.
        if (link.Parent1Relation.Type != link.Parent2Relation.Type) {
            for (const ParentRelation* relation : {&link.Parent1Relation, &link.Parent2Relation}) {
                if (relation->ParentID == 0 || relation->Type == AdoptedRelation)
                    continue;
                warnings += "...Relationship: " + Relations().Label(relation->Type) +
                            " - to parent " +
                            UndefinedIfEmpty(GedcomLogPersonName(store, relation->ParentID,
                                                                 ctx_.LogNameOptions)) +
                            " [Person ID " + std::to_string(relation->ParentID) + "] \n";
            }
        }
        if (!warnings.empty() && !partnersLookedUp) {
            const std::string name1 =
                GedcomLogPersonName(store, family.PrimeID, ctx_.LogNameOptions);
            const std::string name2 =
                GedcomLogPersonName(store, family.PartnerID, ctx_.LogNameOptions);
            // Taken from the plain names, because the next line puts a substitute text in place of
            // an empty one.
            partnerNamed = !name1.empty() || !name2.empty();
            partnerNames = UndefinedIfEmpty(name1) + " & " + UndefinedIfEmpty(name2);
            partnersLookedUp = true;
        }
        if (!warnings.empty() && partnerNamed)
            Log(FormatStr(TextTable::Msg, "GED_KIDUNSUP",
                          GedcomLogPersonName(store, link.PersonID, ctx_.LogNameOptions),
                          static_cast<int>(link.PersonID), partnerNames, static_cast<int>(id)),
                warnings);
    }
    if (!family.UserID.empty())
        AddValue(out, false, 1, "REFN", family.UserID);
    AddNotePointer(out, 1, family.NoteID);
    AddSourcePointer(out, 1, family.SourceID);
    if (!EmitLine(out))
        return false;
    for (const auto& [key, attachment] : store.FamilyAttachments.Range(id)) {
        if (!WriteAttachment(attachment))
            return false;
    }
    // Counted only once the family's lines and attachments have all been accepted, so a failed
    // write leaves it out.
    ++familiesWritten_;
    return true;
}

// Has to run before the notes and sources, since WriteFamily adds to both sets. It leaves
// Sets->Families alone, so the loop over that set is not disturbed.
bool GedcomRecordWriter::WriteGedcomFamilies()
{
    if (ctx_.WholeDatabase) {
        for (const auto& [id, family] : ctx_.Store.Families) {
            if (!ProgressStep())
                return true;
            if (!WriteFamily(family))
                return false;
        }
        return true;
    }
    for (const RecordId id : ctx_.Sets->Families) {
        const GenFamily* family = ctx_.Store.Families.Find(id);
        if (family == nullptr)
            continue;
        if (!ProgressStep())
            return true;
        if (!WriteFamily(*family))
            return false;
    }
    return true;
}

} // namespace kestrin
