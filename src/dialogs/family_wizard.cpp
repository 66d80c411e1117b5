/*
 * Chooses the wizard's result page for two person ids and composes that page's rich text.
 * DecideFamilyWizardNext runs its tests in a fixed order and returns at the first that applies:
 * nobody chosen, the same person twice, one person missing, an existing family, then the date
 * check. Later tests rely on the earlier ones having ruled out zero and equal ids. Names and dates
 * are turned into RTF pieces first, and FamilyWizardRtf puts the document frame around the
 * finished message.
 */
#include "dialogs/family_wizard.h"

#include "model/access.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

// Surname, given names and title, as the wizard names people.
constexpr uint16_t WizardNameOptions = 7;

// Relies on the codes from Male to Intersex being one unbroken run; a code outside it counts as
// unknown.
bool IsKnownSex(uint8_t sex)
{
    return sex >= BirthSexCode::Male && sex <= BirthSexCode::Intersex;
}

std::string DateOrDashes(const GenDate& date)
{
    return date.IsSet() ? TextToRtf(date.GetText()) : std::string("---");
}

// The coloured name followed by the person's birth and death dates.
std::string NameWithLifeDates(const RecordStore& store, RecordId personId)
{
    GenDate birth;
    GenDate death;
    // A christening or baptism may stand in for the birth. It is shown under the same "born"
    // label, because the substitute mark is not looked at here.
    GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    return ColouredPersonName(store, personId) + " {(" +
           TextToRtf(GetGeneralStr("STR_BORNABBREV")) + ":" + DateOrDashes(birth) + ", " +
           TextToRtf(GetGeneralStr("STR_DIEDABBREV")) + ":" + DateOrDashes(death) + ")}";
}

} // namespace

std::string FamilyWizardRtf(std::string_view fragment)
{
    // Colour numbers in the fragment index this table, so its order matters: the leading semicolon
    // leaves entry 0 as the default colour, then come red 1, blue 2, brown 3 and green 4. The size
    // \fs16 is in half points, that is 8 points.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 MS Sans Serif;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
                      "\\red153\\green102\\blue0;\\red0\\green176\\blue0;}\\pard\\plain\\fs16{";
    // The fragment goes in as it is, so its text must already be escaped and its braces balanced.
    rtf += fragment;
    rtf += "}}";
    return rtf;
}

std::string ColouredPersonName(const RecordStore& store, RecordId personId)
{
    const std::string name = FormatPersonName(&store.Names, personId, MarkupRtf, WizardNameOptions);
    const GenPerson* person = FindPersonById(store.People, personId);
    if (person == nullptr)
        return name;
    return WrapInColour(name, MarkupRtf, person->BirthSex);
}

RecordId FindCoupleFamily(const RecordStore& store, RecordId first, RecordId second)
{
    // Id 0 marks an empty slot. Without this test, 12 and 0 would match a family in which person
    // 12 has no partner.
    if (first == 0 || second == 0)
        return 0;
    // The first person's families are few; the index lists them in id order.
    for (const GenFamily* family : store.FamiliesOfPartner(first)) {
        if ((family->PrimeID == first && family->PartnerID == second) ||
            (family->PrimeID == second && family->PartnerID == first))
            return family->ID;
    }
    return 0;
}

FamilyWizardNext DecideFamilyWizardNext(const RecordStore& store, RecordId first, RecordId second)
{
    FamilyWizardNext next;
    // Must come before the equality test, since two zeros are equal too and would be reported as
    // the same person.
    if (first == 0 && second == 0) {
        next.Page = NobodyPage;
        return next;
    }
    if (first == second) {
        next.Page = PartnersSamePage;
        return next;
    }
    if (first == 0 || second == 0) {
        next.Page = OnePartnerPage;
        // Exactly one id is 0 here, so the expression picks the person who was chosen.
        next.Rtf = FamilyWizardRtf(FormatStr(TextTable::Msg, "RTF_ONEPARTNER",
                                             ColouredPersonName(store, first ? first : second)));
        return next;
    }
    // Tested before the dates, so a couple already stored is reported as a duplicate whatever
    // their dates are.
    if (const RecordId family = FindCoupleFamily(store, first, second)) {
        next.Page = DuplicateFamilyPage;
        next.DuplicateFamilyId = family;
        next.Rtf = FamilyWizardRtf(FormatStr(TextTable::Msg, "RTF_DUPLICATE",
                                             ColouredPersonName(store, first),
                                             ColouredPersonName(store, second), family));
        return next;
    }
    if (CheckPartnerDates(store, first, second)) {
        const GenPerson* one = FindPersonById(store.People, first);
        const GenPerson* two = FindPersonById(store.People, second);
        // Two people of unknown sex are not called a same-sex couple.
        const bool sameSex = one != nullptr && two != nullptr && one->BirthSex == two->BirthSex &&
                             IsKnownSex(one->BirthSex);
        next.Page = AllOkayPage;
        next.Rtf = FamilyWizardRtf(
            FormatStr(TextTable::Msg, sameSex ? "RTF_ALLOKSAMESEX" : "RTF_ALLOK",
                      ColouredPersonName(store, first), ColouredPersonName(store, second)));
        return next;
    }
    next.Page = BadDatePage;
    next.Rtf =
        FamilyWizardRtf(FormatStr(TextTable::Msg, "RTF_BADDATE", NameWithLifeDates(store, first),
                                  NameWithLifeDates(store, second)));
    return next;
}

FamilyWizardButtons FamilyWizardButtonsFor(int page)
{
    if (page == SelectionPage)
        return {false, true, false};
    // Depends on the page numbers 1 to 4 being the pages that allow Finish. The duplicate and
    // bad-date pages are among them: they warn but do not block. The nobody and same-person pages
    // offer Back alone.
    if (page >= AllOkayPage && page <= BadDatePage)
        return {true, false, true};
    return {true, false, false};
}

} // namespace kestrin
