#pragma once

// Builds small stores in a few lines of test code:
//
//   RecordStore store;
//   StoreBuilder b(store);
//   RecordId dad = b.Man("John", "Smith");
//   RecordId mum = b.Woman("Mary", "Jones");
//   RecordId fam = b.Family(dad, mum);
//   RecordId kid = b.Person("Ann", "Smith");
//   b.Child(fam, kid);                       // birth child of both partners
//   b.Fact(kid, 5, DayDate(1900, 3, 1));     // Birth on 1 March 1900
//
// Every record goes in through the store's own insert operations, so the
// indexes are kept as the program keeps them.

#include "model/record_store.h"

#include <string>
#include <string_view>

namespace kestrin {

// Relation codes of a child to a parent.
constexpr int32_t BirthRelation = 0;
constexpr int32_t AdoptedRelation = 1;
constexpr int32_t UnknownRelation = 6;

// A single date that sorts at the given value, for tests that only need an
// order of dates.
GenDate SortDate(int32_t sortValue);

// An exact Gregorian date (month and day 0 for unknown).
GenDate DayDate(int32_t year, int32_t month = 0, int32_t day = 0);

class StoreBuilder
{
  public:
    explicit StoreBuilder(RecordStore& store) : store(store) {}

    // A person with one name record (preferred); sex 0 unknown, 1 male, 2 female.
    RecordId Person(std::string_view given, std::string_view surname, uint8_t sex = 0);
    RecordId Man(std::string_view given, std::string_view surname)
    {
        return Person(given, surname, 1);
    }
    RecordId Woman(std::string_view given, std::string_view surname)
    {
        return Person(given, surname, 2);
    }
    // A person without any name record.
    RecordId Nameless(uint8_t sex = 0);

    GenName& Name(RecordId person, std::string_view given, std::string_view surname,
                  bool preferred = false);

    RecordId Family(RecordId prime, RecordId partner);

    // A child link whose parents are the family's partners with the given
    // relations.
    GenChild& Child(RecordId family, RecordId child, int32_t relation1 = BirthRelation,
                    int32_t relation2 = BirthRelation, int32_t ordinal = 0);
    // A child link with exactly the given parent slots.
    GenChild& Link(RecordId family, RecordId child, ParentRelation parent1, ParentRelation parent2,
                   int32_t ordinal = 0);

    GenFact& Fact(RecordId person, int32_t type, GenDate date = {}, std::string_view place = {});
    GenFact& FamilyFact(RecordId family, int32_t type, GenDate date = {},
                        std::string_view place = {});
    GenAttach& Attachment(RecordId owner, std::string_view filename, bool family = false);

    RecordId Note(std::string_view text);
    RecordId Source(std::string_view title, RecordId repository = 0);
    RecordId Repository(std::string_view name);

    RecordStore& Store() { return store; }

  private:
    RecordStore& store;
};

} // namespace kestrin
