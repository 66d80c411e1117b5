/*
 * Copies one person between record stores as XML text. Writing gathers the notes and sources that
 * the person, their names, facts and attachments refer to, then the repositories of those sources,
 * and puts each kind in its own section. Reading inserts the records under new ids and translates
 * every reference through maps from old id to new. It makes a single pass, so a section must come
 * after those it refers to: repositories, sources and notes, then people, then what belongs to the
 * person. Changing the order in which sections are written would lose links on reading.
 */
#include "model/person_clip.h"

#include "model/xml_elements.h"
#include "model/xml_writer.h"

#include <pugixml.hpp>

#include <cstring>

namespace kestrin {

namespace {

// With these two options off, pugixml leaves character and entity references as they are written,
// and does not turn line breaks and tabs in attributes into spaces. The element readers therefore
// receive the raw text. Line endings are still normalised by the defaults.
constexpr unsigned ParseOptions =
    pugi::parse_default & ~pugi::parse_escapes & ~pugi::parse_wconv_attribute;

// Adds the record with this id to the set to be written. An id of 0 means no reference, and an id
// the store does not hold is skipped. The map keeps a record shared by several facts from being
// written twice and puts the output in id order. It holds pointers to the store's own records, so
// the store must not change until they are written.
template <class Map>
void Collect(const Map& records, RecordId id,
             std::map<RecordId, const typename Map::Map::mapped_type*>& into)
{
    if (id == 0 || into.contains(id)) {
        return;
    }
    if (const auto* record = records.Find(id)) {
        into.emplace(id, record);
    }
}

void Remember(IDREMAPMAP& map, RecordId oldId, RecordId newId)
{
    map.emplace(oldId, newId); // the first new id recorded for an old id stays
}

} // namespace

// Gives 0, no reference, for an id that was not recorded, so a link to a record the clip lacks is
// dropped rather than left pointing at an unrelated record of the target store.
RecordId LookUpRemappedId(const IDREMAPMAP& map, RecordId oldId)
{
    const auto it = map.find(oldId);
    return it == map.end() ? 0 : it->second;
}

// An unknown person still gives a well-formed clip, with an empty People section; ReadPersonClip
// then inserts no person and returns 0.
std::string WritePersonClip(const RecordStore& store, RecordId personId)
{
    const GenPerson* person = store.People.Find(personId);
    std::map<RecordId, const GenNote*> notes;
    std::map<RecordId, const GenSource*> sources;
    std::map<RecordId, const GenHolder*> holders;
    if (person != nullptr) {
        Collect(store.Notes, person->NoteID, notes);
        Collect(store.Sources, person->SourceID, sources);
    }
    for (const auto& [key, name] : store.Names.Range(personId)) {
        Collect(store.Notes, name.NoteID, notes);
        Collect(store.Sources, name.SourceID, sources);
    }
    for (const auto& [key, fact] : store.PersonalFacts.Range(personId)) {
        Collect(store.Notes, fact.NoteID, notes);
        Collect(store.Sources, fact.SourceID, sources);
    }
    for (const auto& [key, attachment] : store.PersonalAttachments.Range(personId)) {
        Collect(store.Sources, attachment.SourceID, sources);
    }
    // Runs only once sources is complete, since repositories are reached through the sources
    // alone.
    for (const auto& [id, source] : sources) {
        Collect(store.Repositories, source->HolderID, holders);
    }

    // The writer's callback holds a reference to text, so text is declared first and outlives the
    // writer.
    std::string text;
    XmlWriter out(XmlWriter::Layout::Compact, [&text](std::string_view data) {
        text.append(data);
        return true;
    });
    out.Declaration("1.0", "", "");
    out.StartElement("NevraPersonClip");
    out.StartElement("Repositories");
    for (const auto& [id, holder] : holders) {
        WriteHolderElement(out, *holder);
    }
    out.EndElement();
    out.StartElement("Sources");
    for (const auto& [id, source] : sources) {
        WriteSourceElement(out, *source);
    }
    out.EndElement();
    out.StartElement("Notes");
    for (const auto& [id, note] : notes) {
        WriteNoteElement(out, *note);
    }
    out.EndElement();
    out.StartElement("People");
    if (person != nullptr) {
        WritePersonElement(out, *person);
    }
    out.EndElement();
    out.StartElement("Names");
    for (const auto& [key, name] : store.Names.Range(personId)) {
        WriteNameElement(out, name);
    }
    out.EndElement();
    out.StartElement("PersonalFacts");
    for (const auto& [key, fact] : store.PersonalFacts.Range(personId)) {
        WriteFactElement(out, fact, false);
    }
    out.EndElement();
    out.StartElement("PersonalAttachments");
    for (const auto& [key, attachment] : store.PersonalAttachments.Range(personId)) {
        WriteAttachmentElement(out, attachment, false);
    }
    out.EndElement();
    out.EndElement();
    out.Finish();
    return text;
}

// Stricter than ReadPersonClip: the whole text must parse without error, so a clip cut off before
// its closing tag is refused here although reading would use its beginning. An empty document has
// no root, whose name then compares as an empty string.
bool IsCompletePersonClip(std::string_view clip)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(clip.data(), clip.size(), ParseOptions, pugi::encoding_utf8);
    return result.status == pugi::status_ok &&
           std::strcmp(document.document_element().name(), "NevraPersonClip") == 0;
}

// Returns the new person's id, or 0 when none was inserted. A wrong root element is turned away
// before the store is touched, but after that each record goes in as it is read: notes, sources
// and repositories inserted earlier stay even when the result is 0. The maps last for one call, so
// pasting the same clip twice inserts its records twice.
RecordId ReadPersonClip(RecordStore& store, std::string_view clip)
{
    pugi::xml_document document;
    // Parse errors are not looked at: what was read up to them is used.
    document.load_buffer(clip.data(), clip.size(), ParseOptions, pugi::encoding_utf8);
    const pugi::xml_node root = document.first_child().type() == pugi::node_element
                                    ? document.first_child()
                                    : document.document_element();
    if (std::strcmp(root.name(), "NevraPersonClip") != 0) {
        return 0;
    }
    IDREMAPMAP holders, sources, notes;
    RecordId pasted = 0;
    auto is = [](pugi::xml_node node, const char* name) {
        return std::strcmp(node.name(), name) == 0;
    };

    for (pugi::xml_node section : root.children()) {
        if (is(section, "Repositories")) {
            for (pugi::xml_node item : section.children("Holder")) {
                if (auto holder = ReadHolderElement(item)) {
                    // The old id is kept before it is overwritten, because later references use
                    // it. If note 7 is stored as 42, notes maps 7 to 42 and a fact with NoteID 7
                    // gets 42. A record the store refuses is not remembered, so references to it
                    // become 0.
                    const RecordId oldId = holder->ID;
                    holder->ID = NextFreeId(store.Repositories);
                    if (GenHolder* added = store.InsertRepository(std::move(*holder))) {
                        Remember(holders, oldId, added->ID);
                    }
                }
            }
        } else if (is(section, "Sources")) {
            for (pugi::xml_node item : section.children("Source")) {
                if (auto source = ReadSourceElement(item)) {
                    const RecordId oldId = source->ID;
                    source->ID = NextFreeId(store.Sources);
                    source->HolderID = LookUpRemappedId(holders, source->HolderID);
                    if (GenSource* added = store.InsertSource(std::move(*source))) {
                        Remember(sources, oldId, added->ID);
                    }
                }
            }
        } else if (is(section, "Notes")) {
            for (pugi::xml_node item : section.children("Note")) {
                if (auto note = ReadNoteElement(item)) {
                    const RecordId oldId = note->ID;
                    note->ID = NextFreeId(store.Notes);
                    if (GenNote* added = store.InsertNote(std::move(*note))) {
                        Remember(notes, oldId, added->ID);
                    }
                }
            }
        } else if (is(section, "People")) {
            for (pugi::xml_node item : section.children("Person")) {
                if (auto person = ReadPersonElement(item)) {
                    person->ID = NextFreeId(store.People);
                    person->NoteID = LookUpRemappedId(notes, person->NoteID);
                    person->SourceID = LookUpRemappedId(sources, person->SourceID);
                    if (GenPerson* added = store.InsertPerson(std::move(*person))) {
                        // Should a clip hold several people, each is inserted and the last one
                        // stored receives the names, facts and attachments.
                        pasted = added->ID;
                    }
                }
            }
        } else if (is(section, "Names") && pasted != 0) {
            for (pugi::xml_node item : section.children("Name")) {
                if (auto name = ReadNameElement(item, false)) {
                    name->ID = 0;
                    name->PersonID = pasted;
                    name->NoteID = LookUpRemappedId(notes, name->NoteID);
                    name->SourceID = LookUpRemappedId(sources, name->SourceID);
                    store.InsertName(std::move(*name));
                }
            }
        } else if (is(section, "PersonalFacts") && pasted != 0) {
            for (pugi::xml_node item : section.children("Fact")) {
                if (auto fact = ReadFactElement(item, false)) {
                    fact->ID = 0;
                    fact->ReferenceID = pasted;
                    // ReferenceID now holds a person's id, so the family flag must not survive
                    // from the clip; the other flags are kept. The complement is computed as an
                    // int, and the cast brings the mask back to 16 bits.
                    fact->Flags &= static_cast<uint16_t>(~GenFact::FamilyFactFlag);
                    fact->NoteID = LookUpRemappedId(notes, fact->NoteID);
                    fact->SourceID = LookUpRemappedId(sources, fact->SourceID);
                    store.InsertFact(std::move(*fact));
                }
            }
        } else if (is(section, "PersonalAttachments") && pasted != 0) {
            for (pugi::xml_node item : section.children("Attachment")) {
                if (auto attachment = ReadAttachmentElement(item, false)) {
                    attachment->ID = 0;
                    attachment->ReferenceID = pasted;
                    attachment->Flags &= static_cast<uint16_t>(~GenAttach::FamilyAttachFlag);
                    attachment->SourceID = LookUpRemappedId(sources, attachment->SourceID);
                    store.InsertAttachment(std::move(*attachment));
                }
            }
        }
    }
    return pasted;
}

} // namespace kestrin
