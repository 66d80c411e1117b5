#pragma once

// What the family wizard decides when the user presses Next: which result
// page follows the choice of two people and the rich text that page shows.
// The wizard changes nothing; its caller makes the family after Finish.

#include "model/record_store.h"

#include <string>
#include <string_view>

namespace kestrin {

// The wizard's pages, by their place in the page stack.
enum FamilyWizardPage : int {
    SelectionPage = 0,
    AllOkayPage = 1,
    OnePartnerPage = 2,
    DuplicateFamilyPage = 3,
    BadDatePage = 4,
    NobodyPage = 5,
    PartnersSamePage = 6,
};

struct FamilyWizardNext
{
    int Page = NobodyPage;
    // The page's composed text inside the wizard's RTF frame; empty for the
    // two pages whose text is fixed.
    std::string Rtf;
    // The family the couple already forms (DuplicateFamilyPage), else 0.
    RecordId DuplicateFamilyId = 0;
};

// The RTF document the wizard's labels show around a composed fragment.
std::string FamilyWizardRtf(std::string_view fragment);

// The person's name as RTF in the colour of the person's birth sex (brown
// when the person is not stored); the name's characters are escaped.
std::string ColouredPersonName(const RecordStore& store, RecordId personId);

// The lowest-numbered family whose prime and partner are the two people, in
// either order; 0 when there is none or either id is 0.
RecordId FindCoupleFamily(const RecordStore& store, RecordId first, RecordId second);

// The page after Next for the chosen first and second person (0: none).
FamilyWizardNext DecideFamilyWizardNext(const RecordStore& store, RecordId first, RecordId second);

// The Back, Next and Finish buttons of a page.
struct FamilyWizardButtons
{
    bool Back = false;
    bool Next = false;
    bool Finish = false;
};
FamilyWizardButtons FamilyWizardButtonsFor(int page);

} // namespace kestrin
