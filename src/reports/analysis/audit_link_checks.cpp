/*
 * Audits one child link against the parents it names and returns the issue rows as RTF text.
 * AuditChildLinkIssues looks up both parents, then tests dates, relations, surname, union and
 * parents' ages in that order. ParentOf picks the father or mother for the later tests from either
 * slot. Two local lambdas format the child's and the couple's names on first use, and the row
 * lambda adds to the shared output.
 */
#include "reports/analysis/audit_link_checks.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

// The child-side word of a relation ("Birth" ... "Noted", "???").
std::string RelationWord(int32_t code)
{
    // A code that is not in the relation table still gets a visible word, so the row can be
    // written.
    const CodeRow* row = Relations().Find(code);
    return row != nullptr ? row->Child2ParentAbbreviation : std::string("???");
}

// The first of the two parents with the sex and, when asked, the birth
// relation; the second is looked at only when the first does not qualify.
const GenPerson* ParentOf(const GenPerson* first, int32_t firstRelation, const GenPerson* second,
                          int32_t secondRelation, uint8_t sex, bool birthOnly)
{
    // Slots are told apart by sex, not by position. With birthOnly, a woman in the first slot
    // whose relation is not 0 does not hide a birth mother in the second; if both qualify, the
    // first is taken.
    const auto fits = [&](const GenPerson* parent, int32_t relation) {
        return parent != nullptr && parent->BirthSex == sex && (!birthOnly || relation == 0);
    };
    if (fits(first, firstRelation))
        return first;
    if (fits(second, secondRelation))
        return second;
    return nullptr;
}

} // namespace

std::string AuditChildLinkIssues(AuditRun& run, const GenChild& link)
{
    const RecordStore& store = run.Store();
    const RecordId familyId = link.FamilyID;
    const int32_t relation1 = link.Parent1Relation.Type;
    const int32_t relation2 = link.Parent2Relation.Type;
    // An id of 0 means an empty slot and is not looked up, so the pointer stays null; ParentOf
    // accepts that.
    const GenPerson* parent1 = link.Parent1Relation.ParentID != 0
                                   ? store.People.Find(link.Parent1Relation.ParentID)
                                   : nullptr;
    const GenPerson* parent2 = link.Parent2Relation.ParentID != 0
                                   ? store.People.Find(link.Parent2Relation.ParentID)
                                   : nullptr;
    // Names are made only for a link that has something to report.
    std::string childName;
    bool childMade = false;
    // The explicit reference return type avoids copying the cached name at each use.
    const auto child = [&]() -> const std::string& {
        if (!childMade) {
            childName = FormatPreferredName(run.PreferredName(link.PersonID), 1, 14);
            childMade = true;
        }
        return childName;
    };
    const GenDate& birth = run.Birth(link.PersonID);
    const GenDate& death = run.Death(link.PersonID);
    const std::string childLabel = GetKinStr("REL_C");

    std::string out;
    std::string couple;
    bool coupleMade = false;
    const auto row = [&](std::string_view issue, std::string_view info) {
        if (!coupleMade) {
            couple = FormatCoupleName(run.Names(), parent1, parent2, 1, 15);
            coupleMade = true;
        }
        run.WriteRow(out, GetGeneralStr("STR_FAMILYABBREV"), familyId, couple, issue, info);
    };

    const RecordId parent1Id = link.Parent1Relation.ParentID;
    const RecordId parent2Id = link.Parent2Relation.ParentID;
    const bool datesFit =
        ChildDatesFitParents(birth, death, run.Birth(parent1Id), run.Death(parent1Id),
                             run.Birth(parent2Id), run.Death(parent2Id));
    if (!datesFit)
        row(GetMsgStr("AUD_KID_INCONSIST"),
            AuditInfo(childLabel, child(), GetGeneralStr("STR_DATE_PLURAL"),
                      AuditLifeDates(birth, death)));

    // The type of an empty slot says nothing about a parent, so it is ignored.
    const auto doubtful = [](const ParentRelation& slot) {
        return slot.ParentID != 0 && (slot.Type == 5 || slot.Type == 6);
    };
    // Both slots share one row. It shows both relation words even if just one of them is doubtful.
    if (doubtful(link.Parent1Relation) || doubtful(link.Parent2Relation))
        row(GetMsgStr("AUD_KID_BADREL"),
            AuditInfo(childLabel, child(), GetKinStr("REL_RELSHP_PLURAL"),
                      TextToRtf(RelationWord(relation1) + " / " + RelationWord(relation2))));

    if (run.Switch(AuditChildSurnames)) {
        // Relation does not matter here: a man in either slot counts as the father, while the age
        // test further down takes birth parents only.
        const GenPerson* father =
            ParentOf(parent1, relation1, parent2, relation2, BirthSexCode::Male, false);
        const GenName* childName = run.PreferredName(link.PersonID);
        const GenName* fatherName = father != nullptr ? run.PreferredName(father->ID) : nullptr;
        // Both names must exist to be compared. The spelling has to match exactly, so "Smith" and
        // "SMITH" differ.
        if (childName != nullptr && fatherName != nullptr &&
            childName->Surname != fatherName->Surname)
            row(GetMsgStr("AUD_KID_SURNAME"),
                AuditInfo(childLabel, child(), GetKinStr("REL_F"), TextToRtf(fatherName->Surname)));
    }

    // A child whose dates do not fit its parents at all is not measured
    // against them any further.
    if (!datesFit)
        return out;

    const GenDate& unionStart = run.UnionStart(familyId);
    if (DateBefore(birth, unionStart))
        row(GetMsgStr("AUD_KIDb4MARR_STR"),
            AuditInfo(childLabel,
                      child() + " " + TextToRtf(GetGeneralStr("STR_BORNABBREV")) + ":" +
                          AuditDateText(birth),
                      GetGeneralStr("STR_MARRY"), AuditDateText(unionStart)));

    struct ParentAge
    {
        uint8_t Sex;
        std::string_view Key;
        AuditThreshold Youngest;
        AuditThreshold Oldest;
    };
    // The mother's entry stands first, so her row comes before the father's. An entry keeps its
    // sex, text key and both limits together, and the loop needs no case for either parent.
    static constexpr ParentAge Ages[] = {
        {BirthSexCode::Female, "AUD_MOTHERAGE", AuditYoungMother, AuditOldMother},
        {BirthSexCode::Male, "AUD_FATHERAGE", AuditYoungFather, AuditOldFather},
    };
    for (const ParentAge& check : Ages) {
        const GenPerson* parent = ParentOf(parent1, relation1, parent2, relation2, check.Sex, true);
        if (parent == nullptr)
            continue;
        const GenDate& parentBirth = run.Birth(parent->ID);
        if (!parentBirth.IsSet())
            continue;
        // Measured from the parent's birth to the child's. A result graded NoAge has no usable
        // years and must be dropped before they are compared.
        const DateAge age = CalcAgeInYears(parentBirth, birth, true);
        if (age.Grade == DateAge::NoAge)
            continue;
        // The limits themselves are allowed: with 15 and 50, a parent aged 15 or 50 passes, while
        // 14 and 51 are reported.
        if (age.Years < run.Threshold(check.Youngest) || run.Threshold(check.Oldest) < age.Years) {
            const std::string issue = GetMsgStr(check.Key);
            // The issue text serves a second time as the heading of the age.
            row(issue, AuditInfo(childLabel, child(), issue, std::to_string(age.Years)));
        }
    }
    return out;
}

} // namespace kestrin
