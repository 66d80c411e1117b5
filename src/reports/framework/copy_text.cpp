/*
 * Puts the details of one person or family together as plain text, section by section.
 * BuildCopyText makes a CopyTextBuilder for a single text, and Build looks up the record and joins
 * the sections the options ask for. Sections return finished strings, but some also pass note and
 * source ids to AddIds. BuildEvidenceText prints the records behind those ids, so it must run
 * after the sections that gather them. For a family, Build also stores the two partners in display
 * order, which the children's section reads later.
 */
#include "reports/framework/copy_text.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

namespace kestrin {
namespace {

constexpr int MarriageFactType = 6;
constexpr int UnionFactType = 12;
constexpr uint16_t PlainNameOptions = 0x06;  // familiar name, title and suffix
constexpr uint16_t NameWithIdOptions = 0x0E; // the same and " [id]"
constexpr int FamilyNameOptions = 0x2006;    // man first, plain name options

std::string Gen(std::string_view key)
{
    return GetGeneralStr(key);
}

// A date without text shows as "...", so a label is not left with nothing after it.
std::string DateOrDots(const GenDate& date)
{
    std::string text = date.GetText();
    return text.empty() ? std::string("...") : text;
}

std::string SexText(int sex)
{
    return Gen(BirthSexWordKey(sex));
}

// "Leeds" and "St John" give "Leeds / St John". With one of them empty the other stands alone, and
// with both empty so does the result.
std::string PlaceDetail(std::string_view place, std::string_view detail)
{
    std::string text(place);
    if (!place.empty() && !detail.empty())
        text += " / ";
    text += detail;
    return text;
}

// The text ends its own line, so callers put it last. Callers that test the ids first do so for
// either one, so the other can appear as 0.
std::string NoteSourceLine(RecordId noteId, RecordId sourceId)
{
    return Gen("STR_NOTE_ID") + ": " + std::to_string(noteId) + "    " + Gen("STR_SOURCE_ID") +
           ": " + std::to_string(sourceId) + "\n";
}

// A text of several lines starts on the line after its label.
std::string LabelledDetail(std::string_view markedUp)
{
    std::string text = MarkupToPlainText(markedUp, true);
    // "one" stays beside its label, while "one\ntwo" becomes "\none\ntwo" and both lines start at
    // the left edge.
    if (text.find('\n') != std::string::npos)
        text.insert(text.begin(), '\n');
    return text;
}

// The first character of a text, or "?" when it is empty.
std::string SexLetter(const GenPerson* person)
{
    // A missing person leaves the key empty, which skips the lookup and ends in "?".
    const std::string_view key =
        person != nullptr ? BirthSexAbbreviationKey(person->BirthSex) : std::string_view();
    const std::string text = key.empty() ? std::string() : Gen(key);
    if (text.empty())
        return "?";
    size_t pos = 0;
    std::string letter;
    // A whole code point is taken, not a byte, because a letter outside ASCII fills several bytes
    // in UTF-8 and would be cut apart.
    AppendUtf8(letter, NextCodePoint(text, pos));
    return letter;
}

// Folder (without a trailing separator) and name of a file name written
// with "/" or "\" separators.
std::pair<std::string, std::string> SplitFileName(std::string_view path)
{
    // "photos/1900/a.jpg" gives "photos/1900" and "a.jpg". A name without a separator has an empty
    // folder, and a path that ends in one has an empty name.
    const size_t at = path.find_last_of("/\\");
    if (at == std::string_view::npos)
        return {std::string(), std::string(path)};
    return {std::string(path.substr(0, at)), std::string(path.substr(at + 1))};
}

std::string RelationLabel(int32_t code)
{
    return Relations().Label(code);
}

} // namespace

bool IsUserDefinedFact(const GenFact& fact)
{
    // Each kind of fact has its own code for a user-defined type, so the kind decides which code
    // to compare with.
    return fact.Type ==
           (fact.IsFamilyFact() ? codes::FamilyUserDefined : codes::PersonalUserDefined);
}

std::string FactTypeLabel(const GenFact& fact)
{
    // A user-defined fact shows the type its user typed. If that is empty, it falls through to the
    // general label in the table for its kind.
    if (IsUserDefinedFact(fact)) {
        std::string userType = fact.GetUserType();
        if (!userType.empty())
            return userType;
    }
    return (fact.IsFamilyFact() ? FamilyFacts() : PersonalFacts()).Label(fact.Type);
}

std::string UserIdOrNone(const std::string& userId)
{
    // An empty id shows as the translated word for none, in lower case and angle brackets, which
    // sets it apart from an id that was typed.
    return userId.empty() ? "<" + ToLowerText(Gen("STR_NONE")) + ">" : userId;
}

std::string BuildCopyText(const RecordStore& store, int kind, RecordId id,
                          const CopyTextOptions& options, const Clock& clock)
{
    // A new builder for each call keeps the gathered ids and the stored partners of one text out
    // of the next.
    CopyTextBuilder builder(store, options, clock);
    return builder.Build(kind, id);
}

CopyTextBuilder::CopyTextBuilder(const RecordStore& store, const CopyTextOptions& options,
                                 const Clock& clock)
    : store_(store), options_(options), clock_(clock), entrySeparator_(std::string(20, '-') + "\n")
{
}

// Id 0 stands for no note or no source and is left out, so callers can pass both ids without
// testing them. An id used by several facts is held once and so is listed once in the evidence.
void CopyTextBuilder::AddIds(RecordId noteId, RecordId sourceId)
{
    if (noteId != 0)
        noteIds_.insert(noteId);
    if (sourceId != 0)
        sourceIds_.insert(sourceId);
}

// The result is empty for id 0, an unknown id or an unknown kind; these cases return before the
// evidence and the timestamp are added.
std::string CopyTextBuilder::Build(int kind, RecordId id)
{
    std::string text;
    if (id == 0)
        return text;
    if (kind == CopyTextPerson) {
        const GenPerson* person = store_.People.Find(id);
        if (person == nullptr)
            return text;
        // The person's own heading carries the name alone, whereas the partner blocks of a family
        // below ask for the life dates too.
        text += BuildPersonBlock(person, false);
        if (options_.Facts)
            text += BuildPersonFactsText(*person);
        if (options_.CloseRelatives) {
            text += BuildParentsText(*person);
            text += BuildPartnersText(*person);
            text += BuildPersonChildrenText(*person);
        }
        if (options_.Attachments)
            text += BuildAttachmentsText(person->ID, false);
    } else if (kind == CopyTextFamily) {
        const GenFamily* family = store_.Families.Find(id);
        if (family == nullptr)
            return text;
        // The partners are kept in members because BuildFamilyChildrenText names them again beside
        // each child. They must be set and put in order before it is called.
        familyPartner1_ = FindPersonById(store_.People, family->PrimeID);
        familyPartner2_ = FindPersonById(store_.People, family->PartnerID);
        const int sex1 = familyPartner1_ != nullptr ? familyPartner1_->BirthSex : 0;
        const int sex2 = familyPartner2_ != nullptr ? familyPartner2_->BirthSex : 0;
        // Codes 2 and 1 become 1 and 2. A missing partner counts as 0, so a missing first partner
        // with a second of code 1 is swapped too, and the null then comes second.
        if (sex1 == 2 || sex2 == 1)
            std::swap(familyPartner1_, familyPartner2_);
        text += BuildFamilyBlock(family);
        for (const GenPerson* partner : {familyPartner1_, familyPartner2_}) {
            // A family can have one partner or none on record; a missing one gets no block here.
            if (partner == nullptr)
                continue;
            text += BuildPersonBlock(partner, true);
            if (options_.CloseRelatives)
                text += BuildParentsText(*partner);
        }
        if (options_.Facts)
            text += BuildUnionFactsText(*family);
        // Children are part of a family text whatever CloseRelatives says; that option governs the
        // partners' parents here.
        text += BuildFamilyChildrenText(family);
        if (options_.Attachments)
            text += BuildAttachmentsText(family->ID, true);
    } else {
        return text;
    }
    // Comes after the other sections because they fill the id sets. A section that is switched off
    // adds no ids, so notes and sources used only there are not listed.
    if (options_.Evidence)
        text += BuildEvidenceText();
    if (options_.Timestamp)
        text += BuildTimestamp();
    return text;
}

// The rule has the given length whatever the length of the title, so headings of one text line up.
std::string CopyTextBuilder::BuildHeading(std::string_view title, int count, char rule) const
{
    const std::string line(static_cast<size_t>(count), rule);
    return line + "\n" + std::string(title) + "\n" + line + "\n";
}

std::string CopyTextBuilder::BuildTimestamp() const
{
    return BuildHeading(GetMsgStr("TCC_TIMESTAMP"), RuleLength, '=') +
           CurrentDateTimeText(clock_, true) + "\n\n";
}

std::string CopyTextBuilder::BuildPersonLine(const GenPerson* person, bool withIds,
                                             bool withDates) const
{
    // Gives an empty text for no person. Callers that need words in that place, such as
    // OtherPartnerLine, test for the missing person themselves.
    if (person == nullptr || person->ID == 0)
        return {};
    std::string line = GetPersonNameStyled(&store_.Names, person->ID,
                                           withIds ? NameWithIdOptions : PlainNameOptions);
    if (withDates) {
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(store_.PersonalFacts, birth, death, person->ID);
        // Both dates are written even when unknown: an unset date and a set one without text both
        // show as "...".
        line += " - " + Gen("STR_BORNABBREV") + ":" + (birth.IsSet() ? DateOrDots(birth) : "...") +
                ", " + Gen("STR_DIEDABBREV") + ":" + (death.IsSet() ? DateOrDots(death) : "...");
    }
    return line;
}

std::string CopyTextBuilder::BuildPersonBlock(const GenPerson* person, bool withDates)
{
    if (person == nullptr || person->ID == 0)
        return {};
    std::string text = BuildHeading(BuildPersonLine(person, false, withDates), RuleLength, '#');
    text += Gen("STR_PIDABBREV") + ": " + std::to_string(person->ID) + "    " +
            Gen("STR_BIRTHSEX") + ": " + SexText(person->BirthSex) + "    " + Gen("STR_USERID") +
            ": " + UserIdOrNone(person->UserID) + "\n";
    text += Gen("STR_NOTE_ID") + ": " + std::to_string(person->NoteID) + "    " +
            Gen("STR_SOURCE_ID") + ": " + std::to_string(person->SourceID) + "    " +
            Gen("STR_PRIVATE") + ": " + Gen(person->IsPrivate ? "STR_TRUE" : "STR_FALSE") + "\n";
    // The ids are recorded even when evidence is not wanted; the sets are then simply not printed.
    AddIds(person->NoteID, person->SourceID);
    const GenName* preferred = GetPreferredName(store_.Names, person->ID);
    // The preferred name is already the heading, so its note and source get a line of their own
    // here. The list of other names below leaves that name out.
    if (preferred != nullptr && (preferred->NoteID != 0 || preferred->SourceID != 0))
        text += GetMsgStr("TCC_NAMEEVID") + " - " +
                NoteSourceLine(preferred->NoteID, preferred->SourceID);
    const auto names = store_.Names.Range(person->ID);
    size_t nameCount = 0;
    // This pass covers every name, the preferred one included, so the evidence of a sole name is
    // recorded although the list below is skipped. It also counts the names.
    for (const auto& [owner, name] : names) {
        AddIds(name.NoteID, name.SourceID);
        ++nameCount;
    }
    if (nameCount >= 2) {
        for (const auto& [owner, name] : names) {
            // The comparison is by address, so another name with the same wording is still listed.
            // Without a preferred name, all of them are.
            if (&name == preferred)
                continue;
            text += entrySeparator_;
            text += Gen("STR_OTHNAME") + ": " +
                    name.GetText(options_.Display.NameOptions(name_options::Default)) + "\n";
            text += Gen("STR_TYPE") + ": " + NameTypes().Label(name.Type) + "    " +
                    Gen("STR_DATE") + ": " + DateOrDots(name.Date) + "    " + Gen("STR_SURETY") +
                    ": " + Surety().Label(name.Surety) + "    " + Gen("STR_NAMEPREF") + ": " +
                    Gen(name.IsPreferred ? "STR_YES" : "STR_NO") + "\n";
            if (name.NoteID != 0 || name.SourceID != 0)
                text += NoteSourceLine(name.NoteID, name.SourceID);
        }
    }
    return text + "\n";
}

std::string CopyTextBuilder::BuildFamilyBlock(const GenFamily* family)
{
    // Here no family gives a blank line, not an empty text as in BuildPersonBlock.
    if (family == nullptr || family->ID == 0)
        return "\n";
    std::string text =
        BuildHeading(FormatFamilyName(store_, family->ID, 0, FamilyNameOptions), RuleLength, '#');
    text += Gen("STR_FIDABBREV") + ": " + std::to_string(family->ID) + "    " + Gen("STR_USERID") +
            ": " + UserIdOrNone(family->UserID) + "    " +
            NoteSourceLine(family->NoteID, family->SourceID);
    AddIds(family->NoteID, family->SourceID);
    return text + "\n";
}

// Finds the label, date and place that stand for a couple's union. The first marriage or union
// fact in the collected order wins, and later ones are not looked at. Without such a fact the
// general word for a union is kept, with "..." as the date and no place.
CopyTextBuilder::Union CopyTextBuilder::FamilyUnion(RecordId familyId)
{
    Union result{Gen("STR_UNION"), "...", ""};
    FactIndex facts;
    CollectUnionFacts(store_.FamilyFacts, facts, familyId);
    for (const auto& [owner, fact] : facts) {
        if (fact->Type == MarriageFactType || fact->Type == UnionFactType) {
            result.Label = FamilyFacts().Label(fact->Type);
            result.Date = DateOrDots(fact->Date);
            result.PlaceDetail = PlaceDetail(fact->Place, fact->Detail);
            break;
        }
    }
    return result;
}

std::string CopyTextBuilder::OtherPartnerLine(const GenFamily& family, RecordId personId,
                                              bool withDates) const
{
    // Id 0 covers both an empty partner place and a person who is in neither place. Each ends in
    // the text for an undefined partner, as does an id without a record.
    RecordId otherId = 0;
    if (family.PrimeID == personId)
        otherId = family.PartnerID;
    else if (family.PartnerID == personId)
        otherId = family.PrimeID;
    const GenPerson* other = otherId == 0 ? nullptr : FindPersonById(store_.People, otherId);
    if (other == nullptr)
        return Gen("STR_NDEFPARTNR");
    return BuildPersonLine(other, options_.IdNumbers, withDates);
}

std::string CopyTextBuilder::BuildParentsText(const GenPerson& person)
{
    ParentFamilyList families;
    ListParentFamilies(store_, families, person.ID);
    std::string text;
    for (const ParentFamily& listed : families) {
        const GenFamily* family = listed.Family;
        if (family == nullptr)
            continue;
        const GenPerson* parent1 = FindPersonById(store_.People, family->PrimeID);
        const GenPerson* parent2 = FindPersonById(store_.People, family->PartnerID);
        // The two relation codes are packed in one number, the first times 256 plus the second:
        // 513 gives 2 for the first parent and 1 for the second.
        int32_t relation1 = static_cast<int32_t>(listed.Packed() / 256);
        int32_t relation2 = static_cast<int32_t>(listed.Packed() % 256);
        // The relations are swapped along with the parents; otherwise each parent would be shown
        // with the other's relation to the child.
        if (SwapsForManFirst(parent1, parent2)) {
            std::swap(parent1, parent2);
            std::swap(relation1, relation2);
        }
        auto parentLine = [&](const GenPerson* parent) {
            return parent == nullptr ? Gen("STR_NDEFPARENT")
                                     : BuildPersonLine(parent, options_.IdNumbers, true);
        };
        if (!text.empty())
            text += entrySeparator_;
        text += Gen("STR_FIDABBREV") + ": " + std::to_string(family->ID) + "\n";
        text += GetKinStr("REL_P") + ": " + parentLine(parent1) + "\n";
        text += GetKinStr("REL_RELATIONSHIP") + ": " + RelationLabel(relation1) + "\n";
        text += GetKinStr("REL_P") + ": " + parentLine(parent2) + "\n";
        text += GetKinStr("REL_RELATIONSHIP") + ": " + RelationLabel(relation2) + "\n";
    }
    // The heading is added last, once it is known that at least one family was written. A person
    // without parents gets no section at all.
    if (text.empty())
        return text;
    return BuildHeading(ToUpperText(GetKinStr("REL_P_PLURAL")), RuleLength, '=') + text + "\n";
}

std::string CopyTextBuilder::BuildPartnersText(const GenPerson& person)
{
    FamilyList families;
    ListFamiliesOfPartnerSorted(store_, families, person.ID, true);
    std::string text;
    for (const GenFamily* family : families) {
        if (family == nullptr)
            continue;
        const Union union_ = FamilyUnion(family->ID);
        if (!text.empty())
            text += entrySeparator_;
        text += Gen("STR_FIDABBREV") + ": " + std::to_string(family->ID) + "\n";
        // The line ends with the union's label and a space, so the date added next continues it:
        // the label, then the word for date and the date itself.
        text += Gen("STR_PARTNER") + ": " + OtherPartnerLine(*family, person.ID, true) + "\n" +
                union_.Label + " ";
        text += Gen("STR_DATE") + ": " + union_.Date + "\n";
        text += Gen("STR_PLACE") + "/" + Gen("STR_DETAIL") + ": " + union_.PlaceDetail + "\n";
    }
    if (text.empty())
        return text;
    return BuildHeading(ToUpperText(Gen("STR_PARTNERPLURAL")), RuleLength, '=') + text + "\n";
}

std::string CopyTextBuilder::BuildPersonChildrenText(const GenPerson& person)
{
    FamilyList families;
    ListFamiliesOfPartnerSorted(store_, families, person.ID, true);
    std::string text;
    std::string separator;
    ChildInfoList children;
    for (const GenFamily* family : families) {
        if (family == nullptr)
            continue;
        ListFamilyChildren(store_, children, family->ID, ChildSortByOrdinal);
        if (!children.empty()) {
            // With a single family the partner is not named. The count includes childless
            // families, so a person with two families and children in one still sees whose
            // children they are.
            if (families.size() > 1) {
                text += separator;
                text += FormatStr(TextTable::Msg, "TCC_WITHPARTNER",
                                  OtherPartnerLine(*family, person.ID, false));
                // The separator stays empty until a family with children has been written, so no
                // dashes come before the first group.
                separator = entrySeparator_;
            }
            for (const ChildInfo& child : children)
                text += BuildPersonLine(child.Person, options_.IdNumbers, true) + "\n";
        }
        // One list serves all the families, so it is emptied before the next one is read.
        ClearOwnedList(children);
    }
    if (text.empty())
        return text;
    return BuildHeading(ToUpperText(GetKinStr("REL_C_PLURAL")), RuleLength, '=') + text + "\n";
}

std::string CopyTextBuilder::BuildFactText(const GenFact& fact)
{
    // The label of a user-defined fact comes from GetUserType, and its detail is read through the
    // matching GetDetailText. Other facts use the field as it is.
    const std::string detail = IsUserDefinedFact(fact) ? fact.GetDetailText() : fact.Detail;
    std::string text = Gen("STR_FACT") + ": " + FactTypeLabel(fact) + "    " + Gen("STR_DATE") +
                       ": " + DateOrDots(fact.Date) + "    " + Gen("STR_SURETY") + ": " +
                       Surety().Label(fact.Surety) + "\n";
    text +=
        Gen("STR_PLACE") + "/" + Gen("STR_DETAIL") + ": " + PlaceDetail(fact.Place, detail) + "\n";
    if (fact.NoteID != 0 || fact.SourceID != 0)
        text += NoteSourceLine(fact.NoteID, fact.SourceID);
    AddIds(fact.NoteID, fact.SourceID);
    return text;
}

// Shared by personal and family facts. BuildFactText records the ids of each fact as it writes it,
// so calling this also feeds the evidence section.
std::string CopyTextBuilder::BuildFactsSection(const FACTMULTIMAP& facts, RecordId ownerId,
                                               std::string_view titleKey)
{
    std::string text;
    for (const auto& [owner, fact] : facts.Range(ownerId)) {
        if (!text.empty())
            text += entrySeparator_;
        text += BuildFactText(fact);
    }
    if (text.empty())
        return text;
    return BuildHeading(ToUpperText(Gen(titleKey)), RuleLength, '=') + text + "\n";
}

std::string CopyTextBuilder::BuildPersonFactsText(const GenPerson& person)
{
    return BuildFactsSection(store_.PersonalFacts, person.ID, "STR_FACT_PLURAL");
}

std::string CopyTextBuilder::BuildUnionFactsText(const GenFamily& family)
{
    return BuildFactsSection(store_.FamilyFacts, family.ID, "STR_FACT_UNIONPLURAL");
}

std::string CopyTextBuilder::BuildAttachmentsText(RecordId ownerId, bool family)
{
    // People and families are numbered apart, so the flag must match the kind of id; the same
    // number in the other table belongs to another owner.
    const ATTACHMULTIMAP& attachments =
        family ? store_.FamilyAttachments : store_.PersonalAttachments;
    std::string text;
    for (const auto& [owner, attachment] : attachments.Range(ownerId)) {
        if (!text.empty())
            text += entrySeparator_;
        const auto [folder, name] = SplitFileName(attachment.Filename);
        text += Gen("STR_FILENAME") + ": " + name + "    " + Gen("STR_FILETYPE") + ": " +
                attachment.GetFileType() + "\n";
        text += Gen("STR_LOCN") + ": " + folder + "\n";
        text += Gen("STR_DETAIL") + ": " + MarkupToPlainText(attachment.Detail, true) + "\n";
        if (attachment.SourceID != 0) {
            text += Gen("STR_SOURCE_ID") + ": " + std::to_string(attachment.SourceID) + "\n";
            // The note id is passed as 0, which AddIds ignores, since only a source is read from
            // an attachment here.
            AddIds(0, attachment.SourceID);
        }
    }
    if (text.empty())
        return text;
    return BuildHeading(ToUpperText(Gen("STR_ATTACHMENT_PLURAL")), RuleLength, '=') + text + "\n";
}

std::string CopyTextBuilder::BuildEvidenceText() const
{
    if (noteIds_.empty() && sourceIds_.empty())
        return {};
    std::string text = BuildHeading(ToUpperText(Gen("STR_EVIDENCE")), RuleLength, '=');
    std::string separator;
    for (RecordId id : noteIds_) {
        const GenNote* note = store_.Notes.Find(id);
        // An id whose record is not in the store is passed over, and the separator is left as it
        // was, so no double dashes appear.
        if (note == nullptr)
            continue;
        text += separator;
        text += Gen("STR_NOTE_ID") + ": " + std::to_string(id) + "    " + Gen("STR_DATE") + ": " +
                DateOrDots(note->Date) + "\n";
        text += Gen("STR_DETAIL") + ": " + LabelledDetail(note->Detail) + "\n";
        separator = entrySeparator_;
    }
    // The separator carries over from the notes, so dashes also divide the last note from the
    // first source.
    for (RecordId id : sourceIds_) {
        const GenSource* source = store_.Sources.Find(id);
        if (source == nullptr)
            continue;
        text += separator;
        text += Gen("STR_SOURCE_ID") + ": " + std::to_string(id) + "    " + Gen("STR_DATE") + ": " +
                DateOrDots(source->Date) + "\n";
        text += Gen("STR_SOURCE_TITLE") + ": " + source->SourceTitle + "\n";
        text += Gen("STR_SOURCE_LOCN") + ": " + source->SourceLocation + "\n";
        text += Gen("STR_AUTHOR") + ": " + source->SourceAuthor + "\n";
        text += Gen("STR_DETAIL") + ": " + LabelledDetail(source->Detail) + "\n";
        // Holder id 0 means none is given. That case and an id without a record both leave out the
        // holder's line.
        const GenHolder* holder =
            source->HolderID == 0 ? nullptr : store_.Repositories.Find(source->HolderID);
        if (holder != nullptr)
            text += Gen("STR_HELDBY") + ": " + Gen("STR_HOLDER_ID") + ": " +
                    std::to_string(holder->ID) + ". " + FormatHolderText(*holder, MarkupPlain) +
                    "\n";
        separator = entrySeparator_;
    }
    return text + "\n";
}

// Reads the partners stored by Build and tells for each child how it is related to them. It also
// records the evidence of the child's link to the family.
std::string CopyTextBuilder::BuildFamilyChildrenText(const GenFamily* family)
{
    if (family == nullptr || family->ID == 0)
        return {};
    ChildInfoList children;
    ListFamilyChildren(store_, children, family->ID, ChildSortByOrdinal);
    // A family without children gets a blank line in place of the section.
    if (children.empty())
        return "\n";
    std::string text = BuildHeading(ToUpperText(GetKinStr("REL_C_PLURAL")), RuleLength, '=');
    bool first = true;
    for (const ChildInfo& child : children) {
        if (!first)
            text += entrySeparator_;
        first = false;
        const GenChild& link = *child.Link;
        text += "[" + SexLetter(child.Person) + "] " +
                BuildPersonLine(child.Person, options_.IdNumbers, true) + "\n";
        AddIds(link.NoteID, link.SourceID);
        if (link.NoteID != 0 || link.SourceID != 0)
            text += "    " + NoteSourceLine(link.NoteID, link.SourceID);
        std::string relationLines;
        // The lines for both partners are built first and printed only if a matched relation has a
        // type other than 0. With types 0 and 0 nothing is shown; with 0 and 2 both lines are, so
        // the two can be compared.
        bool notBirth = false;
        const std::pair<const GenPerson*, const char*> partners[] = {
            {familyPartner1_, "MSG_PARENT1"}, {familyPartner2_, "MSG_PARENT2"}};
        for (const auto& [partner, missingKey] : partners) {
            const RecordId partnerId = partner != nullptr ? partner->ID : 0;
            const std::string name =
                partner != nullptr ? BuildPersonLine(partner, false, false) : GetMsgStr(missingKey);
            std::string label = Gen("STR_UNKNOWN");
            const ParentRelation* matched = nullptr;
            // Matched by id and not by position, because Build may have swapped the partners. A
            // missing partner has id 0 and so matches a relation whose parent id is 0.
            if (link.Parent1Relation.ParentID == partnerId)
                matched = &link.Parent1Relation;
            else if (link.Parent2Relation.ParentID == partnerId)
                matched = &link.Parent2Relation;
            // Without a match the label stays "unknown" and does not by itself cause the lines to
            // be printed.
            if (matched != nullptr) {
                label = RelationLabel(matched->Type);
                notBirth = notBirth || matched->Type != 0;
            }
            relationLines += "    " + FormatStr(TextTable::Msg, "TCC_RELNTO", name, label);
        }
        if (notBirth)
            text += relationLines;
        text += BuildChildPartnersText(child.Person != nullptr ? child.Person->ID : 0);
    }
    ClearOwnedList(children);
    return text + "\n";
}

std::string CopyTextBuilder::BuildChildPartnersText(RecordId personId)
{
    // A child without a person record arrives as id 0 and has no partners to list.
    if (personId == 0)
        return {};
    FamilyList families;
    ListFamiliesOfPartnerSorted(store_, families, personId, true);
    std::string text;
    std::string separator;
    for (const GenFamily* family : families) {
        if (family == nullptr)
            continue;
        const Union union_ = FamilyUnion(family->ID);
        text += separator;
        // Each line is indented by four spaces to stand under the child's own line. The section
        // has no heading, and a shorter rule than entrySeparator_ divides several partners.
        text += "    " + Gen("STR_PARTNER") + ": " + OtherPartnerLine(*family, personId, true) +
                "\n    " + union_.Label + " ";
        text += Gen("STR_DATE") + ": " + union_.Date + "    ";
        text += Gen("STR_FIDABBREV") + ": " + std::to_string(family->ID) + "\n    ";
        text += Gen("STR_PLACE") + "/" + Gen("STR_DETAIL") + ": " + union_.PlaceDetail + "\n";
        separator = "    -----\n";
    }
    return text;
}

} // namespace kestrin
