/*
 * Turns picked person or family records into a TreePad outline and writes it to a file in two
 * stages. First the whole outline is formed in memory as UTF-8 with plain line feeds: one walk
 * puts the ids in order, adds a root node, then lets a callback append each record as a level 1
 * node followed by its facts at level 2. Every node passes through the same function, which keeps
 * the layout that marks where a node starts and ends. Then the finished text is written line by
 * line with CR LF endings, in one encoding chosen for the whole file. An empty outline means there
 * is nothing to export, and no file is written.
 */
#include "exchange/treepad_export.h"

#include "model/access.h"
#include "model/atomic_file.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "reports/framework/copy_text.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kestrin {
namespace {

// Also used for the closing node of a stopped run, which belongs to no record.
constexpr std::string_view FamilyNodeColour = "00000000";
// Stands for the record's name while the fact heading is put in sentence
// case, so that the name itself keeps its case.
constexpr std::string_view NamePlaceholder = "\x01";

// Returns the line without a break, so callers add their own before or after it.
std::string Rule()
{
    return std::string(70, '-');
}

// A node title is one line: line breaks in stored names become blanks.
std::string TitleText(std::string_view text)
{
    // AppendNode puts the level digit on the line right after the title, so a break inside the
    // title would push the digit down and the node would be misread. A CR LF pair becomes two
    // blanks.
    std::string title(text);
    std::replace_if(
        title.begin(), title.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return title;
}

// A body line that reads as the end-of-node line gets a leading blank.
std::string SafeBody(std::string_view body)
{
    // The test is on the start of a line, so a line with more text after the marker is shifted
    // too, while a marker further along a line stays as it is. For "a\n<end node>\nb" the slices
    // are 0-2, 2-13 and 13-14, and the result is "a\n <end node>\nb".
    constexpr std::string_view marker = "<end node>";
    std::string out;
    out.reserve(body.size());
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        // The slice includes its line feed, so copying it keeps the break. The last line may have
        // none and then runs to the end of the body.
        size_t stop = end == std::string_view::npos ? body.size() : end + 1;
        std::string_view line = body.substr(start, stop - start);
        if (line.starts_with(marker))
            out += ' ';
        out += line;
        start = stop;
    }
    return out;
}

// Appends one complete node. Level 0 also writes the file's opening line, so the root node has to
// come first and occur once. The colour is used at level 1 alone; other levels pass an empty one.
void AppendNode(std::string& out, int level, std::string_view colour, std::string_view title,
                std::string_view body)
{
    if (level == 0)
        out += "<Treepad version 6.0>\n";
    out += "dt=Text\n";
    if (level == 1) {
        out += "nft=30;";
        out += colour;
        out += ";0008;01;MS Sans Serif\n";
    }
    out += "<node>\n";
    out += TitleText(title);
    out += '\n';
    // Gives a single digit, so the level must stay within 0 to 9; the callers here use 0, 1 and 2.
    out += static_cast<char>('0' + level);
    out += '\n';
    out += SafeBody(body);
    // Ends the body's last line, so that the end line starts a line of its own even when the body
    // has no final break. A body that already ends in one leaves an empty line here.
    out += '\n';
    out += TreePadEndNodeLine;
    out += '\n';
}

void AppendRootNode(std::string& out, const RecordStore& store, bool people, const Clock& clock)
{
    // Read once, so that title and body show the same time.
    const std::string now = CurrentDateTimeText(clock, true);
    std::string title = GetMsgStr(people ? "TPD_NEVRAPPL" : "TPD_NEVRAFAM") + ": " + now;
    std::string body = GetMsgStr(people ? "TPD_PPLEXP" : "TPD_FAMEXP") + " - " + now + "\n";
    const std::pair<const char*, const std::string*> lines[] = {
        {"STR_DATABASE", &store.Header.DBInfo},
        {"STR_RESRCHR", &store.Header.Researcher},
        {"STR_COMMENT", &store.Header.Comment},
    };
    for (const auto& [key, text] : lines) {
        if (!text->empty())
            body += GetGeneralStr(key) + ":  " + *text + "\n";
    }
    AppendNode(out, 0, {}, title, body);
}

// Level 1 places this node beside the records, after the last record's facts, rather than inside
// that record.
void AppendIncompleteNode(std::string& out)
{
    const std::string text = GetMsgStr("MSG_RPT_INCOMPLETE");
    AppendNode(out, 1, FamilyNodeColour, text, text + "\n");
}

void AppendFactNode(std::string& out, const RecordStore& store, const GenFact& fact,
                    std::string_view ownerName)
{
    const std::string label = FactTypeLabel(fact);
    // The case change has to come before the name is put in; the other way round it would alter
    // the name's capitals as well.
    std::string heading = ChangeTextCase(
        FormatStr(TextTable::Msg, "TPD_FACTFOR", label, NamePlaceholder), CaseSentence);
    // If the message text has no place for the name, the heading is used as it stands.
    if (size_t at = heading.find(NamePlaceholder); at != std::string::npos)
        heading.replace(at, NamePlaceholder.size(), ownerName);
    AppendNode(out, 2, {}, label,
               heading + TreePadFactText(store, fact) + GetMsgStr("TPD_ENDARTICLE"));
}

std::string OtherNamesText(const RecordStore& store, RecordId personId, uint16_t nameOptions)
{
    const auto names = store.Names.Range(personId);
    // With fewer than two names there is nothing to add, since the node's title already shows the
    // person's name.
    if (std::distance(names.begin(), names.end()) < 2)
        return {};
    const GenName* preferred = GetPreferredName(store.Names, personId);
    std::string text = "\n" + Rule() + "\n" + GetMsgStr("TPD_ADDNAMES") + ":\n" + Rule();
    for (const auto& [id, name] : names) {
        // Compared by address, so the loop must bind the stored names by reference; a copy would
        // never match. Without a preferred name, all names are listed.
        if (&name == preferred)
            continue;
        text += "\n" + GetGeneralStr("STR_OTHNAME") + ": " + name.GetText(nameOptions) + "\n";
        text += GetGeneralStr("STR_TYPE") + ": " + NameTypes().Label(name.Type) + "    " +
                GetGeneralStr("STR_DATE") + ": " + name.Date.GetText() + "\n";
        text += GetGeneralStr("STR_SURETY") + ": " + Surety().Label(name.Surety) + "    " +
                GetGeneralStr("STR_NAMEPREF") + ": " +
                GetGeneralStr(name.IsPreferred ? "STR_YES" : "STR_NO") + "\n";
        text += TreePadNoteText(store, name.NoteID);
        text += TreePadSourceText(store, name.SourceID);
    }
    return text;
}

void AppendPerson(std::string& out, const RecordStore& store, const GenPerson& person,
                  uint16_t nameOptions)
{
    const std::string name = GetPersonNameStyled(&store.Names, person.ID, nameOptions);
    std::string body = TreePadPersonInfo(store, person, nameOptions) +
                       TreePadNoteText(store, person.NoteID) +
                       TreePadSourceText(store, person.SourceID) +
                       OtherNamesText(store, person.ID, nameOptions) + GetMsgStr("TPD_ENDARTICLE");
    AppendNode(out, 1, TreePadSexColour(person.BirthSex), name, body);
    // A fact has no link to its owner except its position: the level 2 nodes belong to the level 1
    // node before them, so they must follow it directly.
    for (const auto& [owner, fact] : store.PersonalFacts.Range(person.ID))
        AppendFactNode(out, store, fact, name);
}

std::string DateOrDashes(const GenDate& date)
{
    std::string text = date.GetText();
    return text.empty() ? std::string("----") : text;
}

void AppendFamily(std::string& out, const RecordStore& store, const GenFamily& family,
                  bool storedChildOrder, uint16_t nameOptions)
{
    // The family name is formed with fixed options; nameOptions affects just the names in the list
    // of children.
    const std::string name = FormatFamilyName(store, family.ID, 0, 0x2006);
    std::string body =
        FormatStr(TextTable::Msg, "TPD_FAMINFO1", name, family.ID, UserIdOrNone(family.UserID)) +
        TreePadNoteText(store, family.NoteID) + TreePadSourceText(store, family.SourceID);
    ChildInfoList children;
    ListFamilyChildren(store, children, family.ID,
                       storedChildOrder ? ChildSortByOrdinal : ChildSortByBirth);
    if (!children.empty()) {
        body += "\n" + Rule() + "\n" + GetKinStr("REL_C_PLURAL") + ":\n" + Rule() + "\n";
        for (const ChildInfo& child : children) {
            if (child.Person == nullptr)
                continue;
            body += (child.Name != nullptr ? child.Name->GetText(nameOptions) : std::string()) +
                    "    " + GetGeneralStr("STR_BORN") + ": " + DateOrDashes(child.BirthDate) +
                    "    " + GetGeneralStr("STR_DIED") + ": " + DateOrDashes(child.DeathDate) +
                    "\n";
        }
    }
    // Cleared after the loop, when the body already holds its own copies of the children's names
    // and dates.
    ClearOwnedList(children);
    body += GetMsgStr("TPD_ENDARTICLE");
    AppendNode(out, 1, FamilyNodeColour, name, body);
    for (const auto& [owner, fact] : store.FamilyFacts.Range(family.ID))
        AppendFactNode(out, store, fact, name);
}

std::vector<RecordId> AscendingIds(std::span<const RecordId> ids)
{
    std::vector<RecordId> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    // unique removes only neighbouring duplicates, so it relies on the sort above: 7, 3, 7 becomes
    // 3, 7, 7 and then 3, 7. A record picked twice is thus exported once.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// The walk shared by both exports: cursor, progress above the threshold,
// root node, one record at a time, and the closing node when aborted.
template <class AppendRecord>
TreePadText BuildOutline(const RecordStore& store, std::span<const RecordId> picked, bool people,
                         Progress& progress, WaitCursor& waitCursor, const Clock& clock,
                         AppendRecord appendRecord)
{
    TreePadText result;
    const std::vector<RecordId> ids = AscendingIds(picked);
    // Leaving before the root node keeps the text empty, which RunTreePadExport takes as nothing
    // to write.
    if (ids.empty())
        return result;
    const char* countKey = people ? "TPD_PERRECCNT" : "TPD_FAMRECCNT";
    const int count = static_cast<int>(ids.size());
    // Held in an optional so that it can end before the function does: a short run keeps the wait
    // cursor throughout, a longer one gives it up before the progress display starts. A count
    // equal to the threshold is still a short run.
    std::optional<WaitCursorGuard> cursor(std::in_place, waitCursor);
    std::optional<ProgressRun> run;
    if (ids.size() > TreePadProgressThreshold) {
        cursor.reset();
        run.emplace(progress, FormatStr(TextTable::Msg, countKey, count), count, true);
    }
    AppendRootNode(result.Text, store, people, clock);
    for (int i = 0; i < count; ++i) {
        if (run) {
            // Shows the number of records already handled, so the first step shows 0 and the last
            // count - 1.
            progress.SetPosition(i);
            progress.SetText(FormatStr(TextTable::Msg, countKey, i));
            // Tested between records, so a stopped outline holds complete records, each with all
            // its facts. Runs without a progress display cannot be stopped.
            if (progress.Aborted()) {
                result.Aborted = true;
                AppendIncompleteNode(result.Text);
                break;
            }
        }
        appendRecord(result.Text, ids[i]);
    }
    return result;
}

// The caller passes the same buffer for each line, so its memory is reused. Write results are not
// checked here; the caller's loop looks at writer.Failed().
void WriteLine(AtomicFileWriter& writer, std::string_view line, bool win1252, std::string& buffer)
{
    if (win1252) {
        buffer.clear();
        Utf8ToWin1252(line, buffer);
        writer.Write(buffer);
    } else {
        writer.Write(line);
    }
    writer.Write("\r\n");
}

} // namespace

std::string_view TreePadSexColour(int birthSex)
{
    switch (birthSex) {
    case BirthSexCode::Unknown:
        return "00006699";
    case BirthSexCode::Male:
        return "00FF0000";
    case BirthSexCode::Female:
        return "000000FF";
    case BirthSexCode::Intersex:
        return "0000FF00";
    default:
        return "00000000";
    }
}

std::string TreePadPersonInfo(const RecordStore& store, const GenPerson& person,
                              uint16_t nameOptions)
{
    return FormatStr(TextTable::Msg, "TPD_PERINFO1",
                     GetPersonNameStyled(&store.Names, person.ID, nameOptions), person.ID,
                     GetGeneralStr(BirthSexWordKey(person.BirthSex)), UserIdOrNone(person.UserID),
                     GetGeneralStr(person.IsPrivate ? "STR_TRUE" : "STR_FALSE"));
}

// An id of 0 or one not in the store gives an empty text, so callers can join the result without
// testing. No break is added between the heading message and the rule, so one has to come from the
// message itself.
std::string TreePadNoteText(const RecordStore& store, RecordId noteId)
{
    const GenNote* note = noteId == 0 ? nullptr : store.Notes.Find(noteId);
    if (note == nullptr)
        return {};
    return Rule() + "\n" +
           FormatStr(TextTable::Msg, "TPD_NOTEHEAD", note->ID, note->Date.GetText()) + Rule() +
           "\n" +
           FormatStr(TextTable::Msg, "TPD_EVIDDETAIL", MarkupToPlainText(note->Detail, true));
}

std::string TreePadSourceText(const RecordStore& store, RecordId sourceId)
{
    const GenSource* source = sourceId == 0 ? nullptr : store.Sources.Find(sourceId);
    if (source == nullptr)
        return {};
    std::string text =
        Rule() + "\n" +
        FormatStr(TextTable::Msg, "TPD_SRCEHEAD", source->ID, source->Date.GetText()) + Rule() +
        "\n" +
        FormatStr(TextTable::Msg, "TPD_SRCEEXTRA", source->SourceTitle, source->SourceLocation,
                  source->SourceAuthor) +
        FormatStr(TextTable::Msg, "TPD_EVIDDETAIL", MarkupToPlainText(source->Detail, true));
    const GenHolder* holder =
        source->HolderID == 0 ? nullptr : store.Repositories.Find(source->HolderID);
    // The repository is optional: without one, the source text simply ends after its detail.
    if (holder != nullptr)
        text += FormatStr(TextTable::Msg, "TPD_SRCEREPO", holder->ID,
                          FormatHolderText(*holder, MarkupPlain));
    return text;
}

std::string TreePadFactText(const RecordStore& store, const GenFact& fact)
{
    return GetGeneralStr("STR_SURETY") + ": " + Surety().Label(fact.Surety) + "    " +
           GetGeneralStr("STR_DATE") + ": " + fact.Date.GetText() + "\n" +
           GetGeneralStr("STR_PLACE") + ": " + fact.Place + "\n" + GetGeneralStr("STR_DETAIL") +
           ": " + (IsUserDefinedFact(fact) ? fact.GetDetailText() : fact.Detail) + "\n" +
           TreePadNoteText(store, fact.NoteID) + TreePadSourceText(store, fact.SourceID);
}

TreePadText TreePadPeopleText(const RecordStore& store, std::span<const RecordId> ids,
                              Progress& progress, WaitCursor& cursor, const Clock& clock,
                              const DisplaySettings& display)
{
    const uint16_t nameOptions = display.NameOptions(name_options::Default);
    // The lambda captures by reference, which holds because BuildOutline calls it before
    // returning. An id missing from the store adds no node but still counts as a progress step.
    return BuildOutline(store, ids, true, progress, cursor, clock,
                        [&](std::string& out, RecordId id) {
                            if (const GenPerson* person = store.People.Find(id))
                                AppendPerson(out, store, *person, nameOptions);
                        });
}

TreePadText TreePadFamiliesText(const RecordStore& store, std::span<const RecordId> ids,
                                bool storedChildOrder, Progress& progress, WaitCursor& cursor,
                                const Clock& clock, const DisplaySettings& display)
{
    const uint16_t nameOptions = display.NameOptions(name_options::Default);
    return BuildOutline(store, ids, false, progress, cursor, clock,
                        [&](std::string& out, RecordId id) {
                            if (const GenFamily* family = store.Families.Find(id))
                                AppendFamily(out, store, *family, storedChildOrder, nameOptions);
                        });
}

bool WriteTreePadText(AtomicFileWriter& writer, std::string_view text)
{
    // Decided on the whole text before the first byte goes out, since a file can have only one
    // encoding. A single character outside Windows-1252 makes the entire file UTF-8, marked by the
    // byte order mark.
    const bool win1252 = FitsWin1252(text);
    if (!win1252)
        writer.Write("\xEF\xBB\xBF");
    std::string buffer;
    size_t start = 0;
    while (start < text.size() && !writer.Failed()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        WriteLine(writer, text.substr(start, end - start), win1252, buffer);
        // Skips the line feed, as WriteLine adds its own ending. Both "a\nb" and "a\nb\n" give two
        // lines: a last line without a break gets one, and a final break adds no empty line.
        start = end + 1;
    }
    return !writer.Failed();
}

CommandResult WriteTreePadFile(const std::filesystem::path& path, std::string_view text)
{
    AtomicFileWriter writer(path);
    // The order matters, and each step runs only if the one before succeeded, so a failed write is
    // never committed.
    if (writer.Open() && WriteTreePadText(writer, text) && writer.Commit())
        return CommandResult::Success();
    return CommandResult::Failure(TextTable::Err, "ERR_EXPORT_WRITEFAILED",
                                  {path.string(), writer.Error()});
}

CommandResult RunTreePadExport(const RecordStore& store, int reportId,
                               std::span<const RecordId> ids, const std::filesystem::path& path,
                               bool storedChildOrder, Progress& progress, WaitCursor& cursor,
                               const Clock& clock, const DisplaySettings& display)
{
    TreePadText outline;
    if (reportId == TreePadPeopleReportId)
        outline = TreePadPeopleText(store, ids, progress, cursor, clock, display);
    else if (reportId == TreePadFamiliesReportId)
        outline =
            TreePadFamiliesText(store, ids, storedChildOrder, progress, cursor, clock, display);
    // Reached with no ids or with a report id that is neither of the two; both count as success
    // and leave the path untouched. Any other run has at least the root node.
    if (outline.Text.empty())
        return CommandResult::Success();
    // A stopped run is written like a complete one: its last node says so.
    return WriteTreePadFile(path, outline.Text);
}

} // namespace kestrin
