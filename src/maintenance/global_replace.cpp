#include "maintenance/global_replace.h"

#include "model/atomic_file.h"
#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/paths.h"
#include "model/progress.h"
#include "model/record_fields.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

namespace kestrin {

namespace {

// Name display options of the log: the given names and the surname as
// stored.
constexpr uint16_t LogNameOptions = 14;
// The family's name with its male partner first and its id appended.
constexpr uint16_t LogFamilyNameOptions = 0x6000;

// Stands for the owner's name while the fact line is put into sentence
// case: a private-use character no case mapping touches and no stored text
// is expected to hold.
constexpr char32_t OwnerPlaceholder = 0xE000;

bool IsWordChar(char32_t c)
{
    return c == '_' || IsAsciiDigit(c) || IsTextLetter(c);
}

// The characters of a text with the byte offset each starts at (one more
// offset closes the last), compared folded when case does not matter.
struct Chars
{
    std::u32string Compared;
    std::vector<size_t> Offsets;
};

Chars DecodeForSearch(std::string_view text, bool matchCase)
{
    Chars chars;
    chars.Compared.reserve(text.size());
    chars.Offsets.reserve(text.size() + 1);
    size_t pos = 0;
    while (pos < text.size()) {
        chars.Offsets.push_back(pos);
        const char32_t c = NextCodePoint(text, pos);
        chars.Compared.push_back(matchCase ? c : ToLowerChar(c));
    }
    chars.Offsets.push_back(text.size());
    return chars;
}

// The last character of a UTF-8 text; 0 for an empty one.
char32_t LastChar(std::string_view text)
{
    if (text.empty())
        return 0;
    size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    size_t pos = start;
    char32_t c = NextCodePoint(text, pos);
    // A stray continuation byte decodes alone; the last one counts.
    while (pos < text.size())
        c = NextCodePoint(text, pos);
    return c;
}

char32_t CharAt(std::string_view text, size_t pos)
{
    return NextCodePoint(text, pos);
}

bool IsUserFactType(const GenFact& fact)
{
    return fact.Type ==
           (fact.IsFamilyFact() ? codes::FamilyUserDefined : codes::PersonalUserDefined);
}

const std::string& FactTypeLabel(const GenFact& fact)
{
    return fact.IsFamilyFact() ? FamilyFacts().Label(fact.Type) : PersonalFacts().Label(fact.Type);
}

// The type text of a fact: its code's label, or the fact's own type name
// for a user-defined type that has one.
std::string FactTypeText(const GenFact& fact)
{
    if (IsUserFactType(fact)) {
        std::string own = fact.GetUserType();
        if (!own.empty())
            return own;
    }
    return FactTypeLabel(fact);
}

std::string PersonalFactLine(const RecordStore& store, const GenFact& fact, const std::string& type)
{
    std::string placeholder;
    AppendUtf8(placeholder, OwnerPlaceholder);
    std::string line = ChangeTextCase(
        FormatStr(TextTable::Msg, "MSG_THISFACTFOR", type, placeholder), CaseSentence);
    // The name goes in as plain text after the case change, so that neither
    // a "%" in it nor the case rule alters it.
    const size_t at = line.find(placeholder);
    if (at != std::string::npos)
        line.replace(at, placeholder.size(),
                     GetPersonNameStyled(&store.Names, fact.ReferenceID, LogNameOptions));
    return line;
}

std::string IdLine(std::string_view idKey, RecordId id, std::string_view fieldKey,
                   std::string_view preview)
{
    std::string line = "* ";
    line += GetGeneralStr(idKey);
    line += ' ';
    line += std::to_string(id);
    line += " (";
    line += GetGeneralStr(fieldKey);
    line += ": ";
    line += preview;
    line += ")\n";
    return line;
}

std::string AttachmentLine(const GenAttach& attachment)
{
    const bool family = attachment.IsFamilyAttachment();
    std::string line = "* ";
    line += GetGeneralStr(family ? "STR_FAMATTCH" : "STR_PERSATTCH");
    line += " [";
    line += GetGeneralStr(family ? "STR_FIDABBREV" : "STR_PIDABBREV");
    line += ':';
    line += std::to_string(attachment.ReferenceID);
    line += "] (";
    line += GetGeneralStr("STR_DETAIL");
    line += ": ";
    line += MakeTextPreview(attachment.Detail, family ? 52 : 50);
    line += ")\n";
    return line;
}

// One run: the options, the running totals and the scope the edits go
// through.
class ReplaceRun
{
  public:
    ReplaceRun(EditScope& scope, const ReplaceOptions& options, Progress* progress)
        : scope(scope), store(scope.Store()), options(options), progress(progress)
    {
    }

    ReplaceResult Run();

  private:
    bool Ticked(int kind) const { return (options.Kinds & (1 << kind)) != 0; }
    int Mask(int kind) const { return options.Masks[static_cast<size_t>(kind)]; }
    static bool Ticked(int mask, RecordField field)
    {
        return HasField(FieldList::Edit, static_cast<uint32_t>(mask), field);
    }

    // Replaces in a copy of the field; the record is edited only when
    // something was replaced, so a run without a hit changes nothing.
    template <class R> void ReplaceField(const R& record, std::string R::*field)
    {
        std::string text;
        if (ReplaceInto(record.*field, text) > 0)
            scope.SetText(record, field, std::move(text));
    }
    int Replace(std::string& text)
    {
        std::string out;
        const int count = ReplaceInto(text, out);
        if (count > 0)
            text = std::move(out);
        return count;
    }
    // The same, leaving the text alone: out gets the new text when there
    // was a hit.
    int ReplaceInto(std::string_view text, std::string& out)
    {
        const int count =
            ReplaceTextInto(text, options.Search, options.Replacement, options.MatchCase,
                            options.WholeWords, out, &result.Unchanged);
        result.Replacements += count;
        return count;
    }
    void Step()
    {
        ProcessPendingEvents();
        if (progress != nullptr)
            progress->SetPosition(++position);
    }
    // A record that changed is logged and counted; its line is made only
    // then.
    template <class MakeLine> void LogWith(int before, MakeLine makeLine)
    {
        if (result.Replacements > before && options.LogChanges) {
            result.LogBody += makeLine();
            ++result.ChangedRecords;
        }
    }

    void Names();
    void Facts(const FACTMULTIMAP& facts);
    void Fact(const GenFact& fact, int mask);
    void Notes();
    void Sources();
    void Attachments(const ATTACHMULTIMAP& attachments);
    void Repositories();

    EditScope& scope;
    RecordStore& store;
    const ReplaceOptions& options;
    Progress* progress;
    int position = 0;
    ReplaceResult result;
};

ReplaceResult ReplaceRun::Run()
{
    if (Ticked(ReplaceNames))
        Names();
    if (Ticked(ReplaceFacts)) {
        Facts(store.PersonalFacts);
        Facts(store.FamilyFacts);
    }
    if (Ticked(ReplaceNotes))
        Notes();
    if (Ticked(ReplaceSources))
        Sources();
    if (Ticked(ReplaceAttachments)) {
        Attachments(store.PersonalAttachments);
        Attachments(store.FamilyAttachments);
    }
    if (Ticked(ReplaceRepositories))
        Repositories();
    return std::move(result);
}

void ReplaceRun::Names()
{
    const int mask = Mask(ReplaceNames);
    for (const auto& [key, name] : std::as_const(store.Names)) {
        Step();
        const int before = result.Replacements;
        if (Ticked(mask, RecordField::Surname))
            ReplaceField(name, &GenName::Surname);
        if (Ticked(mask, RecordField::Given))
            ReplaceField(name, &GenName::Given);
        if (Ticked(mask, RecordField::Familiar))
            ReplaceField(name, &GenName::Familiar);
        if (Ticked(mask, RecordField::TitleAndSuffix)) {
            ReplaceField(name, &GenName::Title);
            ReplaceField(name, &GenName::Suffix);
        }
        LogWith(before, [&, &name = name] {
            return "* " + GetGeneralStr("STR_NAME") + ": " + name.GetText(LogNameOptions) + "\n";
        });
    }
}

void ReplaceRun::Facts(const FACTMULTIMAP& facts)
{
    const int mask = Mask(ReplaceFacts);
    for (const auto& [key, fact] : facts) {
        Step();
        Fact(fact, mask);
    }
}

void ReplaceRun::Fact(const GenFact& fact, int mask)
{
    const int before = result.Replacements;
    std::string type = FactTypeText(fact);
    // Only a user-defined type carrying a name of its own can be renamed;
    // the labels of the code tables never change.
    const bool ownType = IsUserFactType(fact) && !type.empty() && type != FactTypeLabel(fact);

    // The new detail, when one is made.
    std::optional<std::string> detail;
    if (Ticked(mask, RecordField::FactType) && ownType && Replace(type) > 0)
        detail = fact.BuildUserTypeDetail(type);

    std::string place;
    const bool placeChanged =
        Ticked(mask, RecordField::FactPlace) && ReplaceInto(fact.Place, place) > 0;

    if (Ticked(mask, RecordField::FactDetail)) {
        std::string text = IsUserFactType(fact) ? fact.GetDetailText() : fact.Detail;
        Replace(text);
        if (result.Replacements > before) {
            detail = std::move(text);
            if (ownType) {
                GenFact marked;
                marked.Detail = std::move(*detail);
                detail = marked.BuildUserTypeDetail(type);
            }
        }
    }

    if (result.Replacements == before)
        return;
    const bool detailChanged = detail && *detail != fact.Detail;
    if (placeChanged)
        scope.SetText(fact, &GenFact::Place, std::move(place));
    if (detailChanged)
        scope.SetText(fact, &GenFact::Detail, std::move(*detail));
    if (!placeChanged && !detailChanged)
        scope.Edit(fact); // changes that give the same text back: still reported

    LogWith(before, [&] {
        if (!fact.IsFamilyFact())
            return PersonalFactLine(store, fact, type);
        return FormatStr(TextTable::Msg, "MSG_THISFACTFOR", type,
                         FormatFamilyName(store, fact.ReferenceID, 0, LogFamilyNameOptions));
    });
}

void ReplaceRun::Notes()
{
    const int mask = Mask(ReplaceNotes);
    for (const auto& [id, note] : std::as_const(store.Notes)) {
        Step();
        const int before = result.Replacements;
        if (Ticked(mask, RecordField::NoteText))
            ReplaceField(note, &GenNote::Detail);
        LogWith(before, [&, &id = id, &note = note] {
            return IdLine("STR_NOTE_ID", id, "STR_DETAIL", MakeTextPreview(note.Detail, 66));
        });
    }
}

void ReplaceRun::Sources()
{
    const int mask = Mask(ReplaceSources);
    for (const auto& [id, source] : std::as_const(store.Sources)) {
        Step();
        const int before = result.Replacements;
        if (Ticked(mask, RecordField::SourceTitle))
            ReplaceField(source, &GenSource::SourceTitle);
        if (Ticked(mask, RecordField::SourceLocation))
            ReplaceField(source, &GenSource::SourceLocation);
        if (Ticked(mask, RecordField::SourceAuthor))
            ReplaceField(source, &GenSource::SourceAuthor);
        if (Ticked(mask, RecordField::SourceText))
            ReplaceField(source, &GenSource::Detail);
        LogWith(before, [&, &id = id, &source = source] {
            return IdLine("STR_SOURCE_ID", id, "STR_SOURCE_TITLE",
                          MakeTextPreview(source.SourceTitle, 66));
        });
    }
}

void ReplaceRun::Attachments(const ATTACHMULTIMAP& attachments)
{
    const int mask = Mask(ReplaceAttachments);
    for (const auto& [key, attachment] : attachments) {
        Step();
        const int before = result.Replacements;
        if (Ticked(mask, RecordField::AttachmentDetail))
            ReplaceField(attachment, &GenAttach::Detail);
        LogWith(before, [&, &attachment = attachment] { return AttachmentLine(attachment); });
    }
}

void ReplaceRun::Repositories()
{
    const int mask = Mask(ReplaceRepositories);
    for (const auto& [id, holder] : std::as_const(store.Repositories)) {
        Step();
        const int before = result.Replacements;
        if (Ticked(mask, RecordField::HolderName))
            ReplaceField(holder, &GenHolder::Name);
        if (Ticked(mask, RecordField::HolderMemo))
            ReplaceField(holder, &GenHolder::Detail);
        if (Ticked(mask, RecordField::HolderAddress)) {
            for (auto line :
                 {&GenHolder::AddressLine1, &GenHolder::AddressLine2, &GenHolder::AddressLine3,
                  &GenHolder::AddressLine4, &GenHolder::AddressLine5})
                ReplaceField(holder, line);
        }
        LogWith(before, [&, &id = id, &holder = holder] {
            return IdLine("STR_HOLDER_ID", id, "STR_HLDR_NAME", MakeTextPreview(holder.Name, 66));
        });
    }
}

// Appends text with CR LF line ends.
void AppendWithCrLf(std::string& out, std::string_view text)
{
    size_t from = 0;
    for (size_t end = text.find('\n'); end != std::string_view::npos;
         from = end + 1, end = text.find('\n', from)) {
        out.append(text.substr(from, end - from));
        out += "\r\n";
    }
    out.append(text.substr(from));
}

} // namespace

int ReplaceTextInto(std::string_view text, std::string_view search, std::string_view replacement,
                    bool matchCase, bool wholeWords, std::string& out, int* unchanged)
{
    if (text.empty() || search.empty())
        return 0;
    // Most texts of a run hold no occurrence: with case significant the
    // bytes tell at once.
    if (matchCase && text.find(search) == std::string::npos)
        return 0;

    const Chars chars = DecodeForSearch(text, matchCase);
    const Chars wanted = DecodeForSearch(search, matchCase);
    const std::u32string_view haystack = chars.Compared;
    const std::u32string_view needle = wanted.Compared;

    out.clear();
    size_t copied = 0; // byte offset of text copied to out so far
    int count = 0;
    size_t at = 0;
    while (at + needle.size() <= haystack.size()) {
        const size_t found = haystack.find(needle, at);
        if (found == std::u32string_view::npos)
            break;
        const size_t end = found + needle.size();
        if (wholeWords) {
            // The left neighbour as the text stands now: the end of a
            // replacement just made, or the original character.
            char32_t left = 0;
            if (found > 0) {
                if (count > 0 && chars.Offsets[found] == copied)
                    left = LastChar(out);
                else
                    left = CharAt(text, chars.Offsets[found - 1]);
            }
            const char32_t right = end < haystack.size() ? CharAt(text, chars.Offsets[end]) : 0;
            if ((found > 0 && IsWordChar(left)) || (end < haystack.size() && IsWordChar(right))) {
                at = found + 1;
                continue;
            }
        }
        const std::string_view occurrence =
            text.substr(chars.Offsets[found], chars.Offsets[end] - chars.Offsets[found]);
        if (occurrence == replacement) {
            // Already the replacement: nothing to change or count. Found
            // without regard to case, "smith" for "Smith" is a change.
            if (unchanged != nullptr)
                ++*unchanged;
            at = end;
            continue;
        }
        out.append(text.substr(copied, chars.Offsets[found] - copied));
        out += replacement;
        copied = chars.Offsets[end];
        ++count;
        at = end;
    }
    if (count == 0)
        return 0;
    out.append(text.substr(copied));
    return count;
}

int ReplaceInText(std::string& text, std::string_view search, std::string_view replacement,
                  bool matchCase, bool wholeWords)
{
    std::string out;
    const int count = ReplaceTextInto(text, search, replacement, matchCase, wholeWords, out);
    if (count > 0)
        text = std::move(out);
    return count;
}

int CountReplaceRecords(const RecordStore& store, int kinds)
{
    const auto ticked = [kinds](int kind) { return (kinds & (1 << kind)) != 0; };
    size_t total = 0;
    if (ticked(ReplaceNames))
        total += store.Names.size();
    if (ticked(ReplaceFacts))
        total += store.PersonalFacts.size() + store.FamilyFacts.size();
    if (ticked(ReplaceNotes))
        total += store.Notes.size();
    if (ticked(ReplaceSources))
        total += store.Sources.size();
    if (ticked(ReplaceAttachments))
        total += store.PersonalAttachments.size() + store.FamilyAttachments.size();
    if (ticked(ReplaceRepositories))
        total += store.Repositories.size();
    return static_cast<int>(total);
}

ReplaceResult RunGlobalReplace(EditScope& scope, const ReplaceOptions& options, Progress* progress)
{
    if (options.Search.empty())
        return {};
    NullProgress none;
    // The bar counts one more than the records, so it is never empty.
    ProgressRun run(progress != nullptr ? *progress : none, "",
                    1 + CountReplaceRecords(scope.Store(), options.Kinds), false);
    return ReplaceRun(scope, options, progress).Run();
}

ReplaceResult PerformGlobalReplace(Database& database, const ReplaceOptions& options,
                                   Opener& opener, Progress* progress)
{
    if (options.Search.empty())
        return {};
    ReplaceResult result;
    {
        WaitCursorGuard wait(database.Services().Cursor());
        EditScope scope(database);
        result = RunGlobalReplace(scope, options, progress);
    }
    if (result.Replacements == 0 || !options.LogChanges)
        return result;
    // The replacements are kept now: memory that runs out for the log
    // leaves them standing, and the user is told that the log is missing,
    // never that nothing was changed.
    const std::filesystem::path path = ReplaceLogPath();
    try {
        WriteAndOpenReplaceLog(options, result, opener, database.Services().Messages());
    } catch (const std::bad_alloc&) {
        ReportLogOutOfMemory(database.Services().Messages(), path);
    }
    return result;
}

std::string ReplaceCountText(int replacements)
{
    return FormatStr(TextTable::Msg, replacements == 1 ? "MSG_REPLC_COUNT1" : "MSG_REPLC_COUNTS",
                     replacements);
}

std::string ReplaceCountText(const ReplaceResult& result)
{
    if (result.Replacements == 0 && result.Unchanged > 0)
        return GetMsgStr("MSG_REPLC_NOTHING");
    return ReplaceCountText(result.Replacements);
}

namespace {

std::string LogHeader(const ReplaceOptions& options, const ReplaceResult& result)
{
    const std::string optionsText =
        GetMsgStr(options.MatchCase ? "MSG_MTCH_CASE" : "MSG_IGNR_CASE") + ", " +
        GetMsgStr(options.WholeWords ? "MSG_ONLY_WHOLE" : "MSG_ANY_OCCUR");
    return FormatStr(TextTable::Msg, "MSG_REPLC_HDR", options.Search, options.Replacement,
                     optionsText, result.Replacements, result.ChangedRecords);
}

} // namespace

std::string ReplaceLogText(const ReplaceOptions& options, const ReplaceResult& result)
{
    const std::string header = LogHeader(options, result);
    const auto lines = [](std::string_view part) {
        return part.size() + static_cast<size_t>(std::count(part.begin(), part.end(), '\n'));
    };
    std::string log;
    log.reserve(lines(header) + lines(result.LogBody));
    AppendWithCrLf(log, header);
    AppendWithCrLf(log, result.LogBody);
    return log;
}

std::filesystem::path ReplaceLogPath()
{
    return UserDataFilePath("REPLACE_LOG.TXT");
}

bool WriteAndOpenReplaceLog(const ReplaceOptions& options, const ReplaceResult& result,
                            Opener& opener, MessageSink& messages)
{
    const std::filesystem::path path = ReplaceLogPath();
    bool written = EnsureFolder(path.parent_path());
    if (written) {
        // What ReplaceLogText makes, written a piece at a time: the log of a
        // million changes is not copied whole once more, and the writer
        // hands the pieces to the disk while the next are made.
        AtomicFileWriter writer(path);
        written = writer.Open();
        constexpr size_t LogPiece = size_t{1} << 20;
        const std::string header = LogHeader(options, result);
        std::string piece;
        for (const std::string_view part :
             {std::string_view(header), std::string_view(result.LogBody)}) {
            for (size_t from = 0; written && from < part.size(); from += LogPiece) {
                piece.clear();
                AppendWithCrLf(piece, part.substr(from, LogPiece));
                written = writer.Write(piece);
            }
        }
        written = written && writer.Commit();
    }
    if (!written) {
        messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_LOGOPENFAIL", path.string()),
                                MkError);
        return false;
    }
    OpenLogFile(opener, messages, path);
    return true;
}

} // namespace kestrin
