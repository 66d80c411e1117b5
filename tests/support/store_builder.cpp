/*
 * Fills a record store with people, families and the records attached to them, one insertion per
 * record. Each method sets up a local record, moves it into the store and passes the resulting
 * pointer through Checked, so a refused insertion stops the test with an exception. Methods for
 * records that others refer to return the new ID, which the test hands to later calls; the rest
 * return a reference to the inserted record for further changes. IDs are chosen here only for
 * people, families, notes, sources and repositories.
 */
#include "support/store_builder.h"

#include <stdexcept>

namespace kestrin {

namespace {

// Turns a null result into a std::logic_error that names the kind of record, so callers can use
// the reference without a test of their own.
template <class T> T& Checked(T* record, const char* what)
{
    if (record == nullptr)
        throw std::logic_error(std::string("StoreBuilder: could not insert ") + what);
    return *record;
}

} // namespace

// Sets the sort value directly instead of deriving it from a calendar date as DayDate does. The
// year is only a marker: SortDate(500) gets year 1, while SortDate(0) keeps year 0, as a date
// without a year.
GenDate SortDate(int32_t sortValue)
{
    GenDate date;
    date.SortValue = sortValue;
    date.StartDate.Year = sortValue == 0 ? 0 : 1;
    return date;
}

GenDate DayDate(int32_t year, int32_t month, int32_t day)
{
    GenDate date;
    date.StartDate.Year = year;
    date.StartDate.Month = month;
    date.StartDate.Day = day;
    date.UpdateSortValue();
    return date;
}

// The person goes in first because the name record needs its ID.
RecordId StoreBuilder::Person(std::string_view given, std::string_view surname, uint8_t sex)
{
    RecordId id = Nameless(sex);
    Name(id, given, surname, true);
    return id;
}

RecordId StoreBuilder::Nameless(uint8_t sex)
{
    GenPerson person;
    person.ID = NextFreeId(store.People);
    person.BirthSex = sex;
    return Checked(store.InsertPerson(std::move(person)), "person").ID;
}

GenName& StoreBuilder::Name(RecordId person, std::string_view given, std::string_view surname,
                            bool preferred)
{
    GenName name;
    name.PersonID = person;
    name.Given = given;
    name.Surname = surname;
    name.IsPreferred = preferred;
    return Checked(store.InsertName(std::move(name)), "name");
}

RecordId StoreBuilder::Family(RecordId prime, RecordId partner)
{
    GenFamily family;
    family.ID = NextFreeId(store.Families);
    family.PrimeID = prime;
    family.PartnerID = partner;
    return Checked(store.InsertFamily(std::move(family)), "family").ID;
}

// Takes the parents from the stored family, so the family has to be inserted before its children.
// With PrimeID 4 and PartnerID 7, relations 0 and 1 give the slots {4, 0} and {7, 1}: a birth
// child of 4, adopted by 7. For a family that is not found, both parent IDs are 0 and the link is
// still offered to the store.
GenChild& StoreBuilder::Child(RecordId family, RecordId child, int32_t relation1, int32_t relation2,
                              int32_t ordinal)
{
    const GenFamily* f = store.Families.Find(family);
    RecordId prime = f != nullptr ? f->PrimeID : 0;
    RecordId partner = f != nullptr ? f->PartnerID : 0;
    return Link(family, child, ParentRelation{prime, relation1}, ParentRelation{partner, relation2},
                ordinal);
}

GenChild& StoreBuilder::Link(RecordId family, RecordId child, ParentRelation parent1,
                             ParentRelation parent2, int32_t ordinal)
{
    GenChild link;
    link.FamilyID = family;
    link.PersonID = child;
    link.Parent1Relation = parent1;
    link.Parent2Relation = parent2;
    link.Ordinal = ordinal;
    return Checked(store.InsertChildLink(std::move(link)), "child link");
}

GenFact& StoreBuilder::Fact(RecordId person, int32_t type, GenDate date, std::string_view place)
{
    GenFact fact;
    fact.ReferenceID = person;
    fact.Type = type;
    fact.Date = date;
    fact.Place = place;
    return Checked(store.InsertFact(std::move(fact)), "fact");
}

GenFact& StoreBuilder::FamilyFact(RecordId family, int32_t type, GenDate date,
                                  std::string_view place)
{
    GenFact fact;
    fact.ReferenceID = family;
    // People and families are numbered separately, so a ReferenceID of 3 could mean either; this
    // flag marks it as a family's.
    fact.Flags = GenFact::FamilyFactFlag;
    fact.Type = type;
    fact.Date = date;
    fact.Place = place;
    return Checked(store.InsertFact(std::move(fact)), "family fact");
}

GenAttach& StoreBuilder::Attachment(RecordId owner, std::string_view filename, bool family)
{
    GenAttach attachment;
    attachment.ReferenceID = owner;
    attachment.Filename = filename;
    // Tells a family's ID from a person's, as the flag on family facts does.
    attachment.Flags = family ? GenAttach::FamilyAttachFlag : 0;
    return Checked(store.InsertAttachment(std::move(attachment)), "attachment");
}

RecordId StoreBuilder::Note(std::string_view text)
{
    GenNote note;
    note.ID = NextFreeId(store.Notes);
    note.Detail = text;
    return Checked(store.InsertNote(std::move(note)), "note").ID;
}

RecordId StoreBuilder::Source(std::string_view title, RecordId repository)
{
    GenSource source;
    source.ID = NextFreeId(store.Sources);
    source.SourceTitle = title;
    // Stays 0 when the caller names no repository.
    source.HolderID = repository;
    return Checked(store.InsertSource(std::move(source)), "source").ID;
}

RecordId StoreBuilder::Repository(std::string_view name)
{
    GenHolder holder;
    holder.ID = NextFreeId(store.Repositories);
    holder.Name = name;
    return Checked(store.InsertRepository(std::move(holder)), "repository").ID;
}

} // namespace kestrin
