// NOTE, SOUR and REPO records, and the note links, source citations and
// repository citations that point to them.

#include "exchange/gedcom_import_reader.h"
#include "exchange/gedcom_log.h"
#include "model/gedcom_date.h"
#include "text/formatter.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

// Names the online service whose record numbers "_APID" lines carry.
constexpr std::string_view ApidServiceLabel = "ancestry.com";

// An incomplete date counts as rejected here: the callers either store a whole date or log the
// line, and keep no partial one.
bool IsRejected(GedcomImporter::DateRead read)
{
    return read == GedcomImporter::DateRead::Rejected ||
           read == GedcomImporter::DateRead::Incomplete;
}

// Continuation lines stay on lines of their own; a value of 1,23 becomes "ancestry.com _APID:
// 1,23".
std::string ApidText(TagNode line)
{
    std::string text(ApidServiceLabel);
    text += " _APID: ";
    text += JoinContinuedValue(line, "\n");
    return text;
}

} // namespace

// The caller must have set record.ID already, since whatever is logged here is filed under it.
// Text, date and reference are taken first; the loop at the end then goes over the child lines
// again to log what found no place.
void GedcomImporter::ReadNoteRecord(TagNode note, GenNote& record)
{
    record.Detail = JoinContinuedValue(note, "\n");
    const ImportContext context{"GED_PRSNOTE", {}, record.ID};
    if (TagNode chan = FindSiblingTag(note.FirstChild(), "CHAN")) {
        ReadDateBelow(chan.FirstChild(), record.Date, context);
    }
    const TagNode chan = FindSiblingTag(note.FirstChild(), "CHAN");
    const TagNode refn = FindSiblingTag(note.FirstChild(), "REFN");
    if (refn && !refn.Value().empty()) {
        // The reference goes in front of the text on a line of its own, so a note "Born at sea"
        // with REFN 12 becomes the label, ": 12", a line break and "Born at sea".
        std::string detail = GetMsgStr("GED_USRREF");
        detail += ": ";
        detail += refn.Value();
        detail += '\n';
        detail += record.Detail;
        record.Detail = std::move(detail);
    }
    // A note has a text, a date and a reference; its other lines (sources
    // and the like) are logged.
    TagNode c = note.FirstChild();
    // Leading CONC and CONT lines are part of the text already read, so they are passed over
    // without a log entry. The skipping stops at the first other line, or at one that has lines
    // below it; from there on the loop looks at every line.
    while (c && !c.FirstChild() && (c.Tag() == "CONC" || c.Tag() == "CONT"))
        c = c.NextSibling();
    for (; c; c = c.NextSibling()) {
        // The comparison is by line and not by tag: a second REFN or CHAN line is a different node
        // from the one used above, and is logged as unsupported.
        if (c == refn)
            LogChildren(c, context);
        else if (c != chan)
            Log(GedcomUnsupportedTag, c, context);
    }
}

// Fills the staged source at sourceIndex, which must be a valid index. Citations write to the same
// record, so fields may already hold text from them; that is why most text is appended and why the
// change date has to give way to a cited one. A source without an ID is left unread.
void GedcomImporter::ReadSourceRecord(TagNode sour, uint32_t sourceIndex)
{
    const RecordId sourceId = staging_.Sources[sourceIndex].ID;
    if (sourceId == 0)
        return;
    const ImportContext context{"GED_PRSSRCE", {}, sourceId};
    for (TagNode c = sour.FirstChild(); c; c = c.NextSibling()) {
        // Nothing below makes sources, so the reference stays valid for
        // the line.
        GenSource& source = staging_.Sources[sourceIndex];
        const std::string_view tag = c.Tag();
        if (tag == "AUTH") {
            source.SourceAuthor = JoinContinuedValue(c, " ");
        } else if (tag == "TITL") {
            // A title replaces what is there, so an abbreviation read earlier gives way to it.
            source.SourceTitle = JoinContinuedValue(c, " ");
        } else if (tag == "ABBR") {
            // The abbreviation stands in for a missing title. With ABBR after TITL the title stays
            // and the abbreviation is logged.
            if (source.SourceTitle.empty())
                source.SourceTitle = JoinContinuedValue(c, " ");
            else
                Log(GedcomUnsupportedTag, c, context);
        } else if (tag == "PUBL") {
            // The same field receives the PAGE text of citations, so publication and page text end
            // up side by side in the order they are read.
            AppendWithSeparator(source.SourceLocation, " ", JoinContinuedValue(c, " "));
        } else if (tag == "NOTE" && !c.Pointer().empty()) {
            // A source has no note link: the note it points to stays a
            // record of its own, and the log says the link went.
            Log(GedcomUnsupportedTag, c, context);
        } else if (tag == "TEXT" || tag == "NOTE") {
            // A blank line parts this text from what the source already holds, be it from an
            // earlier line of the record or from a citation.
            AppendWithSeparator(source.Detail, "\n\n", JoinContinuedValue(c, "\n"));
            LogUnjoined(c, context);
        } else if (tag == "CHAN") {
            // A change date is no date of the source's contents: it takes
            // no date's place that a citation gave.
            if (sourceIndex >= citedDate_.size() || !citedDate_[sourceIndex])
                ReadDateBelow(c.FirstChild(), source.Date, context);
        } else if (tag == "_APID") {
            AppendWithSeparator(source.Detail, "\n\n", ApidText(c));
        } else if (tag == "REPO") {
            // A source has room for one repository and the first that resolves is kept; later REPO
            // lines are logged under that holder. If the first pointer led nowhere, HolderID is
            // still 0 and the next REPO line gets its turn.
            if (source.HolderID != 0) {
                Log(GedcomMultipleHolders, c, {"GED_PRSHLDR", {}, source.HolderID});
            } else {
                // This does more than look up an ID: notes and call numbers below the REPO line
                // are added to the repository's own Detail.
                const RecordId holder = ReadRepositoryCitation(c);
                staging_.Sources[sourceIndex].HolderID = holder;
            }
        } else if (tag == "_ITALIC" || tag == "_PAREN" || tag == "_MASTER") {
            // layout hints of another program
        } else {
            Log(GedcomUnsupportedTag, c, context);
        }
    }
}

// Contact lines are gathered in local strings and put into the holder after the loop, so they may
// come in any order and be mixed with other lines. Names, notes and references go straight into
// the holder, whose Detail may already hold text from source records that cite it.
void GedcomImporter::ReadRepositoryRecord(TagNode repo, uint32_t holderIndex)
{
    GenHolder& holder = staging_.Repositories[holderIndex];
    if (holder.ID == 0)
        return;
    const ImportContext context{"GED_PRSHLDR", {}, holder.ID};
    std::string address, phones, emails, urls;
    for (TagNode c = repo.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view tag = c.Tag();
        if (tag == "NAME") {
            holder.Name = JoinContinuedValue(c, " ");
            LogUnjoined(c, context);
        } else if (tag == "REFN") {
            // The first argument supplies a line break when there is earlier text, and nothing
            // when this entry opens the Detail.
            holder.Detail += FormatStr(TextTable::Msg, "GED_REPOREFNVAL",
                                       holder.Detail.empty() ? "" : "\n", std::string(c.Value()));
            const TagNode type = FindSiblingTag(c.FirstChild(), "TYPE");
            if (type) {
                holder.Detail += ' ';
                holder.Detail +=
                    FormatStr(TextTable::Msg, "GED_REPOREFNTYPE", std::string(type.Value()));
            }
            holder.Detail += '\n';
            // The TYPE line found above is already in the text; other lines below the REFN, a
            // second TYPE among them, are logged.
            for (TagNode d = c.FirstChild(); d; d = d.NextSibling()) {
                if (d != type)
                    Log(GedcomUnsupportedTag, d, context);
            }
        } else if (tag == "NOTE" && !c.Pointer().empty()) {
            // A repository has no note link: the note it points to stays a
            // record of its own, and the log says the link went.
            Log(GedcomUnsupportedTag, c, context);
        } else if (tag == "NOTE") {
            AppendWithSeparator(holder.Detail, "\n", JoinContinuedValue(c, "\n"));
            LogUnjoined(c, context);
        } else if (tag == "ADDR") {
            address = JoinContinuedValue(c, "|");
            LogUnjoined(c, context);
        } else if (tag == "PHON") {
            AppendWithSeparator(phones, "|", c.Value());
            LogChildren(c, context);
        } else if (tag == "EMAIL" || tag == "_EMAIL" || tag == "EMAI") {
            AppendWithSeparator(emails, "|", c.Value());
            LogChildren(c, context);
        } else if (tag == "WWW" || tag == "_URL" || tag == "URL") {
            AppendWithSeparator(urls, "|", c.Value());
            LogChildren(c, context);
        } else {
            Log(GedcomUnsupportedTag, c, context);
        }
    }
    // The array holds pointers to the holder's own fields, so the address is written directly into
    // the record.
    std::string* lines[5] = {&holder.AddressLine1, &holder.AddressLine2, &holder.AddressLine3,
                             &holder.AddressLine4, &holder.AddressLine5};
    SpreadAddressLines(address, lines);
    // An empty list means no such line had a value, and the field is then left as it was.
    if (!phones.empty())
        holder.Phone = phones;
    if (!emails.empty())
        holder.Email = emails;
    if (!urls.empty())
        holder.URL = urls;
}

// Returns the ID of the note a line stands for, or 0 when there is none to link. A pointer is
// looked up among the known labels; a line without one carries its own text, for which a new note
// is staged. The caller may hand over that text in detail, otherwise it is read from the line.
RecordId GedcomImporter::ReadNoteLink(TagNode note, std::string* detail)
{
    const std::string_view pointer = note.Pointer();
    if (!pointer.empty()) {
        const uint32_t index = staging_.NoteLabels.Find(pointer);
        // A label whose note has ID 0 is treated like an unknown label: both end in 0 and a log
        // entry.
        const RecordId id = index == LabelIndex::None ? 0 : staging_.Notes[index].ID;
        if (id != 0)
            LogChildren(note, {"GED_PRSNOTE", {}, id});
        else
            LogPointerToNothing(note, "note");
        return id;
    }
    GenNote record;
    // The ID is drawn before anything is staged, so running out of IDs leaves no half-made note
    // behind.
    record.ID = staging_.NextId(ImportIdKind::Notes);
    if (record.ID == 0)
        return 0;
    // The caller's string is moved from, so its contents must not be relied on after the call.
    record.Detail = detail != nullptr ? std::move(*detail) : JoinContinuedValue(note, "\n");
    // Copied now, because record is moved into the list on the next line.
    const RecordId id = record.ID;
    staging_.Notes.push_back(std::move(record));
    // A note link is its text; sources and the like below it are logged.
    LogUnjoined(note, {"GED_PRSNOTE", {}, id});
    return id;
}

// Returns the ID of the cited source, or 0. A citation without a pointer becomes a source of its
// own, made from its text. One with a pointer has its lines merged into the source it names, so
// all citations of that source add to a single record.
RecordId GedcomImporter::ReadSourceCitation(TagNode sour)
{
    const std::string_view pointer = sour.Pointer();
    if (pointer.empty()) {
        GenSource record;
        record.ID = staging_.NextId(ImportIdKind::Sources);
        if (record.ID == 0)
            return 0;
        // The parts are parted by blank lines in a fixed order, whatever their order in the file:
        // the citation's own text, then the first TEXT, then the first NOTE.
        record.Detail = JoinContinuedValue(sour, "\n");
        const TagNode text = FindSiblingTag(sour.FirstChild(), "TEXT");
        if (text)
            AppendWithSeparator(record.Detail, "\n\n", JoinContinuedValue(text, "\n"));
        const TagNode note = FindSiblingTag(sour.FirstChild(), "NOTE");
        if (note)
            AppendWithSeparator(record.Detail, "\n\n", JoinContinuedValue(note, "\n"));
        const RecordId id = record.ID;
        staging_.Sources.push_back(std::move(record));
        // Only the text and the first TEXT and NOTE lines have a place in
        // the new source; whatever else the citation holds is logged.
        const ImportContext context{"GED_PRSCITESRC", {}, id};
        // As in a note record, the leading continuation lines are already in the text and must not
        // be logged as unsupported.
        TagNode c = sour.FirstChild();
        while (c && !c.FirstChild() && (c.Tag() == "CONC" || c.Tag() == "CONT"))
            c = c.NextSibling();
        for (; c; c = c.NextSibling()) {
            if (c == text || c == note)
                LogUnjoined(c, context);
            else
                Log(GedcomUnsupportedTag, c, context);
        }
        return id;
    }
    const uint32_t index = staging_.SourceLabels.Find(pointer);
    if (index == LabelIndex::None) {
        LogPointerToNothing(sour, "source");
        return 0;
    }
    // The reference stays valid through the call because ReadCitationLines adds no sources; adding
    // one could move the whole list.
    GenSource& source = staging_.Sources[index];
    ReadCitationLines(sour, source, index);
    return source.ID;
}

// Merges a citation into the source: pages go to SourceLocation, texts and notes to Detail. Two
// citations with pages 12 and 40 leave "12 40" there. A sourceIndex of NoRecord marks a source
// without a place in the cited-date list.
void GedcomImporter::ReadCitationLines(TagNode sour, GenSource& source, uint32_t sourceIndex)
{
    const ImportContext context{"GED_PRSCITESRC", {}, source.ID};
    for (TagNode c = sour.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view tag = c.Tag();
        if (tag == "PAGE") {
            AppendWithSeparator(source.SourceLocation, " ", JoinContinuedValue(c, " "));
            LogUnjoined(c, context);
        } else if (tag == "DATA") {
            // One text and one date are taken from a DATA line; the loop below logs its other
            // lines, including a second TEXT or DATE.
            const TagNode text = FindTagInTree(c.FirstChild(), "TEXT");
            if (text) {
                AppendWithSeparator(source.Detail, "\n\n", JoinContinuedValue(text, "\n"));
                LogUnjoined(text, context);
            }
            const TagNode date = FindTagInTree(c.FirstChild(), "DATE");
            // Without an index there is no flag to tell whether an earlier citation gave a date,
            // so the date is simply stored.
            if (sourceIndex == NoRecord)
                ReadDateBelow(c.FirstChild(), source.Date, context);
            else
                ReadCitedDate(date, source, sourceIndex, context);
            for (TagNode d = c.FirstChild(); d; d = d.NextSibling()) {
                if (d != text && d != date)
                    Log(GedcomUnsupportedTag, d, context);
            }
        } else if (tag == "NOTE" && !c.Pointer().empty()) {
            // A citation has no note link of its own.
            Log(GedcomUnsupportedTag, c, context);
        } else if (tag == "NOTE") {
            AppendWithSeparator(source.Detail, "\n\n", JoinContinuedValue(c, "\n"));
            LogUnjoined(c, context);
        } else if (tag == "_APID") {
            AppendWithSeparator(source.Detail, "\n\n", ApidText(c));
            LogUnjoined(c, context);
        } else {
            Log(GedcomUnsupportedTag, c, context);
        }
    }
}

// Returns the ID of the repository pointed to, or 0. Notes and call numbers are added to the
// shared repository record, so those of several sources collect in its Detail.
RecordId GedcomImporter::ReadRepositoryCitation(TagNode repo)
{
    // A citation without a pointer would need a repository of its own,
    // which a source's link cannot make; it is logged with its lines.
    const std::string_view pointer = repo.Pointer();
    // An empty pointer skips the lookup and takes the same way out as an unknown label.
    const uint32_t index =
        pointer.empty() ? LabelIndex::None : staging_.RepositoryLabels.Find(pointer);
    if (index == LabelIndex::None) {
        LogPointerToNothing(repo, "repository");
        return 0;
    }
    GenHolder& holder = staging_.Repositories[index];
    const ImportContext context{"GED_PRSCITEHLDR", {}, holder.ID};
    for (TagNode c = repo.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view tag = c.Tag();
        if (tag == "NOTE") {
            AppendWithSeparator(holder.Detail, "\n\n", JoinContinuedValue(c, "\n"));
            LogUnjoined(c, context);
        } else if (tag == "CALN") {
            holder.Detail +=
                FormatStr(TextTable::Msg, "GED_REPOCALN", holder.Detail.empty() ? "" : "\n",
                          std::string(TrimValue(c.Value())));
            LogChildren(c, context);
        } else {
            Log(GedcomUnsupportedTag, c, context);
        }
    }
    return holder.ID;
}

// The first valid date cited for a source wins. If citations give 1850, 1850 and 1860 in turn, the
// first is stored, the second changes nothing and the third is logged while 1850 stays.
void GedcomImporter::ReadCitedDate(TagNode dateLine, GenSource& source, uint32_t sourceIndex,
                                   const ImportContext& context)
{
    if (!dateLine)
        return;
    GenDate value;
    // A rejected date returns before the flag is set, so a later citation can still supply the
    // date.
    if (IsRejected(ReadDate(dateLine, value, context))) {
        Log(GedcomBadDate, dateLine, context);
        return;
    }
    // The flags grow on demand to the present number of sources, with new entries false. Readers
    // must therefore check the size first, as ReadSourceRecord does for change dates.
    if (citedDate_.size() <= sourceIndex)
        citedDate_.resize(staging_.Sources.size(), false);
    // Needed just to call the formatter; the warnings gathered in it are not used.
    std::string warnings;
    // Dates are compared in their written form, so two that would be exported alike count as
    // equal.
    if (citedDate_[sourceIndex] &&
        FormatGedcomDate(value, warnings) != FormatGedcomDate(source.Date, warnings)) {
        // A source holds one date: the first citation's stays, and the log
        // names the others. A worker's reading of the citation logged what
        // it could without knowing the source's date, so this is logged
        // here even then.
        const bool wasMuted = muted_;
        muted_ = false;
        LogNotImported(dateLine, "the source keeps the date \"" +
                                     FormatGedcomDate(source.Date, warnings) +
                                     "\" of an earlier citation");
        // Put back to the earlier value and not simply to false, so that a muted reader stays
        // muted afterwards.
        muted_ = wasMuted;
        return;
    }
    // A change date from the source's record does not set this flag, so a cited date replaces it
    // when it comes later.
    citedDate_[sourceIndex] = true;
    source.Date = value;
}

// Looks for a DATE line from firstChild on. With no such line, or with a rejected one, date keeps
// its value; the rejected line is logged.
void GedcomImporter::ReadDateBelow(TagNode firstChild, GenDate& date, const ImportContext& context)
{
    TagNode line = FindTagInTree(firstChild, "DATE");
    if (!line)
        return;
    GenDate value;
    if (IsRejected(ReadDate(line, value, context)))
        Log(GedcomBadDate, line, context);
    else
        date = value;
}

} // namespace kestrin
