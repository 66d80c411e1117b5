#pragma once

// The descendant browser: the members the main window sets and
// reads; the list itself comes with a later version.

#include "model/access.h"
#include "pickers/ui/relative_list_stub.h"

namespace kestrin {

class TDescendantListDlg final : public RelativeListStub
{
  public:
    explicit TDescendantListDlg(QWidget* parent = nullptr)
        : RelativeListStub("DescendantListDlg", parent)
    {
    }

    RecordId BasePerson = 0;
    // Shown without blocking; the people chosen are shown on the main window.
    bool BrowseMode = false;
    const GenPerson* ChosenPerson = nullptr;
};

} // namespace kestrin
