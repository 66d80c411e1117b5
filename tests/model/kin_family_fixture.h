#pragma once

// One family of about thirty people for the walk and relationship tests,
// seen from Tom:
//
//   Hugo ─ Gerald+Greta ─ Frank+Gina ─┬─ David+Mary ─┬─ Tom
//                                     │              └─ Sarah+Ron ─ Leo
//                                     ├─ Ulrich+Wanda ─ Carl ─┐
//                                     └─ Vera+Vince ─ Wilma ──┴─ Cora   (cousins married)
//   David+Eve ─ Harry                 (half-brother by the father)
//   Walter+Mary ─ Hannah+Ian ─ Nick   (half-sister by the mother, married 1950
//                                      before David in 1960)
//   Max+Nora ─┬─ Mary
//             └─ Anna
//   Kim: a full sibling of unknown sex; Zed: unrelated.

#include "model/anc_desc.h"
#include "model/record_store.h"
#include "support/store_builder.h"

namespace kestrin {

struct KinFamily
{
    static constexpr int32_t Marriage = 6;

    RecordStore store;
    StoreBuilder b{store};

    RecordId hugo = b.Man("Hugo", "Smith");
    RecordId gerald = b.Man("Gerald", "Smith");
    RecordId greta = b.Woman("Greta", "Hall");
    RecordId frank = b.Man("Frank", "Smith");
    RecordId gina = b.Woman("Gina", "Ross");
    RecordId david = b.Man("David", "Smith");
    RecordId mary = b.Woman("Mary", "Lane");
    RecordId walter = b.Man("Walter", "Ward");
    RecordId eve = b.Woman("Eve", "Fox");
    RecordId tom = b.Man("Tom", "Smith");
    RecordId sarah = b.Woman("Sarah", "Smith");
    RecordId kim = b.Person("Kim", "Smith");
    RecordId ron = b.Man("Ron", "Bell");
    RecordId leo = b.Man("Leo", "Bell");
    RecordId harry = b.Man("Harry", "Smith");
    RecordId hannah = b.Woman("Hannah", "Ward");
    RecordId ian = b.Man("Ian", "Gray");
    RecordId nick = b.Man("Nick", "Gray");
    RecordId ulrich = b.Man("Ulrich", "Smith");
    RecordId wanda = b.Woman("Wanda", "Moss");
    RecordId carl = b.Man("Carl", "Smith");
    RecordId vera = b.Woman("Vera", "Smith");
    RecordId vince = b.Man("Vince", "Kay");
    RecordId wilma = b.Woman("Wilma", "Kay");
    RecordId cora = b.Woman("Cora", "Smith");
    RecordId max = b.Man("Max", "Lane");
    RecordId nora = b.Woman("Nora", "Dunn");
    RecordId anna = b.Woman("Anna", "Lane");
    RecordId zed = b.Man("Zed", "Young");

    KinFamily()
    {
        Couple(hugo, 0, {gerald});
        Couple(gerald, greta, {frank});
        Couple(frank, gina, {david, ulrich, vera});
        // Mary's marriages: the later one is created first, so only the union
        // dates put Walter's family first.
        Couple(david, mary, {tom, sarah, kim}, 1960);
        Couple(walter, mary, {hannah}, 1950);
        Couple(david, eve, {harry});
        Couple(sarah, ron, {leo});
        Couple(ian, hannah, {nick});
        Couple(ulrich, wanda, {carl});
        Couple(vince, vera, {wilma});
        Couple(carl, wilma, {cora});
        Couple(max, nora, {mary, anna});
    }

    RecordId Couple(RecordId prime, RecordId partner, std::initializer_list<RecordId> children,
                    int year = 0)
    {
        const RecordId family = b.Family(prime, partner);
        if (year != 0)
            b.FamilyFact(family, Marriage, SortDate(year));
        for (RecordId child : children)
            b.Child(family, child);
        return family;
    }

    GenPerson* P(RecordId id) { return store.People.Find(id); }
};

} // namespace kestrin
