#pragma once

// A small pop-up list of the current person's siblings, partners or children: the members the main
// window sets and reads; the list itself comes with a later version.

#include "model/access.h"
#include "pickers/ui/relative_list_stub.h"

#include <variant>

namespace kestrin {

class TPickImmediate final : public RelativeListStub
{
  public:
    explicit TPickImmediate(QWidget* parent = nullptr) : RelativeListStub("PickImmediate", parent)
    {
    }

    // 0 siblings, 1 partners, 2 children.
    int Mode = 0;
    // The person page's list of that kind.
    std::variant<PersonList, FamilyList, ChildLinkList> Relatives;
    // The person picked after OK, else null.
    const GenPerson* ChosenPerson = nullptr;
};

} // namespace kestrin
