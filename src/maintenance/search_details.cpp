/*
 * Builds the RTF description of a single search result, either for the details pane or for a
 * report. The result kind picks a formatter, which joins bold labels, escaped record texts and
 * line breaks into a fragment without an RTF header. Facts and attachments also look up the person
 * or family they belong to in the store. The pane colours names by sex, while the report spells
 * out record ids. Record text has to be turned into RTF before it is joined to the control words,
 * and the joined result must not be escaped again.
 */
#include "maintenance/search_details.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

// These are bit sets: 23 is 7 plus 16, and 0x4807 is 0x4007 plus 0x0800, so each pane value adds
// one bit to its report value. Only the pane name options are adjusted by the display settings;
// the others are used as they stand.
constexpr uint16_t PaneNameOptions = 23;       // bold surname, familiar, title, id when shown
constexpr uint16_t ReportNameOptions = 7;      // bold surname, familiar, title
constexpr uint16_t PaneFamilyOptions = 0x4807; // the same, coloured, with the family id
constexpr uint16_t ReportFamilyOptions = 0x4007;

// The result is already RTF and can be joined directly to control words.
std::string Label(std::string_view key)
{
    return TextToRtf(GetGeneralStr(key));
}

// "\b Label:\b0  " - the blank after \b0 ends the control word.
std::string Field(std::string_view key)
{
    return "\\b " + Label(key) + ":\\b0  ";
}

std::string DateText(const GenDate& date)
{
    // An undated record shows "---", so the date label is never left without a value.
    std::string text = date.GetText();
    return TextToRtf(text.empty() ? std::string("---") : text);
}

std::string SuretyText(int32_t code)
{
    return TextToRtf(Surety().Label(code));
}

std::string PersonOwner(const RecordStore& store, RecordId personId, SearchDetailsUse use,
                        uint16_t paneNames)
{
    const bool pane = use == SearchDetailsUse::Pane;
    std::string name =
        FormatPersonName(&store.Names, personId, MarkupRtf, pane ? paneNames : ReportNameOptions);
    // A person who is missing or has no name to show still gets a visible owner. In a report the
    // id added below then tells which person was meant.
    if (name.empty())
        name = Label("STR_UNDEFINED");
    if (pane) {
        // Colour needs the person's sex, so a name whose person is not in the store stays
        // uncoloured.
        if (const GenPerson* person = store.People.Find(personId))
            name = WrapInColour(name, MarkupRtf, person->BirthSex);
    } else if (personId != 0) {
        // ReportNameOptions leaves out the id, so it is added here by hand: person 12 ends in the
        // abbreviation followed by ":12" in square brackets. Id 0 refers to nobody and adds
        // nothing.
        name += " [" + Label("STR_PIDABBREV") + ":" + std::to_string(personId) + "]";
    }
    return name;
}

std::string FamilyOwner(const RecordStore& store, RecordId familyId, SearchDetailsUse use)
{
    // Checked before formatting, so a reference to a family that is not in the store shows the
    // undefined label.
    if (!store.Families.Contains(familyId))
        return Label("STR_UNDEFINED");
    return FormatFamilyName(store, familyId, MarkupRtf,
                            use == SearchDetailsUse::Pane ? PaneFamilyOptions
                                                          : ReportFamilyOptions);
}

// The tab, "Detail" and the text (markup turned into RTF) on the next line.
std::string DetailBlock(std::string_view text, bool markup)
{
    // The text is escaped first and its tags are converted afterwards. The other way round, the
    // backslashes of the new control words would be escaped and shown as text.
    std::string rtf = TextToRtf(text);
    // With no text the heading is left out too, and the caller's line ends after its last field.
    if (rtf.empty())
        return {};
    return "\\tab \\b " + Label("STR_DETAIL") + "\\b0  ...\\line\n" +
           (markup ? MarkupTagsToRtf(rtf) : rtf);
}

// Both uses take the pane's name options here, so the colour is the only difference between them.
std::string NameDetails(const RecordStore& store, const GenName& name, SearchDetailsUse use,
                        uint16_t paneNames)
{
    std::string full = FormatNameText(name, MarkupRtf, paneNames);
    if (use == SearchDetailsUse::Pane) {
        if (const GenPerson* person = store.People.Find(name.PersonID))
            full = WrapInColour(full, MarkupRtf, person->BirthSex);
    }
    return Field("STR_FULLNAME") + full + "\\line\n" + Field("STR_NAMETYPE") +
           TextToRtf(NameTypes().Label(name.Type)) + "\\tab " + Field("STR_DATE") +
           DateText(name.Date) + "\\line\n" + Field("STR_SURETY") + SuretyText(name.Surety) +
           "\\tab " + Field("STR_NAMEPREF") + Label(name.IsPreferred ? "STR_YES" : "STR_NO") +
           "\\tab " + Field("STR_PERSONID") + std::to_string(name.PersonID);
}

std::string FactDetails(const RecordStore& store, const GenFact& fact, SearchDetailsUse use,
                        uint16_t paneNames)
{
    const bool family = fact.IsFamilyFact();
    const bool userType =
        fact.Type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined);
    // Follows the same rule as the searchable text of a fact: the user's own type name if there is
    // one, otherwise the label of the code. What is shown is thus what the search matched.
    std::string type = userType ? fact.GetUserType() : std::string();
    if (type.empty())
        type = family ? FamilyFacts().Label(fact.Type) : PersonalFacts().Label(fact.Type);
    const std::string detail = userType ? fact.GetDetailText() : fact.Detail;
    // ReferenceID is a family id or a person id depending on the fact, so the lookup has to follow
    // the same test as the type label.
    std::string text = Field("STR_FACTISFOR") +
                       (family ? FamilyOwner(store, fact.ReferenceID, use)
                               : PersonOwner(store, fact.ReferenceID, use, paneNames)) +
                       "\\line\n" + Field("STR_FACT_TYPE") + TextToRtf(type) + "    " +
                       Field("STR_DATE") + DateText(fact.Date) + "    " + Field("STR_SURETY") +
                       SuretyText(fact.Surety);
    // The pane always breaks the line after the heading, and again after a place, even when
    // nothing follows.
    if (use == SearchDetailsUse::Pane) {
        text += "\\line\n";
        if (!fact.Place.empty())
            text += Field("STR_PLACE") + TextToRtf(fact.Place) + "\\line\n";
        if (!detail.empty())
            text += Field("STR_DETAIL") + TextToRtf(detail) + " ";
        return text;
    }
    // The report breaks only between parts that are present, so an entry never ends in an empty
    // line. With a detail but no place, this break is the only one and the one before the detail
    // is left out.
    if (!fact.Place.empty() || !detail.empty())
        text += "\\line\n";
    if (!fact.Place.empty())
        text += Field("STR_PLACE") + TextToRtf(fact.Place);
    if (!detail.empty())
        text +=
            (fact.Place.empty() ? "" : "\\line\n") + Field("STR_DETAIL") + TextToRtf(detail) + " ";
    return text;
}

std::string NoteDetails(const GenNote& note, SearchDetailsUse use)
{
    std::string text;
    if (use == SearchDetailsUse::Report)
        text = Field("STR_NOTE_ID") + std::to_string(note.ID) + "    ";
    // The date is always written, so the tab that opens the detail block has something before it
    // on the line.
    return text + Field("STR_DATE") + DateText(note.Date) + DetailBlock(note.Detail, true);
}

std::string SourceDetails(const GenSource& source, SearchDetailsUse use)
{
    std::string text;
    if (!source.SourceTitle.empty()) {
        // The id shares the title's line and is written only together with a title.
        if (use == SearchDetailsUse::Report)
            text += Field("STR_SOURCE_ID") + std::to_string(source.ID) + "    ";
        text += Field("STR_SOURCE_TITLE") + TextToRtf(source.SourceTitle) + "\\line\n";
    }
    if (!source.SourceLocation.empty())
        text += Field("STR_SOURCE_LOCN") + TextToRtf(source.SourceLocation) + "\\line\n";
    if (!source.SourceAuthor.empty())
        text += Field("STR_AUTHOR") + TextToRtf(source.SourceAuthor) + "\\line\n";
    return text + Field("STR_DATE") + DateText(source.Date) + DetailBlock(source.Detail, true);
}

std::string AttachmentDetails(const RecordStore& store, const GenAttach& attachment,
                              SearchDetailsUse use, uint16_t paneNames)
{
    std::string type = attachment.GetFileType();
    // Backslashes in a Windows path would start RTF control words, so the file name is escaped as
    // well.
    std::string text = Field("STR_ATTCHISFOR") +
                       (attachment.IsFamilyAttachment()
                            ? FamilyOwner(store, attachment.ReferenceID, use)
                            : PersonOwner(store, attachment.ReferenceID, use, paneNames)) +
                       "\\line\n" + Field("STR_FILENAME") + EscapeRtfChars(attachment.Filename) +
                       "\\line\n" + Field("STR_FILE_TYPE2") +
                       (type.empty() ? Label("STR_UNDEFINED") : TextToRtf(type));
    // Attachment details are plain text, so anything that looks like a markup tag is shown as
    // written.
    return text + DetailBlock(attachment.Detail, false);
}

// Parts that are empty leave out their label as well, so a holder with nothing filled in gives an
// empty string. The memo comes last and adds no closing line break.
std::string HolderDetails(const GenHolder& holder)
{
    std::string text;
    const std::string name = FormatHolderName(holder, MarkupRtf, true);
    if (!name.empty())
        text += "\\b " + Label("STR_HOLDER_NAME2") + " [" + Label("STR_CODE") + "]:\\b0  " + name +
                "\\line\n";
    const std::string address = FormatHolderAddress(holder, MarkupRtf, true);
    if (!address.empty())
        text += Field("STR_ADDR_CONTACT") + address + "\\line\n";
    if (!holder.Detail.empty())
        text += "\\b " + Label("STR_MEMO") + "\\b0  ...\\line\n" + TextToRtf(holder.Detail);
    return text;
}

} // namespace

// The kind must match the type the record holds, since it alone decides how the record is read. No
// record or an unknown kind gives an empty string, not an error.
std::string SearchResultDetails(const RecordStore& store, const RecordRef& record, int resultKind,
                                SearchDetailsUse use, const DisplaySettings& display)
{
    if (!record)
        return {};
    const uint16_t paneNames = display.NameOptions(PaneNameOptions);
    switch (resultKind) {
    case GenSearch::NameKind:
        return NameDetails(store, *record.As<GenName>(), use, paneNames);
    case GenSearch::PersonalFactKind:
    case GenSearch::FamilyFactKind:
        return FactDetails(store, *record.As<GenFact>(), use, paneNames);
    case GenSearch::NoteKind:
        return NoteDetails(*record.As<GenNote>(), use);
    case GenSearch::SourceKind:
        return SourceDetails(*record.As<GenSource>(), use);
    case GenSearch::PersonalAttachKind:
    case GenSearch::FamilyAttachKind:
        return AttachmentDetails(store, *record.As<GenAttach>(), use, paneNames);
    case GenSearch::HolderKind:
        return HolderDetails(*record.As<GenHolder>());
    default:
        return {};
    }
}

} // namespace kestrin
