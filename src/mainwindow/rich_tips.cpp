/*
 * Turns what lies under the mouse into the HTML of a hover tip. SubjectOfControl and
 * SubjectOfEvidence first reduce a control or a list row to a TipSubject. BuildRichTip then checks
 * the matching option and hands the subject to the builder for its kind, which looks the record up
 * in the store and fills a RichTip. The lists' short tips take a separate path: they return a
 * plain string, and an empty one means no tip. Nothing is kept between calls, so each tip reflects
 * the store and options passed in.
 */
#include "mainwindow/rich_tips.h"

#include "model/access.h"
#include "model/clock.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kestrin {

namespace {

// Family fact type that PersonTip accepts beside codes::FamilyMarriage when it looks for the date
// of the union line.
constexpr int32_t UnionType = 12;

// A looked-up word as HTML: a language file may hold any text.
std::string Word(std::string_view key)
{
    return EscapeHtml(GetGeneralStr(key));
}

// The word is upper-cased before it is escaped. The other way round, the letters inside the
// entities that escaping produces would be changed too.
std::string UpperWord(std::string_view key)
{
    return EscapeHtml(ToUpperText(GetGeneralStr(key)));
}

// "<b>NOTE:</b> ID 12"
std::string Heading(std::string_view key, RecordId id)
{
    return "<b>" + UpperWord(key) + ":</b> " + Word("STR_GENERICID") + " " + std::to_string(id);
}

// Continues the heading's line, set off by four hard spaces. A date without text gives an empty
// string, so the heading then stands alone with no dangling label.
std::string DatePart(const GenDate& date)
{
    const std::string text = date.GetText();
    if (text.empty())
        return {};
    return "&nbsp;&nbsp;&nbsp;&nbsp;<b>" + UpperWord("STR_DATE") + ": </b>" + EscapeHtml(text);
}

// A stored text shortened before it is converted, so that no tag or entity
// of the HTML is ever cut.
std::string Shortened(std::string_view text, int length, int lines)
{
    // Trailing blanks go first, so they cannot use up the length or line limit. The limits apply
    // to the stored text, so the HTML that comes out can be longer than length.
    return MarkupToHtml(AbbreviateText(TrimRight(text), length, lines), false);
}

std::string SourceFieldLines(const GenSource& source)
{
    std::string html;
    // The order here is the order of the lines in the tip. The pointers refer to the caller's
    // source, so nothing is copied before the text is shortened.
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"STR_SOURCE_TITLE", &source.SourceTitle},
        {"STR_SOURCE_LOCN", &source.SourceLocation},
        {"STR_AUTHOR", &source.SourceAuthor}};
    for (const auto& [key, field] : fields) {
        const std::string text = Shortened(*field, 120, 99);
        // An empty field drops its label as well, and each line brings its own leading break, so
        // the block can follow the heading whatever fields are filled.
        if (!text.empty())
            html += "<br><b>" + UpperWord(key) + ":</b> " + text;
    }
    return html;
}

// The tags the stored text opened but did not close, closed.
void CloseOpenTags(std::string& html)
{
    // Works by counting, not by nesting. With two opening b tags and one closing one, open is 2
    // and closed is 1, so the loop runs once and adds one closing tag. Where closing tags are as
    // many or more, the loop does not run and nothing is added.
    for (const std::string_view tag : {"u", "i", "b"}) {
        const int open = CountOccurrencesNoCase(html, "<" + std::string(tag) + ">");
        const int closed = CountOccurrencesNoCase(html, "</" + std::string(tag) + ">");
        for (int i = closed; i < open; ++i)
            html += "</" + std::string(tag) + ">";
    }
}

// The common last step of the note, source and repository tips: it sets their width and the longer
// timeout. ThumbnailPerson stays 0, so none of them asks for a picture.
RichTip EvidenceTip(std::string html)
{
    RichTip tip;
    tip.Html = std::move(html);
    tip.MaxWidth = EvidenceTipWidth;
    tip.TimeoutMs = RichTipTimeoutMs;
    return tip;
}

// "Prime's age: 30<br>Partner's age: ---", empty when neither is known.
std::string CoupleAges(std::string primeAge, std::string partnerAge)
{
    // The placeholder is filled in only after this test. With ages "30" and "" the tip shows 30
    // and ---, while two empty ages give no tip at all instead of two rows of dashes.
    if (primeAge.empty() && partnerAge.empty())
        return {};
    if (primeAge.empty())
        primeAge = "---";
    if (partnerAge.empty())
        partnerAge = "---";
    return Word("STR_PRIMEAGE") + ": " + MarkupToHtml(primeAge, false) + "<br>" +
           Word("STR_PRTNRAGE") + ": " + MarkupToHtml(partnerAge, false);
}

// Person id 0 skips the lookup and gives an unset date, so callers need only test IsSet. The
// lookup yields birth and death together, and the death date is dropped.
GenDate BirthDateOf(const RecordStore& store, RecordId personId)
{
    GenDate birth, death;
    if (personId != 0)
        GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    return birth;
}

// An unknown birth gives an empty string, not a placeholder, because CoupleAges needs the empty
// value to tell whether either age is known.
std::string AgeFromBirth(const RecordStore& store, RecordId parentId, const GenDate& event)
{
    const GenDate birth = BirthDateOf(store, parentId);
    return birth.IsSet() ? FormatAgeText(birth, event) : std::string();
}

// Accepts one or two characters that form a whole number from 0 to 29. "7" and "29" pass; "" and
// "123" fail on length, "30" on range, and "3x" because parsing stops before the end of the text.
bool ReadChartIndex(std::string_view digits, int& index)
{
    if (digits.empty() || digits.size() > 2)
        return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return error == std::errc() && end == digits.data() + digits.size() && index >= 0 &&
           index <= 29;
}

} // namespace

// ---- The lists of the pages --------------------------------------------------

std::string PersonFactDateTip(const RecordStore& store, const GenFact& fact, const Clock& clock)
{
    // The age at the fact comes first. The years-ago text below is tried only when no age can be
    // given, and then only for a birth.
    const std::string age = FormatAgeAtPersonFact(store, fact);
    if (!age.empty())
        return Word("STR_AGE") + ": " + MarkupToHtml(age, false);
    if (fact.Type != codes::PersonalBirth || fact.Date.Type != GenDate::Single ||
        !fact.Date.IsSet())
        return {};
    GenDate today;
    today.SetToday(clock);
    // The date must lie strictly before today, so a birth dated today or later gets no tip.
    if (!(fact.Date < today))
        return {};
    const std::string text =
        FormatStr(TextTable::General, "STR_BORN_YEARSAGO", FormatAgeText(fact.Date, today));
    // Lower-casing covers the finished sentence, the inserted age text included, and comes before
    // the conversion so that it cannot touch the HTML.
    return MarkupToHtml(ToLowerText(text), false);
}

std::string FamilyFactDateTip(const RecordStore& store, const GenFact& fact, RecordId primeId,
                              RecordId partnerId)
{
    return CoupleAges(FormatAgeAtFamilyFact(store, fact, primeId),
                      FormatAgeAtFamilyFact(store, fact, partnerId));
}

std::string ChildBirthTip(const RecordStore& store, const GenDate& childBirth, RecordId primeId,
                          RecordId partnerId)
{
    if (!childBirth.IsSet())
        return {};
    return CoupleAges(AgeFromBirth(store, primeId, childBirth),
                      AgeFromBirth(store, partnerId, childBirth));
}

// A user-defined fact is recognised by its type number, so its caption plays no part. Every other
// fact is found by comparing the caption with the labels of the family or personal table, and the
// first equal label wins. A caption that matches no label gives no tip.
std::string FactTypeTip(const GenFact& fact, std::string_view caption)
{
    const bool family = fact.IsFamilyFact();
    const CodeTable& table = family ? FamilyFacts() : PersonalFacts();
    const int32_t userType = family ? codes::FamilyUserDefined : codes::PersonalUserDefined;
    if (fact.Type == userType)
        return MarkupToHtml(table.Hint(userType), false);
    for (const CodeRow& row : table.Rows()) {
        if (row.String == caption)
            return MarkupToHtml(row.Hint, false);
    }
    return {};
}

std::string ChildListHint()
{
    return MarkupToHtml(GetMsgStr("MSG_CHILDLIST_HINT"), false);
}

// Both the name's date and the person's birth date must be set. The age text is tested as well, so
// the label never appears without an age after it.
std::string NameDateTip(const RecordStore& store, const GenName& name)
{
    if (!name.Date.IsSet())
        return {};
    const GenDate birth = BirthDateOf(store, name.PersonID);
    if (!birth.IsSet())
        return {};
    const std::string age = FormatAgeText(birth, name.Date);
    if (age.empty())
        return {};
    return Word("STR_AGE") + ": " + MarkupToHtml(age, false);
}

// ---- Rich tips ----------------------------------------------------------------

std::optional<RichTip> NoteTip(const RecordStore& store, RecordId noteId)
{
    const GenNote* note = store.Notes.Find(noteId);
    if (note == nullptr)
        return std::nullopt;
    return EvidenceTip(Heading("STR_NOTE", note->ID) + DatePart(note->Date) + "<hr><br>" +
                       Shortened(note->Detail, 750, 15));
}

std::optional<RichTip> SourceTip(const RecordStore& store, RecordId sourceId)
{
    const GenSource* source = store.Sources.Find(sourceId);
    if (source == nullptr)
        return std::nullopt;
    std::string html = Heading("STR_SOURCE", source->ID) + DatePart(source->Date);
    html += SourceFieldLines(*source);
    // A source with no repository id, or with one that is not stored, still gets its tip; only the
    // held-by line is left out.
    if (const GenHolder* holder =
            source->HolderID == 0 ? nullptr : store.Repositories.Find(source->HolderID)) {
        const std::string name = Shortened(holder->Name, 120, 99);
        if (!name.empty())
            html += "<br><b>" + UpperWord("STR_HELDBY") + ":</b> " + name;
    }
    html += "<hr><br>" + Shortened(source->Detail, 750, 15);
    return EvidenceTip(std::move(html));
}

// Both records must be found: if either is missing there is no tip, not even for the other one.
// Each text gets 250 characters and 5 lines at most, a third of what the single tips allow, so
// that the two fit together.
std::optional<RichTip> NoteAndSourceTip(const RecordStore& store, RecordId noteId,
                                        RecordId sourceId)
{
    const GenNote* note = store.Notes.Find(noteId);
    const GenSource* source = store.Sources.Find(sourceId);
    if (note == nullptr || source == nullptr)
        return std::nullopt;
    std::string noteText = Shortened(note->Detail, 250, 5);
    // Closed before the font tag ends, because bold or italics left open in the note would
    // otherwise run on into the source part below.
    CloseOpenTags(noteText);
    std::string html = "<font color=\"#000080\">" + Heading("STR_NOTE", note->ID) +
                       DatePart(note->Date) + "<hr><br>" + noteText + "</font><br><br>";
    std::string sourceText = Shortened(source->Detail, 250, 5);
    CloseOpenTags(sourceText);
    html += "<font color=\"#007000\">" + Heading("STR_SOURCE", source->ID) +
            DatePart(source->Date) + SourceFieldLines(*source) + "<hr><br>" + sourceText +
            "</font>";
    return EvidenceTip(std::move(html));
}

std::optional<RichTip> RepositoryTip(const RecordStore& store, RecordId repositoryId)
{
    const GenHolder* holder = store.Repositories.Find(repositoryId);
    if (holder == nullptr)
        return std::nullopt;
    std::string html = Heading("STR_HOLDER", holder->ID) + "<br>";
    const std::string name = MarkupToHtml(holder->Name, false);
    if (!name.empty())
        html += "<b>" + UpperWord("STR_HLDR_NAME") + ": </b>" + name;
    return EvidenceTip(std::move(html));
}

// Walks the person's attachments in the store's order and returns the first match. An attachment
// needs the report tag in its file info and a file name; an empty file type counts as a possible
// picture, while a known type must begin with "image/".
const GenAttach* TaggedPictureOf(const RecordStore& store, RecordId personId)
{
    for (const auto& [key, attach] : store.PersonalAttachments.Range(personId)) {
        if (attach.Fileinfo.find(ReportTag) == std::string::npos || attach.Filename.empty())
            continue;
        const std::string type = attach.GetFileType();
        if (type.empty() || type.starts_with("image/"))
            return &attach;
    }
    return nullptr;
}

int ClampThumbWidth(int width)
{
    // For example 20 becomes 50, 75 stays 75 and 400 becomes 300.
    return std::clamp(width, 50, 300);
}

int ClampThumbHeight(int height)
{
    return std::clamp(height, 50, 600);
}

// Builds the text from top to bottom: the parent line, the vital facts, the union date, the birth
// parents. The fallback texts come last because they depend on whether anything was written before
// them.
std::optional<RichTip> PersonTip(const RecordStore& store, const TipSubject& subject,
                                 std::string_view plainTip, const TipOptions& options)
{
    namespace lines = person_tip_lines;
    const GenPerson* person = nullptr;
    // Id 0 and an unknown id differ. Id 0 goes on with a null person, so the control's plain tip
    // can still be shown, while an id that is not stored ends without a rich tip. Steps below that
    // use person's fields must test it for null.
    if (subject.PersonId != 0) {
        person = store.People.Find(subject.PersonId);
        if (person == nullptr)
            return std::nullopt;
    }
    RichTip tip;
    std::string& html = tip.Html;

    // Father or mother line.
    if (person != nullptr && (subject.Lines & (lines::Father | lines::Mother))) {
        // When both bits are set, Father wins and just one line is written.
        const bool father = (subject.Lines & lines::Father) != 0;
        const std::string kin = EscapeHtml(GetKinStr(father ? "REL_F" : "REL_M"));
        html += "<b>" + WrapInColour(kin, MarkupHtml, father ? 1 : 2) + "</b>: " +
                EscapeHtml(GetPersonNameStyled(
                    &store.Names, person->ID,
                    options.Display.NameOptions(name_options::PersonIdWhenShown))) +
                "<br>\n";
    }
    html += DigestPersonVitalFacts(store.PersonalFacts, MarkupHtml,
                                   digest_flags::BoldType | digest_flags::LineEach, person);

    // The first marriage or union of the partner button's family.
    if ((subject.Lines & lines::UnionDate) && subject.PartnerFamilyId != 0) {
        if (store.Families.Find(subject.PartnerFamilyId) == nullptr)
            return tip;
        for (const auto& [key, fact] : store.FamilyFacts.Range(subject.PartnerFamilyId)) {
            if (fact.Type != codes::FamilyMarriage && fact.Type != UnionType)
                continue;
            const std::string date = fact.Date.GetText();
            if (!date.empty()) {
                html += "<b>" + EscapeHtml(FamilyFacts().Label(fact.Type)) +
                        "</b>: " + EscapeHtml(date) + "<br>\n";
            }
            // The search ends at the first marriage or union even if it has no date. An undated
            // marriage followed by a dated union therefore shows no date.
            break;
        }
    }

    if (person != nullptr && (subject.Lines & lines::BirthParents)) {
        const BirthParents parents = GetBirthParents(store, person->ID);
        if (parents.Father != nullptr || parents.Mother != nullptr) {
            html += "<b>" + Word("STR_BIRTHPARENTS") + "</b>: " +
                    FormatCoupleName(store, parents.Father, parents.Mother, MarkupHtml,
                                     options.Display.NameOptions(name_options::Familiar |
                                                                 name_options::TitleSuffix |
                                                                 name_options::PersonIdWhenShown)) +
                    "<br>\n";
        }
    }

    // Reached with empty text when there was nothing to tell. The box messages need a person;
    // without one, or for other controls, the plain tip is used. That text is already HTML, so
    // escaping it here would show its tags as text.
    if (html.empty()) {
        if (person != nullptr && (subject.Lines & lines::AncestorBox))
            html = EscapeHtml(GetMsgStr("MSG_ANC_NOXTRA")) + "<br>\n";
        else if (person != nullptr && (subject.Lines & lines::BaseBox))
            html = EscapeHtml(GetMsgStr("MSG_BASE_NOXTRA")) + "<br>\n";
        else if (!plainTip.empty())
            html = std::string(plainTip) + "<br>\n";
    }

    // Only the person's id and the box size are passed on; no picture is looked up here. The sizes
    // from the options are clamped at this point, so the tip carries values within the limits.
    if (options.Thumbnails && person != nullptr) {
        tip.ThumbnailPerson = person->ID;
        tip.ThumbWidth = ClampThumbWidth(options.ThumbWidth);
        tip.ThumbHeight = ClampThumbHeight(options.ThumbHeight);
    }
    tip.MaxWidth = PersonTipWidth;
    tip.TimeoutMs = RichTipTimeoutMs;
    return tip;
}

// Notes, sources and the two together share the Evidence option. Repository tips depend on no
// option. Person tips follow one of two options, chosen by the subject's PersonalInfo flag.
std::optional<RichTip> BuildRichTip(const RecordStore& store, const TipSubject& subject,
                                    std::string_view plainTip, const TipOptions& options)
{
    switch (subject.Kind) {
    case TipSubjectKind::Note:
        return options.Evidence ? NoteTip(store, subject.NoteId) : std::nullopt;
    case TipSubjectKind::Source:
        return options.Evidence ? SourceTip(store, subject.SourceId) : std::nullopt;
    case TipSubjectKind::Evidence:
        return options.Evidence ? NoteAndSourceTip(store, subject.NoteId, subject.SourceId)
                                : std::nullopt;
    case TipSubjectKind::Repository:
        return RepositoryTip(store, subject.RepositoryId);
    case TipSubjectKind::Person:
        if (!(subject.PersonalInfo ? options.PersonalInfo : options.ImmediateFamily))
            return std::nullopt;
        return PersonTip(store, subject, plainTip, options);
    }
    return std::nullopt;
}

std::optional<TipSubject> SubjectOfEvidence(RecordId noteId, RecordId sourceId)
{
    TipSubject subject;
    subject.NoteId = noteId;
    subject.SourceId = sourceId;
    if (noteId != 0 && sourceId != 0)
        subject.Kind = TipSubjectKind::Evidence;
    else if (sourceId != 0)
        subject.Kind = TipSubjectKind::Source;
    else if (noteId != 0)
        subject.Kind = TipSubjectKind::Note;
    else
        return std::nullopt;
    return subject;
}

// The window is tested before the name because some names occur in more than one window.
// P_NoteSpeedButton means the current person's note in the main window, but the held id in a
// record dialog. The main window's branch returns in every case, so its controls never reach the
// shared names at the end.
std::optional<TipSubject> SubjectOfControl(const RecordStore& store, const TipControl& control,
                                           RecordId currentPersonId, RecordId currentFamilyId)
{
    namespace lines = person_tip_lines;
    const std::string_view name = control.Name;
    auto person = [&](RecordId id, bool personalInfo, unsigned extra) {
        TipSubject subject;
        subject.Kind = TipSubjectKind::Person;
        subject.PersonId = id;
        subject.PersonalInfo = personalInfo;
        subject.Lines = extra;
        return subject;
    };
    // An id of 0 still gives a subject. Whether there is a record to show is decided later, by the
    // lookup in NoteTip; the same holds for source and SourceTip.
    auto note = [](RecordId id) {
        TipSubject subject;
        subject.Kind = TipSubjectKind::Note;
        subject.NoteId = id;
        return subject;
    };
    auto source = [](RecordId id) {
        TipSubject subject;
        subject.Kind = TipSubjectKind::Source;
        subject.SourceId = id;
        return subject;
    };

    if (control.Window == "KestrinForm") {
        // Either lookup may find nothing, for instance with no current family, so each use below
        // falls back to id 0.
        const GenPerson* current = store.People.Find(currentPersonId);
        const GenFamily* family = store.Families.Find(currentFamilyId);
        if (name == "P_NoteSpeedButton")
            return note(current ? current->NoteID : 0);
        if (name == "F_NoteSpeedButton")
            return note(family ? family->NoteID : 0);
        if (name == "N_Evidence")
            return note(control.Held);
        if (name == "P_SourceSpeedButton")
            return source(current ? current->SourceID : 0);
        if (name == "F_SourceSpeedButton")
            return source(family ? family->SourceID : 0);
        if (name == "N_Source")
            return source(control.Held);
        // These two fields take their person from the current family, not from the held id, and
        // count as personal information, unlike the relative buttons below.
        if (name == "F_PrimeEdit" || name == "F_PartnerEdit") {
            const RecordId id = family == nullptr
                                    ? 0
                                    : (name == "F_PrimeEdit" ? family->PrimeID : family->PartnerID);
            return person(id, true, lines::BirthParents);
        }
        if (name == "FatherSpeedButton" || name == "MotherSpeedButton" ||
            name == "PrimeSpeedButton" || name == "F_PartnerSpeedButton")
            return person(control.Held, false, lines::BirthParents);
        // PartnerFamilyId is not set here and stays 0. PersonTip writes the union line only for a
        // subject whose PartnerFamilyId has been filled in.
        if (name == "PartnerSpeedButton")
            return person(control.Held, false, lines::BirthParents | lines::UnionDate);
        if (name == "SiblingSpeedButton" || name == "OffspringSpeedButton" ||
            name == "ChildSpeedButton")
            return person(control.Held, false, 0);
        if (name == "PrimeFatherSpeedButton" || name == "F_PartnerFatherSpeedButton")
            return person(control.Held, false, lines::Father);
        if (name == "PrimeMotherSpeedButton" || name == "F_PartnerMotherSpeedButton")
            return person(control.Held, false, lines::Mother);
        return std::nullopt;
    }
    if (control.Window == "AncestorListDlg") {
        int index = 0;
        if (name == "Base")
            return person(control.Held, true, lines::BaseBox);
        // The number only proves that the name belongs to a chart box: "Anc7" is accepted, "Anc30"
        // and a bare "Anc" are not. The person comes from the held id, and index is not used
        // further.
        if (name.starts_with("Anc") && ReadChartIndex(name.substr(3), index))
            return person(control.Held, true, lines::AncestorBox);
        return std::nullopt;
    }
    if (control.Window == "PickClosestDlg" && name == "ImmediateListBox")
        return person(control.Held, true, 0);
    // The record dialogs' evidence buttons hold the id of their record's
    // note or source.
    if (name == "P_NoteSpeedButton" || name == "FactNoteSpeedButton" ||
        name == "ChildNoteSpeedButton")
        return note(control.Held);
    if (name == "P_SourceSpeedButton" || name == "FactSourceSpeedButton" ||
        name == "ChildSourceSpeedButton" || name == "AttachSourceSpeedButton")
        return source(control.Held);
    if (name == "HolderSpeedButton" || name == "S_ReposID") {
        TipSubject subject;
        subject.Kind = TipSubjectKind::Repository;
        subject.RepositoryId = control.Held;
        return subject;
    }
    return std::nullopt;
}

} // namespace kestrin
