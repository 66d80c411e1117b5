/*
 * Checks the spelling of the ticked fields in the ticked kinds of record and writes corrections
 * back to the database. Driver::Run takes the kinds in turn; the method for a kind asks NextRecord
 * before each record and passes the fields through Check, which hands the host just the text that
 * holds a refused word. A stop from the host or the checker sets the shared aborted flag, after
 * which records and fields are skipped. The context functions at the end build the RTF line that
 * tells the host which record is in hand.
 */
#include "names/global_spell_check.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/record_fields.h"
#include "names/spell_walk.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <climits>
#include <map>
#include <optional>

namespace kestrin {

namespace {

// A user-defined fact whose type still has this name is not asked about its type.
constexpr std::string_view DefaultUserTypeName = "User defined";

// The bits are read by the layout of the Edit field list, so they must be the FieldBits entry of
// the same kind as the field.
bool Ticked(uint32_t bits, RecordField field)
{
    return HasField(FieldList::Edit, bits, field);
}

std::string MakeLabel(std::string_view kindKey, std::string_view fieldKey)
{
    return GetGeneralStr(kindKey) + "/" + GetGeneralStr(fieldKey);
}

// The detail of a user-defined fact with its text part replaced; the type
// marker stays as stored.
std::string WithDetailText(const GenFact& fact, std::string_view text)
{
    // The text part is looked for at the end of Detail and what stands before it is kept: with a
    // Detail of 12 characters and a text part of 5, the first 7 stay. The size test also keeps the
    // subtraction from wrapping round. If the text part is the whole Detail, or not its ending,
    // the new text replaces everything.
    const std::string stored = fact.GetDetailText();
    if (stored.size() < fact.Detail.size() &&
        fact.Detail.compare(fact.Detail.size() - stored.size(), stored.size(), stored) == 0)
        return fact.Detail.substr(0, fact.Detail.size() - stored.size()) + std::string(text);
    return std::string(text);
}

bool IsUserDefined(const GenFact& fact)
{
    return fact.IsFamilyFact() ? fact.Type == codes::FamilyUserDefined
                               : fact.Type == codes::PersonalUserDefined;
}

// Holds the state of one run. The aborted flag is not cleared again, so a second run needs a new
// object.
class Driver
{
  public:
    Driver(Database& database, SpellChecker& checker, GlobalSpellHost& host)
        : database(database), checker(checker), host(host)
    {
    }

    GlobalSpellResult Run(const GlobalSpellChoices& choices);

  private:
    // "Name/Surname", looked up once per check.
    const std::string& Label(std::string_view kindKey, std::string_view fieldKey)
    {
        // The keys are views, so they must outlive the map; the callers pass string literals. The
        // returned reference stays good because std::map does not move its entries when others are
        // added.
        auto [at, added] = labels.try_emplace({kindKey, fieldKey});
        if (added)
            at->second = MakeLabel(kindKey, fieldKey);
        return at->second;
    }

    // Tests a field; hands it to the host only when it holds a refused word.
    // The corrected text when a word was replaced.
    std::optional<std::string> Check(std::string_view label, std::string_view text, bool markup)
    {
        // After a stop, the remaining fields of the current record are passed over without
        // reaching the host.
        if (aborted)
            return std::nullopt;
        // Called before the test, so the host sees the label of a field even when nothing in it is
        // refused.
        host.ShowField(label);
        if (!HasRefusedWord(checker, text))
            return std::nullopt;
        // Counts fields with a refused word, not all the fields tested.
        ++result.FieldsChecked;
        // The host works on a copy; the record changes when the caller stores the returned text.
        std::string field(text);
        const bool replaced = host.CheckField(field, markup);
        // The request is moved into aborted and cleared, so that it does not stop a later run with
        // the same checker. A correction made in the same call is still returned and stored.
        if (checker.StopRequested) {
            aborted = true;
            checker.StopRequested = false;
        }
        // A replacement that leaves the text as it was is neither counted nor written.
        if (!replaced || field == text)
            return std::nullopt;
        ++result.FieldsChanged;
        return field;
    }

    // True to go on with the records of this kind.
    bool NextRecord(std::string_view context)
    {
        // Keeps the host's answer in aborted, so that the loops of the later kinds end as well.
        if (aborted || host.Aborted()) {
            aborted = true;
            return false;
        }
        host.Step(context);
        return true;
    }

    // Checks one string member of a record and stores the correction. The edit scope is opened
    // after the check, so an unchanged field opens none. The markup flag goes to the host alone;
    // HasRefusedWord gets the member as stored.
    template <class Record, class Member>
    void Field(const Record& record, std::string_view label, Member field, bool markup = false)
    {
        if (auto corrected = Check(label, record.*field, markup)) {
            EditScope scope(database);
            scope.Edit(record).*field = std::move(*corrected);
        }
    }

    void Names(uint32_t bits);
    void Facts(const FACTMULTIMAP& facts, uint32_t bits);
    void Notes(uint32_t bits);
    void Sources(uint32_t bits);
    void Attachments(const ATTACHMULTIMAP& attachments, uint32_t bits);
    void Repositories(uint32_t bits);

    Database& database;
    SpellChecker& checker;
    GlobalSpellHost& host;
    GlobalSpellResult result;
    bool aborted = false;
    std::map<std::pair<std::string_view, std::string_view>, std::string> labels;
};

void Driver::Names(uint32_t bits)
{
    const RecordStore& store = database.Store();
    // The walk keeps its place and its record reference across edits, so it counts on an edit
    // leaving the map's entries where they are.
    for (const auto& [key, name] : store.Names) {
        if (!NextRecord(NameCheckContext(name)))
            return;
        if (Ticked(bits, RecordField::Surname))
            Field(name, Label("STR_NAME", "STR_SURNAME"), &GenName::Surname);
        if (Ticked(bits, RecordField::Given))
            Field(name, Label("STR_NAME", "STR_NAMEGIVEN"), &GenName::Given);
        if (Ticked(bits, RecordField::Familiar))
            Field(name, Label("STR_NAME", "STR_NAMEFAMILIAR"), &GenName::Familiar);
        // One tick covers two members, which are checked and counted apart under their own labels.
        if (Ticked(bits, RecordField::TitleAndSuffix)) {
            Field(name, Label("STR_NAME", "STR_NAMETITLE"), &GenName::Title);
            Field(name, Label("STR_NAME", "STR_NAMESUFFIX"), &GenName::Suffix);
        }
    }
}

void Driver::Facts(const FACTMULTIMAP& facts, uint32_t bits)
{
    const RecordStore& store = database.Store();
    for (const auto& [key, fact] : facts) {
        if (!NextRecord(FactCheckContext(store, fact, database.Display())))
            return;
        // For other facts the whole Detail is plain text and can be checked as it is. A
        // user-defined fact keeps its type name in Detail too, so the two parts are taken out,
        // checked and put back separately.
        if (!IsUserDefined(fact)) {
            if (Ticked(bits, RecordField::FactPlace))
                Field(fact, Label("STR_FACT", "STR_PLACE"), &GenFact::Place);
            if (Ticked(bits, RecordField::FactDetail))
                Field(fact, Label("STR_FACT", "STR_DETAIL"), &GenFact::Detail);
            continue;
        }
        if (Ticked(bits, RecordField::FactType)) {
            const std::string type = fact.GetUserType();
            if (!type.empty() && type != DefaultUserTypeName) {
                if (auto corrected = Check(Label("STR_FACT", "STR_FACT_USER"), type, false)) {
                    EditScope scope(database);
                    scope.Edit(fact).Detail = fact.BuildUserTypeDetail(*corrected);
                }
            }
        }
        if (Ticked(bits, RecordField::FactPlace))
            Field(fact, Label("STR_FACT", "STR_PLACE"), &GenFact::Place);
        // Must follow the type step and read the fact afresh: a Detail copied before that step
        // would bring the old type name back.
        if (Ticked(bits, RecordField::FactDetail)) {
            if (auto corrected =
                    Check(Label("STR_FACT", "STR_DETAIL"), fact.GetDetailText(), false)) {
                EditScope scope(database);
                scope.Edit(fact).Detail = WithDetailText(fact, *corrected);
            }
        }
    }
}

void Driver::Notes(uint32_t bits)
{
    for (const auto& [id, note] : database.Store().Notes) {
        if (!NextRecord(NoteCheckContext(note)))
            return;
        if (Ticked(bits, RecordField::NoteText))
            Field(note, Label("STR_NOTE", "STR_DETAIL"), &GenNote::Detail, true);
    }
}

void Driver::Sources(uint32_t bits)
{
    for (const auto& [id, source] : database.Store().Sources) {
        if (!NextRecord(SourceCheckContext(source)))
            return;
        if (Ticked(bits, RecordField::SourceTitle))
            Field(source, Label("STR_SOURCE", "STR_SOURCE_TITLE"), &GenSource::SourceTitle);
        if (Ticked(bits, RecordField::SourceLocation))
            Field(source, Label("STR_SOURCE", "STR_SOURCE_LOCN"), &GenSource::SourceLocation);
        if (Ticked(bits, RecordField::SourceAuthor))
            Field(source, Label("STR_SOURCE", "STR_AUTHOR"), &GenSource::SourceAuthor);
        if (Ticked(bits, RecordField::SourceText))
            Field(source, Label("STR_SOURCE", "STR_DETAIL"), &GenSource::Detail, true);
    }
}

void Driver::Attachments(const ATTACHMULTIMAP& attachments, uint32_t bits)
{
    const RecordStore& store = database.Store();
    for (const auto& [key, attachment] : attachments) {
        if (!NextRecord(AttachmentCheckContext(store, attachment, database.Display())))
            return;
        if (Ticked(bits, RecordField::AttachmentDetail))
            Field(attachment, Label("STR_ATTACHMENT", "STR_DETAIL"), &GenAttach::Detail);
    }
}

void Driver::Repositories(uint32_t bits)
{
    for (const auto& [id, holder] : database.Store().Repositories) {
        if (!NextRecord(RepositoryCheckContext(holder)))
            return;
        if (Ticked(bits, RecordField::HolderName))
            Field(holder, Label("STR_HOLDER", "STR_HLDR_NAME"), &GenHolder::Name);
        if (Ticked(bits, RecordField::HolderMemo))
            Field(holder, Label("STR_HOLDER", "STR_DETAIL"), &GenHolder::Detail);
        if (Ticked(bits, RecordField::HolderAddress)) {
            const std::string label = Label("STR_HOLDER", "STR_ADDRESS");
            // The five lines share one label but are checked one by one, so each can add to the
            // counts.
            for (std::string GenHolder::*line :
                 {&GenHolder::AddressLine1, &GenHolder::AddressLine2, &GenHolder::AddressLine3,
                  &GenHolder::AddressLine4, &GenHolder::AddressLine5})
                Field(holder, label, line);
        }
    }
}

// The loop index is both the position in choices and the value of the FieldKind, so the two must
// keep the same order.
GlobalSpellResult Driver::Run(const GlobalSpellChoices& choices)
{
    const RecordStore& store = database.Store();
    for (int kind = 0; kind < SpellKindCount && !aborted; ++kind) {
        if (!choices.Kinds[kind])
            continue;
        const uint32_t bits = choices.FieldBits[kind];
        switch (static_cast<FieldKind>(kind)) {
        case FieldKind::Names:
            Names(bits);
            break;
        case FieldKind::Facts:
            // If the personal facts are stopped, the family call returns at its first record,
            // because aborted is already set. The attachments work in the same way.
            Facts(store.PersonalFacts, bits);
            Facts(store.FamilyFacts, bits);
            break;
        case FieldKind::Notes:
            Notes(bits);
            break;
        case FieldKind::Sources:
            Sources(bits);
            break;
        case FieldKind::Attachments:
            Attachments(store.PersonalAttachments, bits);
            Attachments(store.FamilyAttachments, bits);
            break;
        case FieldKind::Repositories:
            Repositories(bits);
            break;
        }
    }
    result.Aborted = aborted;
    return result;
}

std::string PersonForContext(const RecordStore& store, RecordId personId,
                             const DisplaySettings& display)
{
    std::string name =
        FormatPersonName(&store.Names, personId, MarkupPlain, display.NameOptions(23));
    // Gives the reader a placeholder when the person has no name to format.
    if (name.empty())
        name = GetGeneralStr("STR_UNDEFINED");
    // The name is converted before the colour goes round it; the other way round, TextToRtf would
    // be handed the colour codes as text. Without a person record there is no sex to choose a
    // colour by, so the name stays uncoloured.
    std::string rtf = TextToRtf(name);
    if (const GenPerson* person = store.People.Find(personId))
        return WrapInColour(rtf, MarkupRtf, person->BirthSex);
    return rtf;
}

// The family is looked up first, so that a fact pointing to no stored family shows the
// placeholder.
std::string FamilyForContext(const RecordStore& store, RecordId familyId)
{
    std::string name = store.Families.Find(familyId) != nullptr
                           ? FormatFamilyName(store, familyId, MarkupPlain, 0x4807)
                           : GetGeneralStr("STR_UNDEFINED");
    return TextToRtf(name);
}

} // namespace

int GlobalSpellProgressMaximum(const RecordStore& store, const GlobalSpellChoices& choices)
{
    // Indexed by the same number as choices.Kinds, so the entries must stay in FieldKind order.
    // The sizes are those of the containers that Run walks, with personal and family records added
    // together.
    const std::array<size_t, SpellKindCount> counts{
        store.Names.size(),
        store.PersonalFacts.size() + store.FamilyFacts.size(),
        store.Notes.size(),
        store.Sources.size(),
        store.PersonalAttachments.size() + store.FamilyAttachments.size(),
        store.Repositories.size()};
    // Starts at one, so the maximum is not zero when nothing is ticked. With 200 names and 50
    // notes ticked it is 251, against 250 calls of Step in a full run.
    size_t total = 1;
    for (int kind = 0; kind < SpellKindCount; ++kind) {
        if (choices.Kinds[kind])
            total += counts[kind];
    }
    // Capped before the cast, since a larger total would not fit an int.
    return static_cast<int>(std::min<size_t>(total, INT32_MAX));
}

// Builds a new Driver for each run, so counts, labels and the stop flag do not carry over. The
// Driver keeps references, and the arguments must last until this returns.
GlobalSpellResult RunGlobalSpellCheck(Database& database, SpellChecker& checker,
                                      const GlobalSpellChoices& choices, GlobalSpellHost& host)
{
    return Driver(database, checker, host).Run(choices);
}

// Shows the number of the person, not of the name, so two names of one person give the same line.
std::string NameCheckContext(const GenName& name)
{
    return FormatStr(TextTable::Msg, "RTF_NAME_CHECK", static_cast<int>(name.PersonID));
}

std::string FactCheckContext(const RecordStore& store, const GenFact& fact,
                             const DisplaySettings& display)
{
    // The same test picks the code table and decides whether ReferenceID is looked up as a family
    // or as a person, so the two must agree.
    const CodeTable& table = fact.IsFamilyFact() ? FamilyFacts() : PersonalFacts();
    // Lowered before the conversion, so that ToLowerText works on the plain label and not on RTF
    // codes.
    const std::string label = TextToRtf(ToLowerText(table.Label(fact.Type)));
    const std::string owner = fact.IsFamilyFact()
                                  ? FamilyForContext(store, fact.ReferenceID)
                                  : PersonForContext(store, fact.ReferenceID, display);
    return FormatStr(TextTable::Msg, "RTF_FACT_CHECK", label, owner);
}

// Names the record by its number alone, so unlike facts and attachments it needs neither the store
// nor the display settings.
std::string NoteCheckContext(const GenNote& note)
{
    return FormatStr(TextTable::Msg, "RTF_NOTE_CHECK", static_cast<int>(note.ID));
}

std::string SourceCheckContext(const GenSource& source)
{
    return FormatStr(TextTable::Msg, "RTF_SRCE_CHECK", static_cast<int>(source.ID));
}

std::string AttachmentCheckContext(const RecordStore& store, const GenAttach& attachment,
                                   const DisplaySettings& display)
{
    // Decides both the word shown for the kind and how ReferenceID is looked up.
    const bool family = attachment.IsFamilyAttachment();
    const std::string kind =
        TextToRtf(ToLowerText(GetGeneralStr(family ? "STR_FAMILY" : "STR_PERSONAL")));
    const std::string owner = family ? FamilyForContext(store, attachment.ReferenceID)
                                     : PersonForContext(store, attachment.ReferenceID, display);
    return FormatStr(TextTable::Msg, "RTF_ATCH_CHECK", kind, owner);
}

std::string RepositoryCheckContext(const GenHolder& holder)
{
    return FormatStr(TextTable::Msg, "RTF_HLDR_CHECK", static_cast<int>(holder.ID));
}

} // namespace kestrin
