// INDI and FAM records: names, sex, links, attachments, child links and the
// couple; adoptions and titles in the last pass.

#include "exchange/gedcom_import_reader.h"
#include "exchange/gedcom_log.h"
#include "exchange/gedcom_name.h"
#include "model/code_tables.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

uint32_t GedcomImporter::PersonIndexByLabel(std::string_view label) const
{
    return label.empty() ? NoRecord : staging_.PersonLabels.Find(label);
}

uint32_t GedcomImporter::FamilyIndexByLabel(std::string_view label) const
{
    return label.empty() ? NoRecord : staging_.FamilyLabels.Find(label);
}

void GedcomImporter::LinkNote(TagNode line, RecordId& noteId, const ImportContext& context)
{
    if (noteId != 0) {
        Log(GedcomMultipleNotes, line, context);
        return;
    }
    if (run_ != nullptr)
        DeferLink(line, noteId, true);
    else
        noteId = ReadNoteLink(line);
}

void GedcomImporter::LinkSource(TagNode line, RecordId& sourceId, const ImportContext& context)
{
    if (sourceId != 0) {
        Log(GedcomMultipleSources, line, context);
        return;
    }
    if (run_ != nullptr)
        DeferLink(line, sourceId, false);
    else
        sourceId = ReadSourceCitation(line);
}

void GedcomImporter::TakeCouplePlace(uint32_t familyIndex, uint32_t personIndex, int32_t famsLine)
{
    // Which partner comes first follows the file's order.
    if (run_ != nullptr) {
        RunStep& step = run_->Steps.emplace_back();
        step.What = RunStep::Couple;
        step.First = familyIndex;
        step.Second = personIndex;
        step.Ordinal = famsLine;
        return;
    }
    if (familyIndex == NoRecord || personIndex == NoRecord)
        return;
    GenFamily& family = staging_.Families[familyIndex];
    const RecordId person = staging_.People.KeyAt(personIndex);
    if (coupleLines_.size() <= familyIndex)
        coupleLines_.resize(staging_.Families.size());
    CoupleLines& lines = coupleLines_[familyIndex];
    int slot = family.PrimeID == person ? 0 : family.PartnerID == person ? 1 : -1;
    if (slot < 0 && family.PrimeID == 0) {
        family.PrimeID = person;
        slot = 0;
        lines.FamsLine[0] = famsLine;
    } else if (slot < 0 && family.PartnerID == 0) {
        family.PartnerID = person;
        slot = 1;
        lines.FamsLine[1] = famsLine;
    }
    if (slot >= 0 && famsLine == 0)
        lines.Named[slot] = true;
}

void GedcomImporter::LogPointerToNothing(TagNode line, std::string_view kind)
{
    const std::string_view pointer = line.Pointer();
    LogNotImported(line,
                   pointer.empty() ? "the line names no " + std::string(kind)
                                   : std::string(pointer) + " names no " + std::string(kind),
                   GedcomEntryKind::DanglingLinks);
}

void GedcomImporter::LogOneSidedPartners()
{
    // The couple follows the people's FAMS lines where the family's own
    // lines leave a place empty; such a partner is kept, and named here.
    constexpr std::string_view english =
        "Line %s: PARTNER FROM ONE SIDE - the FAMS line made person ID %s a partner of family "
        "ID %s, whose own HUSB and WIFE lines do not name that person\n\n";
    for (size_t i = 0; i < coupleLines_.size(); ++i) {
        const CoupleLines& lines = coupleLines_[i];
        const GenFamily& family = staging_.Families[static_cast<uint32_t>(i)];
        for (int slot = 0; slot < 2; ++slot) {
            if (lines.FamsLine[slot] == 0 || lines.Named[slot])
                continue;
            const RecordId person = slot == 0 ? family.PrimeID : family.PartnerID;
            LogText(FormatChecked(english, english, std::to_string(lines.FamsLine[slot]),
                                  std::to_string(person), std::to_string(family.ID)));
        }
    }
}

bool GedcomImporter::AddChildLink(uint32_t personIndex, uint32_t familyIndex, TagNode line,
                                  int32_t ordinal)
{
    // A link may be made by the child's FAMC or the family's CHIL line,
    // whichever comes first in the file.
    if (run_ != nullptr) {
        RunStep& step = run_->Steps.emplace_back();
        step.What = RunStep::ChildLink;
        step.First = personIndex;
        step.Second = familyIndex;
        step.Line = line;
        step.Ordinal = ordinal;
        return true;
    }
    if (personIndex == NoRecord || familyIndex == NoRecord)
        return true;
    const bool famc = ordinal == 0;
    const RecordId familyId = staging_.Families.KeyAt(familyIndex);
    const RecordId personId = staging_.People.KeyAt(personIndex);
    const auto linkIndex = static_cast<uint32_t>(staging_.ChildLinks.size());
    if (firstLink_.size() < staging_.People.size())
        firstLink_.resize(staging_.People.size());
    FirstLink& first = firstLink_[personIndex];
    uint32_t existing = NoRecord;
    if (first.Family == familyId) {
        existing = first.Link;
    } else if (first.Family == 0) {
        first = {familyId, linkIndex};
    } else if (const uint32_t found = linkOf_.FindOrInsert(PairKey(personId, familyId), linkIndex);
               found != linkIndex) {
        existing = found;
    }
    if (existing != NoRecord) {
        // The same side naming the link again adds nothing but is said.
        int32_t& earlier = linkLines_[existing][famc ? 0 : 1];
        if (earlier != 0)
            LogRepeatedLink(line, earlier, personId, familyId);
        else
            earlier = line ? line.LineNumber() : 0;
        // The family's CHIL line numbers a link that the child's FAMC made.
        GenChild& link = staging_.ChildLinks[existing];
        if (link.Ordinal == 0)
            link.Ordinal = ordinal;
        // A FAMC line after the family's CHIL line still brings its
        // relation and note to the link the CHIL line made.
        if (famc && line)
            ReadChildLinkLines(line, link, personId);
        return true;
    }
    GenChild link;
    link.Ordinal = ordinal;
    link.ID = staging_.NextId(ImportIdKind::ChildLinks);
    if (link.ID == 0)
        return false;
    link.PersonID = personId;
    link.FamilyID = familyId;
    // The parents are the family's final couple, set when every record has
    // been read (ReadImportRecords).
    link.Parent1Relation = {0, 0};
    link.Parent2Relation = {0, 0};
    if (famc && line)
        ReadChildLinkLines(line, link, personId);
    staging_.ChildLinks.Add(std::move(link));
    std::array<int32_t, 2>& lines = linkLines_.emplace_back();
    lines[famc ? 0 : 1] = line ? line.LineNumber() : 0;
    return true;
}

void GedcomImporter::LogRepeatedLink(TagNode line, int32_t earlier, RecordId personId,
                                     RecordId familyId)
{
    // The text tables have no entry for this yet; the English text is the
    // one the log shows.
    constexpr std::string_view english =
        "Line %s: REPEATED LINK - person ID %s is linked to family ID %s by line %s already\n";
    const std::string number = std::to_string(line.LineNumber());
    std::string text = FormatChecked(english, english, number, std::to_string(personId),
                                     std::to_string(familyId), std::to_string(earlier));
    text += FormatStr(TextTable::Msg, "GED_LINEREADS", number, TagNodeLineText(line));
    text += '\n';
    LogText(text, GedcomEntryKind::Repeats);
}

void GedcomImporter::ReadChildLinkLines(TagNode famc, GenChild& link, RecordId personId)
{
    // The first PEDI and NOTE lines, each where the link has none yet; the
    // rest is logged.
    const TagNode pedi = FindSiblingTag(famc.FirstChild(), "PEDI");
    const TagNode note = FindSiblingTag(famc.FirstChild(), "NOTE");
    const bool takePedi = pedi && link.Parent1Relation.Type == 0 && link.Parent2Relation.Type == 0;
    const bool takeNote = note && link.NoteID == 0;
    if (takePedi) {
        std::string value(TrimValue(pedi.Value()));
        for (char& c : value)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        int32_t relation = 0;
        if (value == "ADOPTED")
            relation = 1;
        else if (value == "FOSTER")
            relation = 3;
        else if (value == "SEALING")
            relation = 4;
        else if (value == "STEP")
            relation = 2;
        else if (value == "OTHER")
            relation = 5;
        else if (value == "UNKNOWN")
            relation = 6;
        link.Parent1Relation.Type = relation;
        link.Parent2Relation.Type = relation;
    }
    if (takeNote)
        link.NoteID = ReadNoteLink(note);
    const ImportContext context{"GED_PRSPERS", {}, personId};
    for (TagNode c = famc.FirstChild(); c; c = c.NextSibling()) {
        if ((c == pedi && takePedi) || (c == note && takeNote))
            LogUnjoined(c, context);
        else
            Log(GedcomUnsupportedTag, c, context);
    }
}

void GedcomImporter::LogNotImported(TagNode line, std::string_view reason, GedcomEntryKind kind)
{
    // The text tables have no entry for this yet; the English text is the
    // one the log shows.
    constexpr std::string_view english = "Line %s: LINE (AND SUBORDINATES) NOT IMPORTED - %s\n";
    std::string text =
        FormatChecked(english, english, std::to_string(line.LineNumber()), std::string(reason));
    text += FormatStr(TextTable::Msg, "GED_LINEREADS", std::to_string(line.LineNumber()),
                      TagNodeLineText(line));
    text += TagNodeChainText(line.FirstChild());
    text += '\n';
    LogText(text, kind);
}

void GedcomImporter::RememberMediaRecord(TagNode record)
{
    // Records without a name, and later ones of a name already used, are
    // never reached; they are logged with the unused ones.
    if (!record.Xref().empty())
        mediaIndex_.try_emplace(record.Xref(), static_cast<uint32_t>(mediaRecords_.size()));
    mediaRecords_.push_back({record, false});
}

void GedcomImporter::LogUnusedMediaRecords()
{
    for (const MediaRecord& media : mediaRecords_) {
        if (!media.Used)
            LogNotImported(media.Record, "no person or family links to this OBJE record");
    }
}

bool GedcomImporter::ReadAttachment(TagNode obje, RecordId ownerId, bool family)
{
    if (run_ != nullptr) {
        // Which use of a shared OBJE record is its first (logged in full)
        // and the attachment's number follow the file's order.
        RunStep& step = run_->Steps.emplace_back();
        step.What = RunStep::Attachment;
        step.Line = obje;
        step.Owner = ownerId;
        step.Family = family;
        return true;
    }
    // An OBJE pointer is read through the record it names, as if that
    // record's lines stood under the pointer.
    TagNode body = obje;
    bool firstUse = true;
    if (!obje.Pointer().empty()) {
        const auto it = mediaIndex_.find(obje.Pointer());
        if (it == mediaIndex_.end()) {
            LogNotImported(obje, "the file holds no OBJE record of that name");
            return true;
        }
        MediaRecord& media = mediaRecords_[it->second];
        firstUse = !media.Used;
        media.Used = true;
        body = media.Record;
    }
    const TagNode file = FindSiblingTag(body.FirstChild(), "FILE");
    const std::string_view path = file ? TrimValue(file.Value()) : std::string_view();
    if (path.empty()) {
        LogNotImported(obje, "an attachment without a file name");
        if (body != obje && firstUse)
            LogNotImported(body, "an attachment without a file name");
        return true;
    }
    GenAttach attachment;
    attachment.ID = staging_.NextId(family ? ImportIdKind::FamilyAttachments
                                           : ImportIdKind::PersonalAttachments);
    if (attachment.ID == 0)
        return false;
    attachment.ReferenceID = ownerId;
    attachment.Filename = path;
    // Judged by the name only: a path from a file is never opened while it
    // is read. The FORM line (under OBJE, or under FILE in newer files)
    // tells the type of a name without a known extension.
    attachment.Fileinfo = MimeTypeFromFileName(path);
    TagNode form = FindSiblingTag(body.FirstChild(), "FORM");
    if (!form)
        form = FindSiblingTag(file.FirstChild(), "FORM");
    if (attachment.Fileinfo.empty() && form)
        attachment.Fileinfo = MimeTypeOfGedcomForm(TrimValue(form.Value()));
    TagNode title = FindSiblingTag(body.FirstChild(), "TITL");
    if (!title)
        title = FindSiblingTag(file.FirstChild(), "TITL");
    if (title)
        attachment.Detail = JoinContinuedValue(title, " ");
    const TagNode note = FindSiblingTag(body.FirstChild(), "NOTE");
    if (note)
        AppendWithSeparator(attachment.Detail, "\n", JoinContinuedValue(note, "\n"));
    TagNode sour = FindSiblingTag(obje.FirstChild(), "SOUR");
    if (!sour && body != obje)
        sour = FindSiblingTag(body.FirstChild(), "SOUR");
    if (sour)
        attachment.SourceID = ReadSourceCitation(sour);

    // What the attachment has no field for is logged, the lines of a
    // shared OBJE record only the first time it is used.
    const ImportContext context{family ? "GED_PRSFAM" : "GED_PRSPERS", {}, ownerId};
    auto logRest = [&](TagNode line) {
        for (TagNode c = line.FirstChild(); c; c = c.NextSibling()) {
            if (c == sour)
                continue; // the citation logs its own lines
            if (c == file) {
                for (TagNode f = c.FirstChild(); f; f = f.NextSibling()) {
                    if (f == form || f == title)
                        LogUnjoined(f, context);
                    else
                        Log(GedcomUnsupportedTag, f, context);
                }
            } else if (c == form || c == title || c == note) {
                LogUnjoined(c, context);
            } else {
                Log(GedcomUnsupportedTag, c, context);
            }
        }
    };
    if (body != obje)
        logRest(obje);
    if (firstUse)
        logRest(body);

    if (family) {
        attachment.Flags |= GenAttach::FamilyAttachFlag;
        staging_.FamilyAttachments.push_back(std::move(attachment));
    } else {
        staging_.PersonalAttachments.push_back(std::move(attachment));
    }
    return true;
}

namespace {

// Whether two texts hold the same words, whatever the blanks between them
// and the letter case of A-Z.
bool SameWords(std::string_view a, std::string_view b)
{
    auto nextWord = [](std::string_view& s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        size_t end = 0;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t')
            ++end;
        const std::string_view word = s.substr(0, end);
        s.remove_prefix(end);
        return word;
    };
    for (;;) {
        const std::string_view x = nextWord(a);
        const std::string_view y = nextWord(b);
        if (!EqualsNoCase(x, y))
            return false;
        if (x.empty())
            return true;
    }
}

} // namespace

void GedcomImporter::ReadNameStructure(TagNode nameLine, GenName& name, RecordId personId)
{
    // A name longer than a line goes on in CONC (or CONT) lines, and so may
    // each of its parts.
    std::string joined;
    std::string_view value = nameLine.Value();
    if (const TagNode first = nameLine.FirstChild();
        first && (first.Tag() == "CONC" || first.Tag() == "CONT")) {
        joined = JoinContinuedValue(nameLine, " ");
        value = joined;
    }
    GedcomNameParts parts = SplitGedcomName(value);
    const ImportContext context{"GED_PRSNAME", {}, personId};
    // A part line fills its part when the NAME value left it empty; one
    // that says otherwise than the value is named in the log.
    auto readPart = [&](TagNode c, std::string& part) {
        // Most part lines stand alone and repeat the value: compared in
        // place, without a copy.
        const bool joins = static_cast<bool>(c.FirstChild());
        const std::string joined = joins || part.empty() ? JoinContinuedValue(c, " ") : "";
        if (part.empty()) {
            part = joined;
        } else if (!SameWords(joins ? std::string_view(joined) : c.Value(), part)) {
            LogNotImported(c, "the NAME line's own text gives this part as \"" + part + "\"",
                           GedcomEntryKind::Names);
            return;
        }
        if (joins)
            LogUnjoined(c, context);
    };
    int32_t type = -1;
    for (TagNode c = nameLine.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view tag = c.Tag();
        if (tag == "CONC" || tag == "CONT") {
            // part of the NAME value
        } else if (tag == "SURN") {
            readPart(c, parts.Surname);
        } else if (tag == "GIVN") {
            readPart(c, parts.Given);
        } else if (tag == "NICK" || tag == "_NICN") {
            readPart(c, parts.Familiar);
        } else if (tag == "NPFX") {
            name.Title = TrimValue(JoinContinuedValue(c, " "));
            LogUnjoined(c, context);
        } else if (tag == "NSFX") {
            name.Suffix = TrimValue(JoinContinuedValue(c, " "));
            LogUnjoined(c, context);
        } else if (tag == "_NAMETYPE") {
            if (const CodeRow* row = NameTypes().FindByKeyword(c.Value()))
                type = row->Code;
        } else if (tag == "SOUR") {
            LinkSource(c, name.SourceID, context);
        } else if (tag == "NOTE") {
            LinkNote(c, name.NoteID, context);
        } else {
            Log(GedcomUnsupportedTag, c, context);
        }
    }
    name.Given = std::move(parts.Given);
    name.Surname =
        options_.CaseSurname ? options_.CaseSurname(parts.Surname) : std::move(parts.Surname);
    name.Familiar = std::move(parts.Familiar);
    name.Type = type >= 0 ? type : 0;
}

bool GedcomImporter::ReadIndividualRecord(TagNode indi, uint32_t personIndex)
{
    const RecordId personId = staging_.People.KeyAt(personIndex);
    const ImportContext context{"GED_PRSPERS", {}, personId};
    const bool ftwOrFtm = SourceSystem == "FTW" || SourceSystem == "FTM";
    const bool broskeep = SourceSystem == "BROSKEEP";
    bool firstName = true;

    auto newName = [&](TagNode line, bool preferred, int32_t aliasType) {
        GenName name;
        name.ID = NewRecordId(ImportIdKind::Names);
        if (name.ID == 0)
            return false;
        name.PersonID = personId;
        name.IsPreferred = preferred;
        const size_t firstStep = run_ != nullptr ? run_->Steps.size() : 0;
        ReadNameStructure(line, name, personId);
        if (aliasType >= 0)
            name.Type = aliasType;
        NAMEMULTIMAP::Map& names = NamesOut();
        const auto placed = names.emplace_hint(names.end(), personId, std::move(name));
        if (run_ != nullptr)
            RecordMoved(firstStep, name, placed->second);
        return true;
    };

    for (TagNode c = indi.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view tag = c.Tag();
        // Only the person's own fields are reached through this reference;
        // nothing below adds people.
        GenPerson& person = staging_.People[personIndex];
        if (tag == "TITL") {
            // the last pass
        } else if (tag == "NAME") {
            if (!newName(c, firstName, -1))
                return false;
            firstName = false;
        } else if ((tag == "ALIA" && (ftwOrFtm || broskeep)) || (tag == "_AKAN" && broskeep)) {
            if (!newName(c, false, ftwOrFtm ? 1 : 6))
                return false;
        } else if (tag == "SEX") {
            const std::string_view v = TrimValue(c.Value());
            person.BirthSex = (v == "M" || EqualsNoCase(v, "MALE"))     ? 1
                              : (v == "F" || EqualsNoCase(v, "FEMALE")) ? 2
                                                                        : 0;
        } else if (tag == "RESN") {
            person.IsPrivate = true;
        } else if (tag == "REFN") {
            person.UserID = TrimValue(c.Value());
            LogChildren(c, context);
        } else if (tag == "NOTE") {
            LinkNote(c, person.NoteID, context);
        } else if (tag == "SOUR") {
            LinkSource(c, person.SourceID, context);
        } else if (tag == "OBJE") {
            if (!ReadAttachment(c, personId, false))
                return false;
        } else if (tag == "FAMC") {
            const uint32_t familyIndex = FamilyIndexByLabel(c.Pointer());
            if (familyIndex == NoRecord)
                LogPointerToNothing(c, "family");
            else if (!AddChildLink(personIndex, familyIndex, c, 0))
                return false;
        } else if (tag == "FAMS") {
            const uint32_t familyIndex = FamilyIndexByLabel(c.Pointer());
            if (familyIndex == NoRecord) {
                LogPointerToNothing(c, "family");
            } else if (duplicatePeople_ && !indi.Xref().empty() &&
                       PersonIndexByLabel(indi.Xref()) != personIndex) {
                // The family's HUSB and WIFE lines name the first record
                // with this identifier, never this one: a partner taken
                // from here would be one the family does not name.
                LogNotImported(c, "an earlier record has this person's identifier " +
                                      std::string(indi.Xref()) +
                                      ", and the family's lines name that one");
            } else {
                TakeCouplePlace(familyIndex, personIndex, c.LineNumber());
                LogChildren(c, context);
            }
        } else if (tag == "CHAN" || tag == "_UPD") {
            PassOverChangeStamp();
        } else if (tag == "_UID") {
            Log(GedcomUnsupportedTag, c, context);
        } else if (!ReadFactLine(c, personId, false)) {
            return false;
        }
    }
    return true;
}

bool GedcomImporter::ReadFamilyRecord(TagNode fam, uint32_t familyIndex)
{
    const RecordId familyId = staging_.Families.KeyAt(familyIndex);
    const ImportContext context{"GED_PRSFAM", {}, familyId};
    int32_t childPosition = 0;
    for (TagNode c = fam.FirstChild(); c; c = c.NextSibling()) {
        const std::string_view tag = c.Tag();
        GenFamily& family = staging_.Families[familyIndex];
        if (tag == "REFN") {
            family.UserID = TrimValue(c.Value());
            LogChildren(c, context);
        } else if (tag == "HUSB" || tag == "WIFE") {
            const uint32_t personIndex = PersonIndexByLabel(c.Pointer());
            if (personIndex == NoRecord) {
                LogPointerToNothing(c, "person");
                continue;
            }
            TakeCouplePlace(familyIndex, personIndex, 0);
            LogChildren(c, context);
            if (tag == "HUSB" && personIndex != NoRecord && run_ != nullptr) {
                RunStep& step = run_->Steps.emplace_back();
                step.What = RunStep::Husband;
                step.First = familyIndex;
                step.Owner = staging_.People.KeyAt(personIndex);
            } else if (tag == "HUSB" && personIndex != NoRecord) {
                if (husbandOf_.size() <= familyIndex)
                    husbandOf_.resize(staging_.Families.size(), 0);
                if (husbandOf_[familyIndex] == 0)
                    husbandOf_[familyIndex] = staging_.People.KeyAt(personIndex);
            }
        } else if (tag == "CHIL") {
            const uint32_t personIndex = PersonIndexByLabel(c.Pointer());
            if (personIndex == NoRecord) {
                LogPointerToNothing(c, "person");
                continue;
            }
            // The CHIL lines give the children's order.
            if (!AddChildLink(personIndex, familyIndex, c, ++childPosition))
                return false;
            // Lines under CHIL (other programs' child relations) have no
            // place in the link.
            LogChildren(c, context);
        } else if (tag == "NOTE") {
            LinkNote(c, family.NoteID, context);
        } else if (tag == "SOUR") {
            LinkSource(c, family.SourceID, context);
        } else if (tag == "OBJE") {
            if (!ReadAttachment(c, familyId, true))
                return false;
        } else if (tag == "CHAN" || tag == "_UPD") {
            PassOverChangeStamp();
        } else if (tag == "_UID") {
            Log(GedcomUnsupportedTag, c, context);
        } else if (!ReadFactLine(c, familyId, true)) {
            return false;
        }
    }
    return true;
}

const GenPerson* GedcomImporter::PersonById(RecordId id)
{
    if (id == 0)
        return nullptr;
    if (personById_.empty()) {
        personById_.reserve(staging_.People.size());
        for (uint32_t i = 0; i < staging_.People.size(); ++i)
            personById_.emplace(staging_.People[i].ID, i);
    }
    auto it = personById_.find(id);
    return it == personById_.end() ? nullptr : &staging_.People[it->second];
}

uint32_t GedcomImporter::LinkIndexOf(uint32_t personIndex, RecordId familyId) const
{
    if (personIndex >= firstLink_.size() || firstLink_[personIndex].Family == 0)
        return NoRecord;
    if (firstLink_[personIndex].Family == familyId)
        return firstLink_[personIndex].Link;
    return linkOf_.Find(PairKey(staging_.People.KeyAt(personIndex), familyId));
}

void GedcomImporter::ApplyAdoption(TagNode adop, uint32_t personIndex)
{
    TagNode famc = FindSiblingTag(adop.FirstChild(), "FAMC");
    if (!famc)
        return;
    TagNode inner = FindSiblingTag(famc.FirstChild(), "ADOP");
    if (!inner)
        return;
    const uint32_t familyIndex = FamilyIndexByLabel(famc.Pointer());
    if (familyIndex == NoRecord)
        return;
    const GenFamily& family = staging_.Families[familyIndex];
    const uint32_t linkIndex = LinkIndexOf(personIndex, family.ID);
    if (linkIndex == PairIndex::None)
        return;
    GenChild& link = staging_.ChildLinks[linkIndex];
    const GenPerson* prime = PersonById(family.PrimeID);
    const GenPerson* partner = PersonById(family.PartnerID);
    const int primeSex = prime ? prime->BirthSex : 0;
    const int partnerSex = partner ? partner->BirthSex : 0;
    link.Parent1Relation.Type = 0;
    link.Parent2Relation.Type = 0;

    auto markAdoptive = [&](RecordId parent) {
        if (parent == 0)
            return;
        if (link.Parent1Relation.ParentID == parent)
            link.Parent1Relation.Type = 1;
        else if (link.Parent2Relation.ParentID == parent)
            link.Parent2Relation.Type = 1;
    };
    const std::string_view value = TrimValue(inner.Value());
    if (value == "HUSB" || value == "WIFE") {
        const int sex = value == "HUSB" ? 1 : 2;
        if (primeSex == sex)
            markAdoptive(family.PrimeID);
        else if (partnerSex == sex)
            markAdoptive(family.PartnerID);
    } else if (value == "BOTH") {
        link.Parent1Relation.Type = 1;
        link.Parent2Relation.Type = 1;
    }
}

bool GedcomImporter::ApplyTitle(TagNode titl, uint32_t personIndex)
{
    const std::string_view title = TrimValue(titl.Value());
    // A TYPE line says what kind of title it is; a name has no field for
    // it, so it is logged, and it never becomes part of the title.
    for (TagNode c = titl.FirstChild(); c; c = c.NextSibling()) {
        if (c.Tag() != "TYPE")
            return false;
    }
    if (title.empty() || personIndex >= staging_.People.size())
        return false;
    const RecordId personId = staging_.People[personIndex].ID;
    const auto [first, last] = staging_.Names.equal_range(personId);
    auto taken = [&] {
        LogChildren(titl, {"GED_PRSPERS", {}, personId});
        return true;
    };
    // A person-level TITL that repeats the title one of the person's names
    // already has (from its NPFX, as this program and others write it) is
    // that name's title, not one more for another name.
    for (auto it = first; it != last; ++it) {
        if (it->second.Title == title)
            return taken();
    }
    for (auto it = first; it != last; ++it) {
        GenName& name = it->second;
        if (name.Title.empty()) {
            name.Title = title;
            return taken();
        }
    }
    return false;
}

void GedcomImporter::AddTitleFact(TagNode titl, uint32_t personIndex)
{
    if (personIndex >= staging_.People.size() ||
        (TrimValue(titl.Value()).empty() && !titl.FirstChild()))
        return;
    GenFact fact;
    fact.ID = staging_.NextId(ImportIdKind::PersonalFacts);
    if (fact.ID == 0)
        return;
    fact.ReferenceID = staging_.People[personIndex].ID;
    fact.Type = codes::PersonalUserDefined;
    ReadEventStructure(titl, fact, false, "TITL");
    fact.Detail = fact.BuildUserTypeDetail(GedcomTitleFactLabel);
    staging_.PersonalFacts.emplace_hint(staging_.PersonalFacts.end(), fact.ReferenceID,
                                        std::move(fact));
}

} // namespace kestrin
