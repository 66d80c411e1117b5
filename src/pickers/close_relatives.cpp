/*
 * Lists a person's parents, siblings, partners and children as rows of a role and a person id, and
 * works out the text and indentation of each row. BuildCloseRelativesList fixes the order of the
 * rows. MeasureCloseRelativeOffsets derives the columns from label widths, and
 * CloseRelativeRowLayout then uses those columns, so both must be given the same text measurer.
 * Rows hold ids, and the layout looks each person up again when it runs.
 */
#include "pickers/close_relatives.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <set>

namespace kestrin {

CloseRelativesList BuildCloseRelativesList(const RecordStore& store, RecordId personId)
{
    CloseRelativesList result;
    if (store.People.Find(personId) == nullptr)
        return result;
    // The person is counted as listed from the start, so that cyclic data
    // cannot list him or her a second time.
    std::set<RecordId> listed{personId};
    // Returns true only when a row was added. The first role found wins: someone met as a parent
    // is not repeated later as a sibling, partner or child.
    auto add = [&](CloseRole role, const GenPerson* person) {
        if (person == nullptr || !listed.insert(person->ID).second)
            return false;
        result.Rows.push_back({role, person->ID});
        return true;
    };

    // 1. Parents: the second partner first when the first is female or the
    // second is male.
    FamilyList parentFamilies;
    ListParentFamilies(store, parentFamilies, personId);
    for (const GenFamily* family : parentFamilies) {
        const GenPerson* first = store.People.Find(family->PrimeID);
        const GenPerson* second = store.People.Find(family->PartnerID);
        if (SwapsForManFirst(first, second))
            std::swap(first, second);
        // Cleared only by a parent who really got a row; a parent family whose partners are both
        // unknown leaves the flag as it was.
        if (add(CloseRole::Parent, first))
            result.NoParentsShown = false;
        if (add(CloseRole::Parent, second))
            result.NoParentsShown = false;
    }

    // 2. Siblings, half siblings included.
    PersonList siblings;
    ListSiblings(store, siblings, personId, true);
    for (const GenPerson* sibling : siblings)
        add(CloseRole::Sibling, sibling);

    // 3. Each union's partner (or an empty partner row), then its children.
    FamilyList unions;
    ListFamiliesOfPartnerSorted(store, unions, personId, true);
    for (const GenFamily* family : unions) {
        const RecordId otherId = family->PrimeID == personId ? family->PartnerID : family->PrimeID;
        // Adding fails for an unknown partner and also for one already listed, for example from an
        // earlier union. Either way a row with id 0 is written, so that the children below still
        // follow a partner row of their own union.
        if (!add(CloseRole::Partner, store.People.Find(otherId)))
            result.Rows.push_back({CloseRole::Partner, 0});
        for (const GenChild* link : ListFamilyChildLinksInOrder(store, family->ID))
            add(CloseRole::Child, store.People.Find(link->PersonID));
    }

    // 4. The person in front.
    result.Rows.insert(result.Rows.begin(), {CloseRole::Person, personId});
    return result;
}

CloseRelativeOffsets MeasureCloseRelativeOffsets(const TextMeasurer& measurer)
{
    CloseRelativeOffsets o;
    auto width = [&](std::string_view table, std::string_view key) {
        // The label must be built just as in CloseRelativeRowLayout, with the same ": ", or the
        // names would not start where their labels end.
        const std::string label = (table == "kin" ? GetKinStr(key) : GetGeneralStr(key)) + ": ";
        return measurer.TextWidth(label);
    };
    // Each column builds on earlier ones, so the order of these lines matters. A name column is
    // its label's column plus the label's width: partner labels start at Half, so their names
    // start at X2, which is also where child labels begin.
    o.X1 = width("kin", "REL_P") + o.Margin;
    o.Half = o.X1 / 2;
    o.X2 = width("general", "STR_PARTNER") + o.Half;
    o.SiblingName = width("kin", "REL_SIB_ABBREV") + o.X1;
    o.ChildName = width("kin", "REL_C") + o.X2;
    return o;
}

CloseRelativeRowText CloseRelativeRowLayout(const RecordStore& store,
                                            const DisplaySettings& display,
                                            const CloseRelativeRow& row,
                                            const CloseRelativeOffsets& offsets,
                                            bool noParentsShown, const TextMeasurer& measurer)
{
    CloseRelativeRowText text;
    switch (row.Role) {
    case CloseRole::Person:
        text.Label = "\xC2\xBB ";
        text.LabelX = offsets.Margin;
        // This marker has no column of its own in the offsets, so its width is measured here.
        text.NameX = offsets.Margin + measurer.TextWidth(text.Label);
        break;
    case CloseRole::Parent:
        text.Label = GetKinStr("REL_P") + ": ";
        text.LabelX = offsets.Margin;
        text.NameX = offsets.X1;
        break;
    case CloseRole::Sibling:
        text.Label = GetKinStr("REL_SIB_ABBREV") + ": ";
        text.LabelX = offsets.X1;
        text.NameX = offsets.SiblingName;
        break;
    case CloseRole::Partner:
        text.Label = GetGeneralStr("STR_PARTNER") + ": ";
        text.LabelX = offsets.Half;
        text.NameX = offsets.X2;
        break;
    case CloseRole::Child:
        text.Label = GetKinStr("REL_C") + ": ";
        text.LabelX = offsets.X2;
        text.NameX = offsets.ChildName;
        break;
    }
    // Without parent rows the other relatives move left by half a step: with X1 at 40 and Half at
    // 20, a sibling label goes from 40 to 20. The person's own row stays at the margin.
    if (noParentsShown && row.Role != CloseRole::Person) {
        text.LabelX -= offsets.Half;
        text.NameX -= offsets.Half;
    }
    const GenPerson* person = store.People.Find(row.PersonId);
    // Covers the empty partner rows with id 0 as well as a person no longer stored. Label and
    // positions are already set, so the row still lines up.
    if (person == nullptr) {
        text.Name = GetGeneralStr("STR_UNDEFINED");
        return text;
    }
    text.BirthSex = person->BirthSex;
    text.Name = GetPersonName(&store.Names, person->ID, display);
    GenDate birth, death;
    // Both dates are filled by the one call, but only the birth date goes into the row.
    GetBirthDeathDates(store.PersonalFacts, birth, death, person->ID);
    if (birth.IsSet()) {
        const std::string date = birth.GetText();
        if (!date.empty())
            text.Name += "  - " + GetGeneralStr("STR_BORNABBREV") + ":" + date;
    }
    return text;
}

std::string CloseRelativesCaption(const RecordStore& store, const DisplaySettings& display,
                                  RecordId personId)
{
    if (store.People.Find(personId) == nullptr)
        return GetMsgStr("CAP_IMMEDREL");
    const GenName* name = GetPreferredName(store.Names, personId);
    const std::string text = name ? name->GetText(display.NameOptions(18)) : std::string("???");
    return FormatStr(TextTable::Msg, "CAP_IMMEDREL_OF", text);
}

} // namespace kestrin
