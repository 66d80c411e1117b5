/*
 * Audits one family and returns its issue rows as RTF text. AuditCoupleIssues builds a
 * CoupleAudit, whose Run looks up the partners and then calls the checks in the order their rows
 * are to appear. The checks read dates, names, thresholds and switches from the shared AuditRun,
 * and Row adds to one output string. Names are formatted on first use and kept in the object,
 * which serves a single family and a single Run.
 */
#include "reports/analysis/audit_couple_checks.h"

#include "model/access.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/fact_types.h"
#include "model/family_lists.h"
#include "reports/analysis/audit_person_checks.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Children born closer than this many days (about ten months).
constexpr int32_t CloseBirthDays = 304;

class CoupleAudit
{
  public:
    CoupleAudit(AuditRun& run, const GenFamily& family)
        : run_(run), store_(run.Store()), family_(family), primeId_(family.PrimeID),
          partnerId_(family.PartnerID)
    {
    }

    std::string Run()
    {
        prime_ = primeId_ != 0 ? store_.People.Find(primeId_) : nullptr;
        partner_ = partnerId_ != 0 ? store_.People.Find(partnerId_) : nullptr;

        // The ids decide here, not the pointers: a slot whose id finds no person still counts as
        // filled.
        const bool none = primeId_ == 0 && partnerId_ == 0;
        const bool same = primeId_ != 0 && primeId_ == partnerId_;
        if (none)
            Row("AUD_NOPARTNERS", {});
        if ((primeId_ == 0) != (partnerId_ == 0))
            Row("AUD_ONEPARTNER", {});
        if (same)
            Row("AUD_SAMEPARTNER", {});
        bool inconsistent = false;
        // One person in both slots would match their own sex and surname, so the comparisons are
        // left out then. With one empty slot they still run, passing id 0 to the AuditRun calls.
        // Ages are measured only if the partners' dates can fit together.
        if (!none && !same) {
            inconsistent = PartnerChecks();
            if (!inconsistent)
                AgeChecks();
        }
        if (DateBefore(run_.UnionEnd(family_.ID), run_.UnionStart(family_.ID)))
            Row("AUD_DIVCb4MARR_STR",
                AuditInfo(GetMsgStr("AUD_BREAKUP"), AuditDateText(run_.UnionEnd(family_.ID)),
                          GetGeneralStr("STR_UNION"), AuditDateText(run_.UnionStart(family_.ID))));
        FactChecks();
        ChildChecks();
        OtherFamilies();
        // out_ is a member, so without std::move it would be copied. The object has no rows left
        // to give after this.
        return std::move(out_);
    }

  private:
    // The first row formats the couple's name and later rows reuse it. info may view a temporary
    // string built in the caller's argument, which lives until this call ends, so the view must
    // not be kept.
    void Row(std::string_view issueKey, std::string_view info)
    {
        if (!nameMade_) {
            nameCell_ = FormatCoupleName(run_.Names(), prime_, partner_, 1, 15);
            nameMade_ = true;
        }
        run_.WriteRow(out_, GetGeneralStr("STR_FAMILYABBREV"), family_.ID, nameCell_,
                      GetMsgStr(issueKey), info);
    }

    // A partner's name without id, made when a row needs it.
    const std::string& PartnerName(bool prime)
    {
        // The references pick the name and flag of the asked partner, so both are filled in place.
        // The flag, not the text, marks a name as made, so an empty result would not be formatted
        // again.
        std::string& name = prime ? primeName_ : partnerName_;
        bool& made = prime ? primeNameMade_ : partnerNameMade_;
        if (!made) {
            name = FormatPreferredName(run_.PreferredName(prime ? primeId_ : partnerId_), 1, 6);
            made = true;
        }
        return name;
    }

    // Returns whether the partners' dates were found inconsistent.
    bool PartnerChecks()
    {
        bool inconsistent = false;
        if (!PartnerDatesOverlap(run_.Birth(primeId_), run_.Death(primeId_), run_.Birth(partnerId_),
                                 run_.Death(partnerId_))) {
            inconsistent = true;
            // AuditInfoRtf gets its headings as finished RTF, which lets the formatted names stand
            // there; the AuditInfo calls pass plain headings.
            Row("AUD_SPOUSE_INCONSIST",
                AuditInfoRtf(PartnerName(true),
                             AuditLifeDates(run_.Birth(primeId_), run_.Death(primeId_)),
                             PartnerName(false),
                             AuditLifeDates(run_.Birth(partnerId_), run_.Death(partnerId_))));
        }
        if (prime_ != nullptr && partner_ != nullptr && prime_->BirthSex == partner_->BirthSex)
            Row("AUD_SAMESEX", {});
        const GenName* primeName = run_.PreferredName(primeId_);
        const GenName* partnerName = run_.PreferredName(partnerId_);
        if (primeName != nullptr && partnerName != nullptr &&
            primeName->Surname == partnerName->Surname)
            Row("AUD_COUPLE_SURNAME",
                AuditInfo(GetGeneralStr("STR_SURNAME"), TextToRtf(primeName->Surname)));
        return inconsistent;
    }

    void AgeChecks()
    {
        const GenDate& unionStart = run_.UnionStart(family_.ID);
        const auto partnerAge = [&](RecordId id, bool prime) {
            const GenDate& birth = run_.Birth(id);
            if (!birth.IsSet())
                return;
            const DateAge age = CalcAgeInYears(birth, unionStart, true);
            if (age.Grade == DateAge::NoAge)
                return;
            // Both comparisons are strict: with limits of 16 and 60, ages 16 and 60 pass while 15
            // and 61 are reported.
            if (age.Years < run_.Threshold(AuditYoungUnion) ||
                run_.Threshold(AuditOldUnion) < age.Years)
                Row("AUD_PARTNERAGE",
                    AuditInfoRtf(TextToRtf(GetGeneralStr("STR_PARTNER")), PartnerName(prime),
                                 TextToRtf(GetMsgStr("AUD_PARTNERAGE")),
                                 std::to_string(age.Years)));
        };
        partnerAge(primeId_, true);
        partnerAge(partnerId_, false);

        const GenDate& primeBirth = run_.Birth(primeId_);
        const GenDate& partnerBirth = run_.Birth(partnerId_);
        if (!primeBirth.IsSet() || !partnerBirth.IsSet())
            return;
        // The births are put in order first, so the gap runs forwards whichever partner is older.
        // Births 25 years apart are reported at a threshold of 20 but not at one of 25.
        const bool primeFirst = primeBirth < partnerBirth;
        const GenDate& earlier = primeFirst ? primeBirth : partnerBirth;
        const GenDate& later = primeFirst ? partnerBirth : primeBirth;
        const DateAge gap = CalcAgeInYears(earlier, later, true);
        if (gap.Grade != DateAge::NoAge && run_.Threshold(AuditAgeDifference) < gap.Years)
            Row("AUD_AGEDIFFN",
                AuditInfo(GetMsgStr("AUD_AGEDIFF"), TextToRtf(FormatAgeText(earlier, later))));
    }

    // Measures family facts against the time both partners were alive. Births in 1850 and 1860
    // with deaths in 1900 and 1920 leave 1860 to 1900, so a fact of 1855 or 1910 gets a row. This
    // also runs when a slot is empty, and the dates of one partner are then enough.
    void FactChecks()
    {
        const GenDate& pb = run_.Birth(primeId_);
        const GenDate& qb = run_.Birth(partnerId_);
        const GenDate& pd = run_.Death(primeId_);
        const GenDate& qd = run_.Death(partnerId_);
        // The later of the two births and the earlier of the two deaths.
        const GenDate& laterBirth = pb.IsSet() != qb.IsSet() ? (pb.IsSet() ? pb : qb)
                                    : qb > pb                ? qb
                                                             : pb;
        // If one death alone is set, that one is taken, so an unset date is never chosen over a
        // set one; the births above follow the same rule. With both unset the result is unset too.
        const GenDate& earlierDeath = pd.IsSet() != qd.IsSet() ? (pd.IsSet() ? pd : qd)
                                      : qd < pd                ? qd
                                                               : pd;
        const bool nonGregorian = run_.Switch(AuditNonGregorian);
        for (const auto& [owner, fact] : store_.FamilyFacts.Range(family_.ID)) {
            if (UndatedFamilyFactTypes.contains(fact.Type))
                continue;
            const std::string label = FactTypeLabel(fact, true);
            // The tests from here on are independent, so one fact can give several rows. The label
            // passes through TextToRtf where it is a value and stays plain where it is a heading.
            if (nonGregorian && HasOtherCalendar(fact.Date))
                Row("AUD_NONGREGORIAN_STR",
                    AuditInfo(GetGeneralStr("STR_FACT"), TextToRtf(label),
                              AuditCalendarText(fact.Date, "STR_DATE"), AuditDateText(fact.Date)));
            if (DateBefore(fact.Date, laterBirth))
                Row("AUD_EVENTb4PARTBIRTH",
                    AuditInfo(label, AuditDateText(fact.Date), GetGeneralStr("STR_BIRTH"),
                              AuditDateText(laterBirth)));
            if (DateBefore(earlierDeath, fact.Date))
                Row("AUD_PARTDEATHb4EVENT",
                    AuditInfo(GetGeneralStr("STR_DEATH"), AuditDateText(earlierDeath), label,
                              AuditDateText(fact.Date)));
        }
    }

    struct Child
    {
        RecordId Id = 0;
        // Points at the date that AuditRun::Birth returned, not at a copy, so that date must stay
        // in place until the child checks end.
        const GenDate* Birth = nullptr;
    };

    // "name b:date" of a child.
    std::string ChildText(const Child& child) const
    {
        // A link may name a person who is not in the store; the name is then empty and the text
        // starts with the space before the born abbreviation.
        const GenName* name =
            store_.People.Contains(child.Id) ? run_.PreferredName(child.Id) : nullptr;
        std::string text = name != nullptr ? FormatNameText(*name, 1, 14) : std::string();
        text +=
            " " + TextToRtf(GetGeneralStr("STR_BORNABBREV")) + ":" + AuditDateText(*child.Birth);
        return text;
    }

    // Listed in the family's child order, without renumbering the links.
    void ChildChecks()
    {
        std::vector<Child> children;
        for (const GenChild* link : ListFamilyChildLinksInOrder(store_, family_.ID))
            children.push_back({link->PersonID, &run_.Birth(link->PersonID)});
        if (children.empty())
            return;
        if (children.size() > 1) {
            // The last child in list order is the end point, and the first listed child born
            // before it is the start. Births in 1850, 1855 and 1880 are measured from 1850 to
            // 1880. If no child is dated before the last one, first stays equal to last and no
            // span is reported.
            const GenDate& last = *children.back().Birth;
            if (last.IsSet()) {
                const GenDate* first = &last;
                for (const Child& child : children) {
                    if (DateBefore(*child.Birth, last)) {
                        first = child.Birth;
                        break;
                    }
                }
                const DateAge span = CalcAgeInYears(*first, last, true);
                if (span.Grade != DateAge::NoAge && span.Years != 0 &&
                    run_.Threshold(AuditChildSpan) < span.Years)
                    Row("AUD_CHILDAGESPAN", AuditInfo(GetMsgStr("AUD_AGESPAN"),
                                                      TextToRtf(FormatAgeText(*first, last))));
            }
            // Compares neighbours in list order. A child without a birth date drops the pairs it
            // belongs to, and the children on either side of it are not compared with each other.
            for (size_t j = 0; j + 1 < children.size(); ++j) {
                const GenDate& one = *children[j].Birth;
                const GenDate& next = *children[j + 1].Birth;
                if (!one.IsSet() || !next.IsSet())
                    continue;
                const int32_t days = DaysBetweenDates(one, next, true);
                // A result of -1 lies below the limit as well and has to be shut out separately.
                // 303 days give a row, 304 do not. The 1 and 2 in the labels number the pair, not
                // the children's places in the family.
                if (days != -1 && days < CloseBirthDays)
                    Row("AUD_CHILDAGEDIFF",
                        AuditInfoRtf(TextToRtf(FormatStr(TextTable::Msg, "AUD_KIDNUM", 1)),
                                     ChildText(children[j]),
                                     TextToRtf(FormatStr(TextTable::Msg, "AUD_KIDNUM", 2)),
                                     ChildText(children[j + 1])));
            }
        }
        const GenDate& unionStart = run_.UnionStart(family_.ID);
        // Takes the first child in list order that has a birth date; an undated child ahead of it
        // is passed over.
        const auto firstBorn = std::find_if(children.begin(), children.end(),
                                            [](const Child& c) { return c.Birth->IsSet(); });
        if (firstBorn == children.end() || !unionStart.IsSet())
            return;
        const DateAge wait = CalcAgeInYears(unionStart, *firstBorn->Birth, true);
        // With a threshold of 10, a wait of 10 years passes and one of 11 is reported.
        if (wait.Grade != DateAge::NoAge && wait.Years != 0 &&
            run_.Threshold(AuditLateFirstChild) < wait.Years)
            Row("AUD_LATECHILD",
                AuditInfoRtf(TextToRtf(GetKinStr("REL_C")), ChildText(*firstBorn),
                             TextToRtf(GetMsgStr("AUD_YRSLATE")),
                             TextToRtf(FormatAgeText(unionStart, *firstBorn->Birth))));
    }

    // Other families of the same two partners, in either slot.
    void OtherFamilies()
    {
        if (primeId_ == 0 || partnerId_ == 0)
            return;
        std::vector<RecordId> others;
        // Searching the families of one partner is enough, since a family of both has this person
        // in one of its slots. The two may stand the other way round there, so both arrangements
        // are compared.
        for (const GenFamily* other : store_.FamiliesOfPartner(primeId_)) {
            if (other->ID == family_.ID)
                continue;
            if ((other->PrimeID == primeId_ && other->PartnerID == partnerId_) ||
                (other->PrimeID == partnerId_ && other->PartnerID == primeId_))
                others.push_back(other->ID);
        }
        if (others.empty())
            return;
        // unique drops only neighbouring repeats, so the ids are sorted first: 12, 7, 12 becomes
        // "7, 12".
        std::sort(others.begin(), others.end());
        others.erase(std::unique(others.begin(), others.end()), others.end());
        std::string ids;
        for (const RecordId id : others) {
            if (!ids.empty())
                ids += ", ";
            ids += std::to_string(id);
        }
        Row("AUD_DUPFAMILIES", AuditInfo(GetMsgStr("AUD_OTHERFAM"), ids));
    }

    // The run, its store and the family are held by reference and must outlive this object.
    AuditRun& run_;
    const RecordStore& store_;
    const GenFamily& family_;
    RecordId primeId_;
    RecordId partnerId_;
    // Null while the slot is empty or its id finds no person, so it is tested before the record is
    // read.
    const GenPerson* prime_ = nullptr;
    const GenPerson* partner_ = nullptr;
    std::string primeName_;
    std::string partnerName_;
    bool primeNameMade_ = false;
    bool partnerNameMade_ = false;
    std::string nameCell_;
    bool nameMade_ = false;
    std::string out_;
};

} // namespace

// The object is a temporary, so cached names and rows never pass from one family to the next.
std::string AuditCoupleIssues(AuditRun& run, const GenFamily& family)
{
    return CoupleAudit(run, family).Run();
}

} // namespace kestrin
