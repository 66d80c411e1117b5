#pragma once

// One writer and one reader per kind of record, shared by the database file
// and the person clip. Writers stream the whole item element; readers take a
// parsed item element and make a new record, or nothing when the element has
// no usable id.

#include "model/records.h"
#include "model/xml_writer.h"

#include <optional>
#include <pugixml.hpp>
#include <string>

namespace kestrin {

// What a save writes into the header first: Created made a dual date ending
// today by the clock, and the counts.
void StampHeaderForSaving(GenHeader& header, int32_t peopleCount, int32_t familyCount,
                          const Clock& clock);
// Header: Created and Researcher.
void WriteHeaderElement(XmlWriter& out, const GenHeader& header);
void WriteDateElement(XmlWriter& out, const GenDate& date);
void WriteNameElement(XmlWriter& out, const GenName& name);
void WriteFactElement(XmlWriter& out, const GenFact& fact, bool familyFact);
void WritePersonElement(XmlWriter& out, const GenPerson& person);
void WriteFamilyElement(XmlWriter& out, const GenFamily& family);
void WriteChildElement(XmlWriter& out, const GenChild& link);
void WriteNoteElement(XmlWriter& out, const GenNote& note);
void WriteSourceElement(XmlWriter& out, const GenSource& source);
void WriteAttachmentElement(XmlWriter& out, const GenAttach& attachment, bool familyAttachment);
void WriteHolderElement(XmlWriter& out, const GenHolder& holder);

void ReadHeaderElement(pugi::xml_node element, GenHeader& header);
std::optional<GenDate> ReadDateElement(pugi::xml_node element);
void ReadDateValElement(pugi::xml_node element, DateVal& part);
// Names, facts and attachments of a clip are read whatever their own id.
std::optional<GenName> ReadNameElement(pugi::xml_node element, bool requireId = true);
std::optional<GenFact> ReadFactElement(pugi::xml_node element, bool requireId = true);
std::optional<GenPerson> ReadPersonElement(pugi::xml_node element);
std::optional<GenFamily> ReadFamilyElement(pugi::xml_node element);
std::optional<GenChild> ReadChildElement(pugi::xml_node element);
std::optional<GenNote> ReadNoteElement(pugi::xml_node element);
std::optional<GenSource> ReadSourceElement(pugi::xml_node element);
std::optional<GenAttach> ReadAttachmentElement(pugi::xml_node element, bool requireId = true);
std::optional<GenHolder> ReadHolderElement(pugi::xml_node element);

// The element's decoded text when its first child is a text that is not
// white space only.
std::optional<std::string> GetElementText(pugi::xml_node element);
std::optional<std::string> GetAttributeText(pugi::xml_node element, const char* name);
// The whole number at the start of the attribute's value; 0 when missing.
int32_t GetIntAttribute(pugi::xml_node element, const char* name);

// The id after the four-letter prefix of an ID value; nothing when the value
// is shorter than five characters, not a whole number, 0 or too large.
std::optional<RecordId> ParsePrefixedId(std::string_view value);

} // namespace kestrin
