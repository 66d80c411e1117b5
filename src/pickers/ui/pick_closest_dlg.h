#pragma once

// The close-relatives browser: the members the main window sets and
// reads; the list itself comes with a later version.

#include "model/access.h"
#include "pickers/ui/relative_list_stub.h"

namespace kestrin {

class TPickClosestDlg final : public RelativeListStub
{
  public:
    explicit TPickClosestDlg(QWidget* parent = nullptr) : RelativeListStub("PickClosestDlg", parent)
    {
    }

    // The stored record of the current person, null when there is none.
    const GenPerson* BasePerson = nullptr;
    // Shown without blocking; the people chosen are shown on the main window.
    bool BrowseMode = false;
    const GenPerson* ChosenPerson = nullptr;
};

} // namespace kestrin
