/*
 * Checks the decisions behind editing a name: whether the edited copy differs from the one shown,
 * which date the Born button offers and how a typed surname is stored. Each test calls one free
 * function with its own data, so the tests share no state and can run in any order. The store is
 * needed only for the Born button, which looks up a person's facts.
 */
#include "dialogs/name_edit_logic.h"

#include "model/display_texts.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrin {
namespace {

TEST(NameEditLogic, EveryFieldButPersonAndScratchCounts)
{
    GenName shown;
    shown.PersonID = 4;
    shown.Surname = "Smith";
    shown.Date = DayDate(1900);
    // Each entry changes one field of a fresh copy, so the index printed on failure tells which
    // field was missed. A new field that should count as a change needs an entry here.
    const std::function<void(GenName&)> changes[] = {
        [](GenName& n) { n.Type = 2; },
        [](GenName& n) { n.DisplayAs = 1; },
        [](GenName& n) { n.IsPreferred = true; },
        [](GenName& n) { n.Surety = 3; },
        [](GenName& n) { n.NoteID = 7; },
        [](GenName& n) { n.SourceID = 7; },
        [](GenName& n) { n.ID = 9; },
        [](GenName& n) { n.Flags = 1; },
        [](GenName& n) { n.Surname = "Smyth"; },
        [](GenName& n) { n.Given = "Ann"; },
        [](GenName& n) { n.Familiar = "Nan"; },
        [](GenName& n) { n.Title = "Dr"; },
        [](GenName& n) { n.Suffix = "Jr"; },
        [](GenName& n) { n.Date = DayDate(1901); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        GenName working = shown;
        changes[i](working);
        EXPECT_TRUE(NameIsChanged(working, shown)) << i;
    }
    GenName same = shown;
    // The owner may differ without the name counting as changed.
    same.PersonID = 5;
    same.Date.Flags = GenDate::SubstituteFlag; // the date compares by sort value
    EXPECT_FALSE(NameIsChanged(same, shown));
}

TEST(NameEditLogic, BornButtonOffersOnlyTheBirthFactsDate)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId baptisedOnly = b.Person("Ann", "Smith");
    b.Fact(baptisedOnly, 1, DayDate(1850, 4, 2)); // Baptism
    const RecordId circa = b.Person("Bob", "Smith");
    GenDate about = DayDate(1860);
    about.StartDate.Modifier = 1; // Circa
    // The modifier was set after the date was built, so the sort value has to be worked out again
    // before it is compared below.
    about.UpdateSortValue();
    // The baptism is stored before the birth and dated a year later, so taking the first fact
    // would return 1861 instead of 1860.
    b.Fact(circa, 1, DayDate(1861));
    b.Fact(circa, 5, about); // Birth
    const RecordId nobody = b.Person("Cid", "Smith");

    EXPECT_FALSE(BornButtonDate(store, baptisedOnly).has_value());
    EXPECT_FALSE(BornButtonDate(store, nobody).has_value());
    const std::optional<GenDate> born = BornButtonDate(store, circa);
    ASSERT_TRUE(born.has_value());
    EXPECT_EQ(born->GetSortValue(), about.GetSortValue());
    EXPECT_EQ(born->StartDate.Modifier, 1);
    EXPECT_EQ(born->Flags, 0);
}

TEST(NameEditLogic, SurnameIsTrimmedAndCased)
{
    // Mode 0 gives capitals, mode 1 a capital followed by small letters, and mode 2 keeps the
    // letters as typed. Outer blanks go in all three.
    struct Case
    {
        const char* Typed;
        int Mode;
        const char* Stored;
    } cases[] = {
        {"  mcDonald ", 0, "MCDONALD"},
        {"  mcDonald ", 1, "Mcdonald"},
        {"  mcDonald ", 2, "mcDonald"},
        {"   ", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SurnameForStore(c.Typed, c.Mode, {}), c.Stored) << c.Typed << c.Mode;

    // A listed exception overrides the mode and supplies its own spelling. The match ignores case
    // and outer blanks, as " mcDonald  " finds "McDonald".
    SurnameExceptions exception;
    exception.Load({"McDonald"});
    EXPECT_EQ(SurnameForStore(" mcDonald  ", 0, exception), "McDonald");
}

} // namespace
} // namespace kestrin
