/*
 * Turns records into XML elements and back. Writers push elements into an XmlWriter and mostly
 * leave out empty texts, zero references and codes without a keyword; readers start from a fresh
 * record and change a field only when its element is there, so what was left out comes back as the
 * default. Readers pick children by name, so their order in the file does not matter. Ids travel
 * as a four-letter prefix and a decimal number, and codes as keywords from the code tables. For a
 * save, StampHeaderForSaving has to run before WriteHeaderElement, which writes the counts and
 * dates it finds.
 */
#include "model/xml_elements.h"

#include "model/code_tables.h"
#include "model/xml_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace kestrin {

namespace {

// An element's name, fetched once for a chain of comparisons that mostly
// end at the first letter.
class ElementName
{
  public:
    // Keeps a pointer into the parsed document, so it must not outlive the node's tree. For a node
    // without a name pugixml gives an empty string, not null, so the first letter can be read.
    explicit ElementName(pugi::xml_node node) : name_(node.name()) {}
    bool Is(const char* name) const { return name_[0] == name[0] && std::strcmp(name_, name) == 0; }

  private:
    const char* name_;
};

// An id attribute value: the four-letter prefix and the id in decimal.
class PrefixedId
{
  public:
    // The buffer has 16 characters, four for the prefix and twelve for the number. PERS and 42
    // give PERS42 with length_ 6.
    PrefixedId(std::string_view prefix, RecordId id)
    {
        std::copy(prefix.begin(), prefix.end(), text_);
        length_ = static_cast<size_t>(
            std::to_chars(text_ + prefix.size(), std::end(text_), id).ptr - text_);
    }
    // The view points into this object. A temporary passed straight to a writer call lives until
    // that call returns; a view stored for later would dangle.
    operator std::string_view() const { return {text_, length_}; }

  private:
    // Not null-terminated; length_ alone marks the end.
    char text_[16];
    size_t length_ = 0;
};

// A number as element text without a heap allocation.
class Decimal
{
  public:
    explicit Decimal(int64_t value)
    {
        // The longest 64-bit number, the smallest negative one, takes 20 characters with its sign,
        // so it fits the 24 and the error code needs no check.
        length_ = static_cast<size_t>(std::to_chars(text_, std::end(text_), value).ptr - text_);
    }
    operator std::string_view() const { return {text_, length_}; }

  private:
    char text_[24];
    size_t length_ = 0;
};

// Writes the element for id 0 as well, for instance as PERS0. ParsePrefixedId refuses that number
// and ReadReferenceInto turns it back into 0, so no reference survives the round trip as no
// reference.
void WriteReference(XmlWriter& out, const char* element, std::string_view prefix, RecordId id)
{
    out.StartElement(element);
    out.Attribute("ID", PrefixedId(prefix, id));
    out.EndElement();
}

void WriteReferenceIfSet(XmlWriter& out, const char* element, std::string_view prefix, RecordId id)
{
    if (id != 0) {
        WriteReference(out, element, prefix, id);
    }
}

void WriteTextIfSet(XmlWriter& out, const char* element, std::string_view text)
{
    if (!text.empty()) {
        out.TextElement(element, text);
    }
}

// Codes outside their table are left out: the reader then keeps the default.
void WriteKeywordIfSet(XmlWriter& out, const char* element, const CodeTable& table, int32_t code)
{
    if (code != 0 && table.IsValidCode(code)) {
        out.TextElement(element, table.Keyword(code));
    }
}

// The year decides whether there is a date at all: with year 0 in the start of a Single date
// nothing is written, whatever its month or day.
void WriteDateIfSet(XmlWriter& out, const GenDate& date)
{
    // A range known only by its end is saved too, so that it is not lost.
    if (date.StartDate.Year != 0 || (date.Type != GenDate::Single && date.EndDate.Year != 0)) {
        WriteDateElement(out, date);
    }
}

// Year is written even when it is 0, while month and day are left out at 0. A range known only by
// its end therefore has a StartDate holding Year 0.
void WriteDateVal(XmlWriter& out, const DateVal& part)
{
    out.StartElement("DateVal");
    WriteKeywordIfSet(out, "Modifier", DateModifiers(), part.Modifier);
    WriteKeywordIfSet(out, "Calendar", Calendars(), part.Calendar);
    out.TextElement("Year", Decimal(part.Year));
    if (part.Month != 0) {
        out.TextElement("Month", Decimal(part.Month));
    }
    if (part.Day != 0) {
        out.TextElement("Day", Decimal(part.Day));
    }
    out.EndElement();
}

// The items of a "|"-separated text: split, trimmed of blanks and control
// characters, empty items dropped.
std::vector<std::string_view> SplitItems(std::string_view text)
{
    // For "a | b||c" the result is a, b and c; for "a| |b" it is a, an empty item and b. The views
    // point into the caller's text, which has to outlive them.
    std::vector<std::string_view> items;
    while (true) {
        const size_t bar = text.find('|');
        // For the last item bar is npos, and substr then takes all that is left.
        std::string_view item = text.substr(0, bar);
        // Empty items are dropped before trimming: an item of blanks is
        // written as an empty element, which reads back as nothing.
        const bool empty = item.empty();
        // The cast matters for UTF-8: where char is signed, bytes from 0x80 up are negative and
        // would be trimmed as if they were control characters.
        while (!item.empty() && static_cast<unsigned char>(item.front()) <= ' ') {
            item.remove_prefix(1);
        }
        while (!item.empty() && static_cast<unsigned char>(item.back()) <= ' ') {
            item.remove_suffix(1);
        }
        if (!empty) {
            items.push_back(item);
        }
        if (bar == std::string_view::npos) {
            return items;
        }
        text.remove_prefix(bar + 1);
    }
}

// The shape shared by the header's researcher and a holder, so that WriteContact serves both. The
// views borrow the record's strings. It is filled by position, so the order of the members counts.
struct ContactFields
{
    std::string_view Name;
    std::string_view Lines[5];
    std::string_view Phone;
    std::string_view Email;
    std::string_view Url;
};

void WriteContact(XmlWriter& out, const ContactFields& contact)
{
    out.StartElement("Contact");
    out.TextElement("SimpleName", contact.Name);
    // Numbers only the lines that are written. With the first and third line filled they go out as
    // 1 and 2, so the gap is closed when the file is read back.
    int lineNum = 0;
    for (const std::string_view line : contact.Lines) {
        if (!line.empty()) {
            out.StartElement("AddressLine");
            out.Attribute("LineNum", Decimal(++lineNum));
            out.Text(line);
            out.EndElement();
        }
    }
    for (const auto& [element, text] :
         {std::pair{"Phone", contact.Phone}, std::pair{"Email", contact.Email},
          std::pair{"URL", contact.Url}}) {
        // One element per item: a Phone field of "123 | 456" becomes two Phone elements, and
        // ContactReader::Join makes the same text of them again.
        for (const std::string_view item : SplitItems(text)) {
            out.TextElement(element, item);
        }
    }
    out.EndElement();
}

// Reading.

bool ParseWholeNumber(std::string_view text, int64_t& value)
{
    // Needed before *first is read below, since an empty view has no first character.
    if (text.empty()) {
        return false;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but no plus, so the plus is stepped over here. A plus
    // alone leaves nothing to parse and fails.
    if (*first == '+') {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    // The number has to reach the end of the text: "12a", "12.5" and "12 " are all refused.
    return ec == std::errc() && end == last;
}

// A number element: a text that is not a whole number in range reads as 0.
int32_t ReadNumber(const std::string& text)
{
    // Parsed in 64 bits so that a value such as 3000000000 is seen to be out of range and read as
    // 0, not cut down to 32 bits.
    int64_t value = 0;
    if (!ParseWholeNumber(text, value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    return static_cast<int32_t>(value);
}

// Looks a keyword up; an unknown keyword leaves the field as it was.
template <class Int> void ReadKeyword(const CodeTable& table, std::string_view keyword, Int& field)
{
    if (const CodeRow* row = table.FindByKeyword(keyword)) {
        field = static_cast<Int>(row->Code);
    }
}

// An element without text leaves the field alone, which in a fresh record means empty. When an
// element is repeated, the last one with text wins.
void ReadTextInto(pugi::xml_node element, std::string& field)
{
    if (auto text = GetElementText(element)) {
        field = std::move(*text);
    }
}

template <class Int>
void ReadKeywordInto(pugi::xml_node element, const CodeTable& table, Int& field)
{
    if (auto text = GetElementText(element)) {
        ReadKeyword(table, *text, field);
    }
}

// A reference element: the number after the prefix of its ID; without an
// ID the field stays as it was.
void ReadReferenceInto(pugi::xml_node element, RecordId& field)
{
    if (auto id = GetAttributeText(element, "ID")) {
        // An ID that is there but does not parse clears the field, unlike a missing one.
        field = ParsePrefixedId(*id).value_or(0);
    }
}

// Replaces the whole date or nothing: if ReadDateElement refuses the element, the field keeps its
// earlier value.
void ReadDateInto(pugi::xml_node element, GenDate& field)
{
    if (auto date = ReadDateElement(element)) {
        field = *date;
    }
}

std::string_view TrimBlanksAndControls(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Used for the parts of a name; the other texts are taken with their outer blanks.
void ReadTrimmedInto(pugi::xml_node element, std::string& field)
{
    if (auto text = GetElementText(element)) {
        // A string of its own is made because the trimmed view points into text, which ends with
        // this block.
        field = std::string(TrimBlanksAndControls(*text));
    }
}

// Gathers a Contact element for the header or a holder. Name and address lines go straight into
// the record through the pointers, which must be set before Read because it does not test them.
// Phones, emails and URLs may repeat, so they are collected first and the owner joins them when
// reading is done.
struct ContactReader
{
    std::string* Name = nullptr;
    std::string* Lines[5] = {};
    std::vector<std::string> Phones, Emails, Urls;

    void Read(pugi::xml_node contact)
    {
        for (pugi::xml_node child : contact.children()) {
            const ElementName tag(child);
            if (tag.Is("SimpleName")) {
                ReadTextInto(child, *Name);
            } else if (tag.Is("AddressLine")) {
                const int32_t lineNum = GetIntAttribute(child, "LineNum");
                if (lineNum >= 1 && lineNum <= 5) {
                    ReadTextInto(child, *Lines[lineNum - 1]);
                }
            } else if (tag.Is("Phone")) {
                AddItem(child, Phones);
            } else if (tag.Is("Email")) {
                AddItem(child, Emails);
            } else if (tag.Is("URL")) {
                AddItem(child, Urls);
            }
        }
    }

    static void AddItem(pugi::xml_node element, std::vector<std::string>& items)
    {
        if (auto text = GetElementText(element)) {
            items.push_back(std::move(*text));
        }
    }

    // The counterpart of SplitItems, which splits at the bar and trims the blanks put around it
    // here.
    static std::string Join(const std::vector<std::string>& items)
    {
        std::string joined;
        for (const std::string& item : items) {
            if (!joined.empty()) {
                joined += " | ";
            }
            joined += item;
        }
        return joined;
    }
};

// Gives nullopt both for a missing ID and for one that does not parse, so callers treat the two
// alike.
std::optional<RecordId> ReadItemId(pugi::xml_node element)
{
    const auto id = GetAttributeText(element, "ID");
    return id ? ParsePrefixedId(*id) : std::nullopt;
}

} // namespace

std::optional<RecordId> ParsePrefixedId(std::string_view value)
{
    // Four letters and at least one digit; this also keeps the substr and front calls below within
    // the text.
    if (value.size() < 5) {
        return std::nullopt;
    }
    int64_t number = 0;
    // The letters are skipped, not compared: PERS42 and FAMY42 both give 42. A caller to whom the
    // kind matters has to look at the prefix itself, as ReadFactElement does.
    const std::string_view digits = value.substr(4);
    // The first character must be a digit because ParseWholeNumber would accept a sign, so PERS+7
    // and PERS-7 are refused. Zero is refused too, as 0 stands for no record. The upper limit is
    // tested before the cast so that a large number cannot wrap into another record's id.
    if (digits.front() < '0' || digits.front() > '9' || !ParseWholeNumber(digits, number) ||
        number <= 0 || number > std::numeric_limits<RecordId>::max()) {
        return std::nullopt;
    }
    return static_cast<RecordId>(number);
}

std::optional<std::string> GetElementText(pugi::xml_node element)
{
    // Only the first child counts. An empty element, or one that starts with another element, has
    // no text. A missing node has a null first child, so it gives nullopt as well.
    const pugi::xml_node first = element.first_child();
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) {
        return std::nullopt;
    }
    return DecodeXmlText(first.value());
}

// Keeps a missing attribute apart from an empty one: only the missing one gives nullopt.
std::optional<std::string> GetAttributeText(pugi::xml_node element, const char* name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        return std::nullopt;
    }
    return DecodeXmlAttribute(attribute.value());
}

// More lenient than ReadNumber: it skips leading blanks and stops at the first character that is
// no digit, so " 3rd" gives 3. A missing attribute, a text without a leading number and a number
// out of range give 0.
int32_t GetIntAttribute(pugi::xml_node element, const char* name)
{
    const auto text = GetAttributeText(element, name);
    if (!text) {
        return 0;
    }
    std::string_view rest = *text;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return ec == std::errc() ? value : 0;
}

// Writers.

void StampHeaderForSaving(GenHeader& header, int32_t peopleCount, int32_t familyCount,
                          const Clock& clock)
{
    // The header's one date holds two: the start is the day of creation, left untouched here, and
    // the end is the day of the last save. The type has to be Dual, because WriteDateElement
    // writes no EndDate for a Single date.
    header.Created.Type = GenDate::Dual;
    header.Created.EndDate.SetToday(clock);
    header.PeopleCount = peopleCount;
    header.FamilyCount = familyCount;
}

// Writes two sibling elements, Created and Researcher, so the caller has to have a parent element
// open around them. The Researcher's Contact is written even when all its fields are empty, unlike
// a holder's.
void WriteHeaderElement(XmlWriter& out, const GenHeader& header)
{
    out.StartElement("Created");
    out.Comment(" StartDate = database-creation date, EndDate = file last-saved date ");
    WriteDateElement(out, header.Created);
    out.TextElement("Version", header.Version);
    WriteTextIfSet(out, "DBInfo", header.DBInfo);
    WriteTextIfSet(out, "Copyright", header.Copyright);
    WriteTextIfSet(out, "Comment", header.Comment);
    out.TextElement("PeopleCount", Decimal(header.PeopleCount));
    out.TextElement("FamilyCount", Decimal(header.FamilyCount));
    out.EndElement();

    out.StartElement("Researcher");
    WriteContact(out, ContactFields{header.Researcher,
                                    {header.AddressLine1, header.AddressLine2, header.AddressLine3,
                                     header.AddressLine4, header.AddressLine5},
                                    header.Phone,
                                    header.Email,
                                    header.URL});
    out.EndElement();
}

void WriteDateElement(XmlWriter& out, const GenDate& date)
{
    // Indexed by date.Type, so the words have to stay in the order of the values of Single, Range
    // and Dual. ReadDateElement knows these same three words and refuses a date with another.
    static constexpr const char* TypeWords[] = {"Single", "Range", "Dual"};
    // A type outside the table is written as Single and without its end, so that the reader still
    // accepts the date.
    const bool known = date.Type >= 0 && date.Type <= 2;
    out.StartElement("Date");
    out.Attribute("Type", TypeWords[known ? date.Type : 0]);
    out.StartElement("StartDate");
    WriteDateVal(out, date.StartDate);
    out.EndElement();
    if (known && date.Type != GenDate::Single) {
        out.StartElement("EndDate");
        WriteDateVal(out, date.EndDate);
        out.EndElement();
    }
    out.EndElement();
}

void WriteNameElement(XmlWriter& out, const GenName& name)
{
    out.StartElement("Name");
    out.Attribute("ID", PrefixedId("NAME", name.ID));
    // Tested here and not through WriteKeywordIfSet because this is an attribute, and because type
    // 0 is written too if the table knows it.
    if (NameTypes().IsValidCode(name.Type)) {
        out.Attribute("Type", NameTypes().Keyword(name.Type));
    }
    WriteKeywordIfSet(out, "DisplayAs", NameDisplays(), name.DisplayAs);
    // Written only when true; the reader takes the absence of the element as the default.
    if (name.IsPreferred) {
        out.TextElement("IsPreferred", "true");
    }
    WriteReference(out, "PersonID", "PERS", name.PersonID);
    WriteTextIfSet(out, "Given", name.Given);
    WriteTextIfSet(out, "Surname", name.Surname);
    WriteTextIfSet(out, "Title", name.Title);
    WriteTextIfSet(out, "Suffix", name.Suffix);
    WriteTextIfSet(out, "Familiar", name.Familiar);
    WriteDateIfSet(out, name.Date);
    WriteKeywordIfSet(out, "Surety", Surety(), name.Surety);
    WriteReferenceIfSet(out, "NoteID", "NOTE", name.NoteID);
    WriteReferenceIfSet(out, "SourceID", "SRCE", name.SourceID);
    out.EndElement();
}

void WriteFactElement(XmlWriter& out, const GenFact& fact, bool familyFact)
{
    // familyFact picks the code table, the prefix of the id and the prefix of the owner together.
    // They have to agree, since ReadFactElement chooses its table by the id prefix alone: FFCT
    // means family facts, PFCT personal ones.
    const CodeTable& types = familyFact ? FamilyFacts() : PersonalFacts();
    out.StartElement("Fact");
    out.Attribute("ID", PrefixedId(familyFact ? "FFCT" : "PFCT", fact.ID));
    // A fact without a type has no keyword; the attribute is left out and
    // the reader keeps the type at -1.
    if (types.IsValidCode(fact.Type)) {
        out.Attribute("Type", types.Keyword(fact.Type));
    }
    // Written even for owner 0, because ReadFactElement takes the Type attribute only when it
    // meets a ReferenceID with an ID.
    WriteReference(out, "ReferenceID", familyFact ? "FAMY" : "PERS", fact.ReferenceID);
    WriteTextIfSet(out, "Detail", fact.Detail);
    WriteTextIfSet(out, "Place", fact.Place);
    WriteDateIfSet(out, fact.Date);
    WriteKeywordIfSet(out, "Surety", Surety(), fact.Surety);
    WriteReferenceIfSet(out, "NoteID", "NOTE", fact.NoteID);
    WriteReferenceIfSet(out, "SourceID", "SRCE", fact.SourceID);
    out.EndElement();
}

void WritePersonElement(XmlWriter& out, const GenPerson& person)
{
    // Indexed by BirthSex. ReadPersonElement turns the same words back into 0 to 3, so a change
    // here needs one there.
    static constexpr const char* SexWords[] = {"Unknown", "Male", "Female", "Intersex"};
    out.StartElement("Person");
    out.Attribute("ID", PrefixedId("PERS", person.ID));
    WriteTextIfSet(out, "UserID", person.UserID);
    // A code above Intersex would index past the table, so it is written as Unknown.
    out.TextElement("BirthSex",
                    SexWords[person.BirthSex <= BirthSexCode::Intersex ? person.BirthSex : 0]);
    WriteReferenceIfSet(out, "NoteID", "NOTE", person.NoteID);
    WriteReferenceIfSet(out, "SourceID", "SRCE", person.SourceID);
    if (person.IsPrivate) {
        out.TextElement("IsPrivate", "true");
    }
    out.EndElement();
}

void WriteFamilyElement(XmlWriter& out, const GenFamily& family)
{
    out.StartElement("Family");
    out.Attribute("ID", PrefixedId("FAMY", family.ID));
    WriteTextIfSet(out, "UserID", family.UserID);
    // A family with only one known partner simply lacks the other element, and reading it leaves
    // that id at its default.
    WriteReferenceIfSet(out, "PrimeID", "PERS", family.PrimeID);
    WriteReferenceIfSet(out, "PartnerID", "PERS", family.PartnerID);
    WriteReferenceIfSet(out, "NoteID", "NOTE", family.NoteID);
    WriteReferenceIfSet(out, "SourceID", "SRCE", family.SourceID);
    out.EndElement();
}

void WriteChildElement(XmlWriter& out, const GenChild& link)
{
    out.StartElement("Child");
    out.Attribute("ID", PrefixedId("CHLD", link.ID));
    WriteReference(out, "PersonID", "PERS", link.PersonID);
    WriteReference(out, "FamilyID", "FAMY", link.FamilyID);
    // Both relations go through one loop body, told apart only by the element name. The pairs hold
    // pointers, so the relations themselves are not copied.
    for (const auto& [element, relation] : {std::pair{"Parent1Relation", &link.Parent1Relation},
                                            std::pair{"Parent2Relation", &link.Parent2Relation}}) {
        // A relation without a parent is left out whole, its type included.
        if (relation->ParentID == 0) {
            continue;
        }
        // Two levels: the outer element says which parent slot is meant, the inner Relationship
        // carries the id and the type. That is why two elements are closed at the end.
        out.StartElement(element);
        out.StartElement("Relationship");
        out.Attribute("ParentID", PrefixedId("PERS", relation->ParentID));
        if (Relations().IsValidCode(relation->Type)) {
            out.Attribute("Type", Relations().Keyword(relation->Type));
        }
        out.EndElement();
        out.EndElement();
    }
    WriteReferenceIfSet(out, "NoteID", "NOTE", link.NoteID);
    WriteReferenceIfSet(out, "SourceID", "SRCE", link.SourceID);
    if (link.Ordinal != 0) {
        out.TextElement("Ordinal", Decimal(link.Ordinal));
    }
    out.EndElement();
}

void WriteNoteElement(XmlWriter& out, const GenNote& note)
{
    out.StartElement("Note");
    out.Attribute("ID", PrefixedId("NOTE", note.ID));
    WriteTextIfSet(out, "Detail", note.Detail);
    WriteDateIfSet(out, note.Date);
    out.EndElement();
}

void WriteSourceElement(XmlWriter& out, const GenSource& source)
{
    out.StartElement("Source");
    out.Attribute("ID", PrefixedId("SRCE", source.ID));
    WriteTextIfSet(out, "Detail", source.Detail);
    WriteTextIfSet(out, "SourceAuthor", source.SourceAuthor);
    WriteTextIfSet(out, "SourceTitle", source.SourceTitle);
    WriteTextIfSet(out, "SourceLocation", source.SourceLocation);
    WriteDateIfSet(out, source.Date);
    // The REPO prefix is the one WriteHolderElement gives a holder's own id.
    WriteReferenceIfSet(out, "HolderID", "REPO", source.HolderID);
    out.EndElement();
}

// The prefixes PATC and FATC tell personal and family attachments apart in the file, but
// ReadAttachmentElement does not look at them, so whoever reads has to know the kind from
// elsewhere.
void WriteAttachmentElement(XmlWriter& out, const GenAttach& attachment, bool familyAttachment)
{
    out.StartElement("Attachment");
    out.Attribute("ID", PrefixedId(familyAttachment ? "FATC" : "PATC", attachment.ID));
    WriteReference(out, "ReferenceID", familyAttachment ? "FAMY" : "PERS", attachment.ReferenceID);
    // Written even when empty, unlike the other texts of an attachment.
    out.TextElement("Filename", attachment.Filename);
    WriteTextIfSet(out, "Fileinfo", attachment.Fileinfo);
    WriteTextIfSet(out, "Detail", attachment.Detail);
    WriteReferenceIfSet(out, "SourceID", "SRCE", attachment.SourceID);
    out.EndElement();
}

void WriteHolderElement(XmlWriter& out, const GenHolder& holder)
{
    out.StartElement("Holder");
    out.Attribute("ID", PrefixedId("REPO", holder.ID));
    const ContactFields contact{holder.Name,
                                {holder.AddressLine1, holder.AddressLine2, holder.AddressLine3,
                                 holder.AddressLine4, holder.AddressLine5},
                                holder.Phone,
                                holder.Email,
                                holder.URL};
    // WriteContact always writes a SimpleName, so a holder with no contact data would get a hollow
    // Contact element without this test. One filled field is enough to write it.
    bool anyContact = !holder.Name.empty() || !holder.Phone.empty() || !holder.Email.empty() ||
                      !holder.URL.empty();
    for (const std::string_view line : contact.Lines) {
        anyContact = anyContact || !line.empty();
    }
    if (anyContact) {
        WriteContact(out, contact);
    }
    WriteTextIfSet(out, "Abbreviation", holder.Abbreviation);
    WriteTextIfSet(out, "Detail", holder.Detail);
    out.EndElement();
}

// Readers.

void ReadHeaderElement(pugi::xml_node element, GenHeader& header)
{
    // Both parts are optional: if Created or the Contact is missing, the header fields it would
    // fill keep what they had.
    if (pugi::xml_node created = element.child("Created")) {
        for (pugi::xml_node child : created.children()) {
            const ElementName tag(child);
            if (tag.Is("Date")) {
                ReadDateInto(child, header.Created);
            } else if (tag.Is("DBInfo")) {
                ReadTextInto(child, header.DBInfo);
            } else if (tag.Is("Copyright")) {
                ReadTextInto(child, header.Copyright);
            } else if (tag.Is("Comment")) {
                ReadTextInto(child, header.Comment);
            } else if (tag.Is("PeopleCount")) {
                if (auto text = GetElementText(child)) {
                    header.PeopleCount = ReadNumber(*text);
                }
            } else if (tag.Is("FamilyCount")) {
                if (auto text = GetElementText(child)) {
                    header.FamilyCount = ReadNumber(*text);
                }
            }
            // The file's Version is not taken: the header keeps its own.
        }
    }
    // In pugixml, asking a null node for a child gives a null node again, so a missing Researcher
    // needs no test of its own.
    if (pugi::xml_node contact = element.child("Researcher").child("Contact")) {
        ContactReader reader{&header.Researcher,
                             {&header.AddressLine1, &header.AddressLine2, &header.AddressLine3,
                              &header.AddressLine4, &header.AddressLine5},
                             {},
                             {},
                             {}};
        reader.Read(contact);
        // Assigned even when nothing was collected: a Contact without a Phone element empties the
        // header's Phone, while a missing Contact leaves it alone.
        header.Phone = ContactReader::Join(reader.Phones);
        header.Email = ContactReader::Join(reader.Emails);
        header.URL = ContactReader::Join(reader.Urls);
    }
}

// Changes only the parts that have a child element, so month and day, which the writer leaves out
// at 0, stay at what the caller's part holds.
void ReadDateValElement(pugi::xml_node element, DateVal& part)
{
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("Modifier")) {
            ReadKeywordInto(child, DateModifiers(), part.Modifier);
        } else if (tag.Is("Calendar")) {
            ReadKeywordInto(child, Calendars(), part.Calendar);
        } else if (tag.Is("Year")) {
            if (auto text = GetElementText(child)) {
                part.Year = ReadNumber(*text);
            }
        } else if (tag.Is("Month") || tag.Is("Day")) {
            if (auto text = GetElementText(child)) {
                (tag.Is("Month") ? part.Month : part.Day) = FitDateField(ReadNumber(*text));
            }
        }
    }
}

std::optional<GenDate> ReadDateElement(pugi::xml_node element)
{
    const auto type = GetAttributeText(element, "Type");
    GenDate date;
    // The type is required: a date without it, or with an unknown word, is refused whole, and
    // ReadDateInto then leaves its field alone.
    if (!type) {
        return std::nullopt;
    }
    if (*type == "Single") {
        date.Type = GenDate::Single;
    } else if (*type == "Range") {
        date.Type = GenDate::Range;
    } else if (*type == "Dual") {
        date.Type = GenDate::Dual;
    } else {
        return std::nullopt;
    }
    if (pugi::xml_node part = element.child("StartDate").child("DateVal")) {
        ReadDateValElement(part, date.StartDate);
    }
    // Read whatever the type is, so a Single date that comes with an EndDate keeps it in memory,
    // though WriteDateElement will not write it again.
    if (pugi::xml_node part = element.child("EndDate").child("DateVal")) {
        ReadDateValElement(part, date.EndDate);
    }
    // The sort value is not in the file and has to be computed once both parts and the type are
    // set. IsDated in vital_dates.cpp goes by it when it decides whether a fact has a date.
    date.UpdateSortValue();
    return date;
}

// With requireId a name without a usable ID is refused; otherwise it is returned with ID 0. The
// readers for facts and attachments follow the same rule.
std::optional<GenName> ReadNameElement(pugi::xml_node element, bool requireId)
{
    const auto id = ReadItemId(element);
    if (!id && requireId) {
        return std::nullopt;
    }
    GenName name;
    name.ID = id.value_or(0);
    if (auto type = GetAttributeText(element, "Type")) {
        ReadKeyword(NameTypes(), *type, name.Type);
    }
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("DisplayAs")) {
            ReadKeywordInto(child, NameDisplays(), name.DisplayAs);
        } else if (tag.Is("IsPreferred")) {
            if (auto text = GetElementText(child)) {
                // Only the exact word counts; "True" or "1" reads as false.
                name.IsPreferred = *text == "true";
            }
        } else if (tag.Is("PersonID")) {
            ReadReferenceInto(child, name.PersonID);
        } else if (tag.Is("Given")) {
            ReadTrimmedInto(child, name.Given);
        } else if (tag.Is("Surname")) {
            ReadTrimmedInto(child, name.Surname);
        } else if (tag.Is("Title")) {
            ReadTrimmedInto(child, name.Title);
        } else if (tag.Is("Suffix")) {
            ReadTrimmedInto(child, name.Suffix);
        } else if (tag.Is("Familiar")) {
            ReadTrimmedInto(child, name.Familiar);
        } else if (tag.Is("Date")) {
            ReadDateInto(child, name.Date);
        } else if (tag.Is("Surety")) {
            ReadKeywordInto(child, Surety(), name.Surety);
        } else if (tag.Is("NoteID")) {
            ReadReferenceInto(child, name.NoteID);
        } else if (tag.Is("SourceID")) {
            ReadReferenceInto(child, name.SourceID);
        }
    }
    return name;
}

std::optional<GenFact> ReadFactElement(pugi::xml_node element, bool requireId)
{
    // The text of the ID is kept, not only its number as ReadItemId would give, because the prefix
    // chooses the code table below.
    const auto idText = GetAttributeText(element, "ID");
    const auto id = idText ? ParsePrefixedId(*idText) : std::nullopt;
    if (!id && requireId) {
        return std::nullopt;
    }
    GenFact fact;
    fact.ID = id.value_or(0);
    // A view into idText, which lives to the end of the function. substr takes what there is when
    // the text is shorter than four characters.
    const std::string_view prefix = idText ? std::string_view(*idText).substr(0, 4) : "";
    // With any other prefix there is no table, and the fact keeps its default type even if a Type
    // attribute is there.
    const CodeTable* types = prefix == "PFCT"   ? &PersonalFacts()
                             : prefix == "FFCT" ? &FamilyFacts()
                                                : nullptr;
    const auto typeKeyword = GetAttributeText(element, "Type");
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("ReferenceID")) {
            // Asks for the attribute first because ReadReferenceInto does not report whether it
            // found one. An ID such as PERS0 still counts as an owner here, although the reference
            // itself becomes 0.
            if (GetAttributeText(child, "ID")) {
                ReadReferenceInto(child, fact.ReferenceID);
                // The type is taken only with an owner, as older files expect.
                if (types != nullptr && typeKeyword) {
                    ReadKeyword(*types, *typeKeyword, fact.Type);
                }
            }
        } else if (tag.Is("Detail")) {
            ReadTextInto(child, fact.Detail);
        } else if (tag.Is("Place")) {
            ReadTextInto(child, fact.Place);
        } else if (tag.Is("Date")) {
            ReadDateInto(child, fact.Date);
        } else if (tag.Is("Surety")) {
            ReadKeywordInto(child, Surety(), fact.Surety);
        } else if (tag.Is("NoteID")) {
            ReadReferenceInto(child, fact.NoteID);
        } else if (tag.Is("SourceID")) {
            ReadReferenceInto(child, fact.SourceID);
        }
    }
    return fact;
}

std::optional<GenPerson> ReadPersonElement(pugi::xml_node element)
{
    const auto id = ReadItemId(element);
    // A person without a usable ID is refused, as other elements could not refer to it. Families,
    // children, notes, sources and holders are handled alike.
    if (!id) {
        return std::nullopt;
    }
    GenPerson person;
    person.ID = *id;
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("UserID")) {
            ReadTextInto(child, person.UserID);
        } else if (tag.Is("BirthSex")) {
            if (auto text = GetElementText(child)) {
                // The counterpart of SexWords in WritePersonElement; a word not listed here reads
                // as 0, the code written as Unknown.
                person.BirthSex = *text == "Male"       ? 1
                                  : *text == "Female"   ? 2
                                  : *text == "Intersex" ? 3
                                                        : 0;
            }
        } else if (tag.Is("NoteID")) {
            ReadReferenceInto(child, person.NoteID);
        } else if (tag.Is("SourceID")) {
            ReadReferenceInto(child, person.SourceID);
        } else if (tag.Is("IsPrivate")) {
            if (auto text = GetElementText(child)) {
                person.IsPrivate = *text == "true";
            }
        }
    }
    return person;
}

std::optional<GenFamily> ReadFamilyElement(pugi::xml_node element)
{
    const auto id = ReadItemId(element);
    if (!id) {
        return std::nullopt;
    }
    GenFamily family;
    family.ID = *id;
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("UserID")) {
            ReadTextInto(child, family.UserID);
        } else if (tag.Is("PrimeID")) {
            ReadReferenceInto(child, family.PrimeID);
        } else if (tag.Is("PartnerID")) {
            ReadReferenceInto(child, family.PartnerID);
        } else if (tag.Is("NoteID")) {
            ReadReferenceInto(child, family.NoteID);
        } else if (tag.Is("SourceID")) {
            ReadReferenceInto(child, family.SourceID);
        }
    }
    return family;
}

std::optional<GenChild> ReadChildElement(pugi::xml_node element)
{
    const auto id = ReadItemId(element);
    if (!id) {
        return std::nullopt;
    }
    GenChild link;
    link.ID = *id;
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("PersonID")) {
            ReadReferenceInto(child, link.PersonID);
        } else if (tag.Is("FamilyID")) {
            ReadReferenceInto(child, link.FamilyID);
        } else if (tag.Is("Parent1Relation") || tag.Is("Parent2Relation")) {
            // One branch serves both slots; the reference makes sure that the id and the type land
            // in the same relation.
            ParentRelation& relation =
                tag.Is("Parent1Relation") ? link.Parent1Relation : link.Parent2Relation;
            if (pugi::xml_node rel = child.child("Relationship")) {
                if (auto parent = GetAttributeText(rel, "ParentID")) {
                    // A ParentID that does not parse becomes 0, and WriteChildElement then leaves
                    // the whole relation out at the next save.
                    relation.ParentID = ParsePrefixedId(*parent).value_or(0);
                }
                if (auto type = GetAttributeText(rel, "Type")) {
                    ReadKeyword(Relations(), *type, relation.Type);
                }
            }
        } else if (tag.Is("NoteID")) {
            ReadReferenceInto(child, link.NoteID);
        } else if (tag.Is("SourceID")) {
            ReadReferenceInto(child, link.SourceID);
        } else if (tag.Is("Ordinal")) {
            if (auto text = GetElementText(child)) {
                // An Ordinal that is not a number becomes 0, the value the writer leaves out.
                link.Ordinal = ReadNumber(*text);
            }
        }
    }
    return link;
}

std::optional<GenNote> ReadNoteElement(pugi::xml_node element)
{
    const auto id = ReadItemId(element);
    if (!id) {
        return std::nullopt;
    }
    // Starts from the defaults, so a note with neither text nor date is still returned, with its
    // id alone.
    GenNote note;
    note.ID = *id;
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("Detail")) {
            ReadTextInto(child, note.Detail);
        } else if (tag.Is("Date")) {
            ReadDateInto(child, note.Date);
        }
    }
    return note;
}

std::optional<GenSource> ReadSourceElement(pugi::xml_node element)
{
    const auto id = ReadItemId(element);
    if (!id) {
        return std::nullopt;
    }
    GenSource source;
    source.ID = *id;
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("Detail")) {
            ReadTextInto(child, source.Detail);
        } else if (tag.Is("SourceAuthor")) {
            ReadTextInto(child, source.SourceAuthor);
        } else if (tag.Is("SourceTitle")) {
            ReadTextInto(child, source.SourceTitle);
        } else if (tag.Is("SourceLocation")) {
            ReadTextInto(child, source.SourceLocation);
        } else if (tag.Is("Date")) {
            ReadDateInto(child, source.Date);
        } else if (tag.Is("HolderID")) {
            // Takes the number alone; whether a holder with that id exists is not looked at here.
            ReadReferenceInto(child, source.HolderID);
        }
    }
    return source;
}

std::optional<GenAttach> ReadAttachmentElement(pugi::xml_node element, bool requireId)
{
    // Only the number of the ID is used, so PATC5 and FATC5 both give an attachment with ID 5.
    const auto id = ReadItemId(element);
    if (!id && requireId) {
        return std::nullopt;
    }
    GenAttach attachment;
    attachment.ID = id.value_or(0);
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("ReferenceID")) {
            ReadReferenceInto(child, attachment.ReferenceID);
        } else if (tag.Is("Filename")) {
            ReadTextInto(child, attachment.Filename);
        } else if (tag.Is("Fileinfo")) {
            ReadTextInto(child, attachment.Fileinfo);
        } else if (tag.Is("Detail")) {
            ReadTextInto(child, attachment.Detail);
        } else if (tag.Is("SourceID")) {
            ReadReferenceInto(child, attachment.SourceID);
        }
    }
    return attachment;
}

std::optional<GenHolder> ReadHolderElement(pugi::xml_node element)
{
    const auto id = ReadItemId(element);
    if (!id) {
        return std::nullopt;
    }
    GenHolder holder;
    holder.ID = *id;
    // Points into the local holder, which therefore has to be declared first. The pointers are not
    // used again after the loop, so returning the holder leaves nothing dangling.
    ContactReader reader{&holder.Name,
                         {&holder.AddressLine1, &holder.AddressLine2, &holder.AddressLine3,
                          &holder.AddressLine4, &holder.AddressLine5},
                         {},
                         {},
                         {}};
    for (pugi::xml_node child : element.children()) {
        const ElementName tag(child);
        if (tag.Is("Contact")) {
            // If there were several Contact elements, their phones, emails and URLs would add up,
            // while a later name or address line replaces the earlier one.
            reader.Read(child);
        } else if (tag.Is("Abbreviation")) {
            ReadTextInto(child, holder.Abbreviation);
        } else if (tag.Is("Detail")) {
            ReadTextInto(child, holder.Detail);
        }
    }
    // Joined once, after the loop, so that items from the whole element are in. Without a Contact
    // the lists are empty and so are the three fields.
    holder.Phone = ContactReader::Join(reader.Phones);
    holder.Email = ContactReader::Join(reader.Emails);
    holder.URL = ContactReader::Join(reader.Urls);
    return holder;
}

} // namespace kestrin
