#pragma once

// A small family for the web pages: about fifteen people whose names, dates
// and families cover the awkward cases of the index, list and person pages.

#include "model/record_store.h"
#include "support/store_builder.h"

namespace kestrin {

struct WebFixture
{
    RecordId Aaron = 0, Aberg = 0, Zola = 0, Hart = 0, AnnaSmith = 0, MarySmith = 0;
    RecordId Question = 0, NoSurname = 0, Nameless = 0, Markup = 0, Simek = 0;
    RecordId KarlOst = 0, AlmaOst = 0, Piet = 0;
    RecordId HartAnna = 0, HartMary = 0, OstFamily = 0;
};

inline constexpr int32_t WebBirth = 5;
inline constexpr int32_t WebDeath = 17;
inline constexpr int32_t WebMarriage = 6;

inline WebFixture BuildWebFixture(RecordStore& store)
{
    StoreBuilder b(store);
    WebFixture f;
    store.Header.DBInfo = "The \"Hart\" > tree <!--@SURNAME@-->";
    store.Header.Researcher = "R & D";
    store.Header.Copyright = "(c) <me>";
    f.Aaron = b.Man("John", "Aaron");
    b.Fact(f.Aaron, WebBirth, DayDate(1900, 3, 1));
    f.Aberg = b.Woman("Eva", "\xC3\x85"
                             "berg"); // Åberg
    b.Fact(f.Aberg, WebDeath, DayDate(1970));
    f.Zola = b.Woman("Zoe", "Zola");
    f.Hart = b.Man("Jan", "'t Hart");
    b.Fact(f.Hart, WebBirth, DayDate(1899));
    b.Fact(f.Hart, WebDeath, DayDate(1960, 5, 2));
    f.AnnaSmith = b.Woman("Anna", "smith");
    f.MarySmith = b.Woman("Mary", "Smith");
    f.Question = b.Man("Quentin", "?");
    f.NoSurname = b.Person("Solo", "");
    f.Nameless = b.Nameless();
    f.Markup = b.Man("Tom", "Bad<Name\"");
    f.Simek = b.Man("Petr", "\xC5\xA0imek"); // Šimek
    f.KarlOst = b.Man("Karl", "Ost");
    store.Names.Range(f.KarlOst).begin()->second.DisplayAs = 3; // given names first
    f.AlmaOst = b.Woman("Alma", "Ost");
    f.Piet = b.Man("Piet", "'t Hart");
    f.HartAnna = b.Family(f.Hart, f.AnnaSmith);
    b.FamilyFact(f.HartAnna, WebMarriage, DayDate(1925, 6, 1));
    f.HartMary = b.Family(f.Hart, f.MarySmith);
    b.Child(f.HartAnna, f.Piet);
    // The woman as prime partner.
    f.OstFamily = b.Family(f.AlmaOst, f.KarlOst);
    return f;
}

} // namespace kestrin
