/*
 * Audits one person's name, facts, lifetime and families and returns the issue rows as RTF text.
 * AuditPersonIssues builds a PersonAudit, whose Run first fetches the preferred name and gathers
 * the vital facts, because the checks after that read both. The count, order and lateness checks
 * work on those gathered facts through tables, while the age at death uses the lifetime dates of
 * the AuditRun. Row adds the findings to one string in the order of the calls. FactTypeLabel also
 * serves the audit of couples.
 */
#include "reports/analysis/audit_person_checks.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/fact_types.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <array>
#include <unordered_set>

namespace kestrin {

namespace {

// Name words end at these; the full stop, apostrophe, hyphen and question
// mark stay in a word, so "a.k.a." and "?" are words.
constexpr std::string_view NameWordDelimiters = " \t\"@=~!#$%^&*()_+[]{}\\|;:,/<>";

// LDS ordinances that "Ignore posthumous LDS" lets stand after a death:
// baptism, confirmation and endowment.
bool IsLdsOrdinance(int32_t type)
{
    return type == 2 || type == 15 || type == 21;
}

// The six vital kinds, in the order the checks name them.
enum Vital { Birth, Baptism, Christening, Death, Burial, Cremation, VitalCount };
// Indexed by Vital, like VitalLabels and the texts in CountChecks. A change to the enum's order
// must be made in all of them, or facts are counted and named as the wrong kind.
constexpr std::array<int32_t, VitalCount> VitalTypes = {5, 1, 11, 17, 7, 16};
constexpr std::array<std::string_view, VitalCount> VitalLabels = {
    "STR_BORN", "STR_BAPTISED", "STR_CHRISTENED", "STR_DIED", "STR_BURIED", "STR_CREMATED"};

struct VitalKind
{
    // Includes undated facts, so it can be above 0 while Date is unset.
    int Count = 0;
    GenDate Date; // the latest dated fact of the kind
};

// "X before Y" checks in the order their rows are written, each with its
// issue and the two kinds it compares.
struct OrderCheck
{
    std::string_view Issue;
    // In OrderChecks this is the kind that gives a row when it is dated first; in LateChecks it is
    // the kind expected first.
    Vital Earlier;
    Vital Later;
};

class PersonAudit
{
  public:
    PersonAudit(AuditRun& run, const GenPerson& person) : run_(run), person_(person) {}

    std::string Run()
    {
        // name_ and the vitals must be in place before the checks start; the checks themselves
        // only add rows.
        name_ = run_.PreferredName(person_.ID);
        GatherVitals();
        NameChecks();
        CountChecks();
        OrderChecks();
        LateChecks();
        AgeAtDeath();
        if (person_.BirthSex == BirthSexCode::Unknown)
            Row("AUD_UNKNOWN_SEX", {});
        if (person_.BirthSex == BirthSexCode::Intersex)
            Row("AUD_BORN_INTERSEX", {});
        FactChecks();
        FamilyChecks();
        return std::move(out_);
    }

  private:
    // Formats the person's name at the first row and reuses it afterwards. info may view a
    // caller's temporary string, so it is good for this call only.
    void Row(std::string_view issueKey, std::string_view info)
    {
        if (!nameMade_) {
            nameCell_ = FormatPreferredName(name_, 1, 7);
            nameMade_ = true;
        }
        run_.WriteRow(out_, GetGeneralStr("STR_PERSONABBREV"), person_.ID, nameCell_,
                      GetMsgStr(issueKey), info);
    }

    // Reads the gathered dates, so both kinds should have one; the callers compare the two dates
    // first.
    std::string VitalInfo(Vital first, Vital second) const
    {
        return AuditInfo(GetGeneralStr(VitalLabels[first]), AuditDateText(vitals_[first].Date),
                         GetGeneralStr(VitalLabels[second]), AuditDateText(vitals_[second].Date));
    }

    void GatherVitals()
    {
        for (const auto& [owner, fact] : run_.Store().PersonalFacts.Range(person_.ID)) {
            for (size_t kind = 0; kind < VitalCount; ++kind) {
                if (fact.Type != VitalTypes[kind])
                    continue;
                VitalKind& vital = vitals_[kind];
                ++vital.Count;
                // The test for an unset date lets the first dated fact in, and later ones replace
                // it only if they are greater. Births undated, 1852 and 1850 leave Count at 3 and
                // Date at 1852.
                if (fact.Date.IsSet() && (!vital.Date.IsSet() || fact.Date > vital.Date))
                    vital.Date = fact.Date;
            }
        }
    }

    void NameChecks()
    {
        if (name_ == nullptr)
            return;
        const std::string& surname = name_->Surname;
        // A surname that is just the "unnamed" text counts as missing, the same as an empty one.
        if (surname.empty() || CompareText(surname, GetGeneralStr("STR_UNNAMED")) == 0)
            Row("AUD_NOSURNAME_STR", {});
        // An empty surname was reported above and is kept out here. One such as "123" has text but
        // no letter and gets this row.
        if (!surname.empty() && SkipToFirstLetter(surname).empty())
            Row("AUD_NONLETTER_STR", {});
        NameWordChecks();
        // Type 0 is the one that needs no mention; other types are shown with their label.
        if (name_->Type != 0)
            Row("AUD_NAMETYPE_STR",
                AuditInfo(ChangeTextCase(GetGeneralStr("STR_NAMETYPE"), CaseFirstLetter),
                          TextToRtf(NameTypes().Label(name_->Type))));
        if (run_.Switch(AuditNonGregorian) && HasOtherCalendar(name_->Date))
            Row("AUD_NONGREGORIAN_STR", AuditInfo(AuditCalendarText(name_->Date, "STR_NAMEDATE"),
                                                  AuditDateText(name_->Date)));
    }

    // The first word that is an alternative or descriptive word decides.
    void NameWordChecks()
    {
        // The words of the name itself: an id after it is no word.
        const std::string text = name_->GetText(name_options::Familiar | name_options::TitleSuffix);
        if (text.empty())
            return;
        Tokenizer words(text, NameWordDelimiters);
        // An empty token marks the end of the text. The loop returns at the first hit, so a name
        // gets at most one of these two rows.
        for (std::string word = words.NextToken(); !word.empty(); word = words.NextToken()) {
            // The word is looked up in lower case, so the word lists must hold lower-case entries
            // to match.
            const std::string lower = ToLowerText(word);
            // A question mark is not a delimiter and so stays in its word: "Smith?" is unsure just
            // as a lone "?" is. This test comes first and wins if a word is in both lists.
            if (run_.AlternativeWords().contains(lower) || word.find('?') != std::string::npos) {
                Row("AUD_NAMEUNSURE_STR", {});
                return;
            }
            if (run_.DescriptiveWords().contains(lower)) {
                Row("AUD_NAMEDESCR_STR", {});
                return;
            }
        }
    }

    void CountChecks()
    {
        static constexpr std::array<std::string_view, VitalCount> More = {
            "AUD_MOREBIRTH_STR", "AUD_MOREBAP_STR",  "AUD_MORECHRN_STR",
            "AUD_MOREDEATH_STR", "AUD_MOREBURY_STR", "AUD_MORECREM_STR"};
        for (size_t kind = 0; kind < VitalCount; ++kind) {
            // Counts facts whether dated or not, so two undated births are reported as well.
            if (vitals_[kind].Count > 1)
                Row(More[kind], {});
        }
        if (vitals_[Baptism].Count > 0 && vitals_[Christening].Count > 0)
            Row("AUD_BAPandCHRN_STR", {});
    }

    void OrderChecks()
    {
        // Split into two tables because the row for having both burial and cremation is written
        // between them.
        static constexpr OrderCheck First[] = {
            {"AUD_BAPb4BIRTH_STR", Baptism, Birth},     {"AUD_CHRNb4BIRTH_STR", Christening, Birth},
            {"AUD_DIEDb4BIRTH_STR", Death, Birth},      {"AUD_DIEDb4BAP_STR", Death, Baptism},
            {"AUD_DIEDb4CHRN_STR", Death, Christening},
        };
        static constexpr OrderCheck Second[] = {
            {"AUD_BURYb4BIRTH_STR", Burial, Birth},
            {"AUD_BURYb4BAP_STR", Burial, Baptism},
            {"AUD_BURYb4CHRN_STR", Burial, Christening},
            {"AUD_BURYb4DEATH_STR", Burial, Death},
            {"AUD_CREMb4BIRTH_STR", Cremation, Birth},
            {"AUD_CREMb4BAP_STR", Cremation, Baptism},
            {"AUD_CREMb4CHRN_STR", Cremation, Christening},
            {"AUD_CREMb4DEATH_STR", Cremation, Death},
        };
        const auto check = [this](const OrderCheck& c) {
            // A baptism of 1849 and a birth of 1850 match the first entry, whose Earlier is
            // Baptism, and give its row. With several facts of a kind, the latest date stands for
            // it.
            if (DateBefore(vitals_[c.Earlier].Date, vitals_[c.Later].Date))
                Row(c.Issue, VitalInfo(c.Earlier, c.Later));
        };
        for (const OrderCheck& c : First)
            check(c);
        if (vitals_[Burial].Count > 0 && vitals_[Cremation].Count > 0)
            Row("AUD_BURYandCREM_STR", {});
        for (const OrderCheck& c : Second)
            check(c);
    }

    // A later event more than the threshold's years after the earlier one.
    void LateChecks()
    {
        static constexpr OrderCheck Late[] = {
            {"AUD_LATEBAP_STR", Birth, Baptism},
            {"AUD_LATECHRN_STR", Birth, Christening},
            {"AUD_LATEBURY_STR", Death, Burial},
            {"AUD_LATECREM_STR", Death, Cremation},
        };
        for (const OrderCheck& c : Late) {
            const GenDate& first = vitals_[c.Earlier].Date;
            const GenDate& second = vitals_[c.Later].Date;
            if (!first.IsSet() || !second.IsSet())
                continue;
            const DateAge age = CalcAgeInYears(first, second, true);
            // With a threshold of 2, a baptism 2 years after the birth passes and one after 3
            // years is reported.
            if (age.Grade != DateAge::NoAge && run_.Threshold(AuditLateEvent) < age.Years)
                Row(c.Issue, VitalInfo(c.Earlier, c.Later));
        }
    }

    // Measured on the lifetime dates, which may be substitutes.
    void AgeAtDeath()
    {
        const GenDate& birth = run_.Birth(person_.ID);
        const GenDate& death = run_.Death(person_.ID);
        if (!birth.IsSet() || !death.IsSet())
            return;
        const DateAge age = CalcAgeInYears(birth, death, true);
        // An age equal to the threshold is not reported, nor is one that could not be measured.
        if (age.Grade == DateAge::NoAge || run_.Threshold(AuditOldAge) >= age.Years)
            return;
        std::string info = AuditInfo(GetGeneralStr("STR_BORN"), AuditDateText(birth),
                                     GetGeneralStr("STR_DIED"), AuditDateText(death));
        // The braces make a balanced RTF group of their own, which puts the age on a new line
        // below the two dates.
        info += "{\\line " + TextToRtf(GetGeneralStr("STR_AGE")) + ": " +
                TextToRtf(FormatAgeText(birth, death)) + "}";
        Row("AUD_AGE_STR", info);
    }

    // Other calendars and events outside the lifetime, fact by fact.
    void FactChecks()
    {
        // These are the dates of recorded birth and death facts, not the lifetime dates used in
        // AgeAtDeath, so a substitute date does not make an event look out of place.
        const GenDate& birth = vitals_[Birth].Date;
        const GenDate& death = vitals_[Death].Date;
        const bool nonGregorian = run_.Switch(AuditNonGregorian);
        const bool ignoreLds = run_.Switch(AuditIgnorePosthumousLds);
        for (const auto& [owner, fact] : run_.Store().PersonalFacts.Range(person_.ID)) {
            const bool undated = UndatedPersonFactTypes.contains(fact.Type);
            if (nonGregorian && !undated && HasOtherCalendar(fact.Date))
                Row("AUD_NONGREGORIAN_STR",
                    AuditInfo(GetGeneralStr("STR_FACT"), TextToRtf(FactTypeLabel(fact, false)),
                              AuditCalendarText(fact.Date, "STR_DATE"), AuditDateText(fact.Date)));
            // Birth and death types leave only here, after the calendar test: their calendars are
            // checked, but they are not measured against the lifetime they define.
            if (undated || BirthDeathFactTypes.contains(fact.Type))
                continue;
            if (DateBefore(fact.Date, birth))
                Row("AUD_EVENTb4BIRTH",
                    AuditInfo(FactTypeLabel(fact, false), AuditDateText(fact.Date),
                              GetGeneralStr("STR_BORN"), AuditDateText(birth)));
            // The switch silences the exempt ordinances on this side alone; one dated before the
            // birth is still reported above.
            if (DateBefore(death, fact.Date) && !(ignoreLds && IsLdsOrdinance(fact.Type)))
                Row("AUD_DEATHb4EVENT",
                    AuditInfo(GetGeneralStr("STR_DIED"), AuditDateText(death),
                              FactTypeLabel(fact, false), AuditDateText(fact.Date)));
        }
    }

    void FamilyChecks()
    {
        const RecordStore& store = run_.Store();
        const size_t unions = store.FamiliesOfPartner(person_.ID).size();
        if (static_cast<int64_t>(unions) > run_.Threshold(AuditUnionCount))
            Row("AUD_UNION_COUNT", AuditInfo(GetMsgStr("AUD_NUMBER"), std::to_string(unions)));

        // Distinct children whose link names the person as a birth parent.
        std::unordered_set<RecordId> children;
        // A child may be linked to the person more than once, through several families or both
        // slots; the set counts it once.
        for (const GenChild* link : store.LinksOfParent(person_.ID)) {
            const auto birthParent = [this](const ParentRelation& slot) {
                return slot.ParentID == person_.ID && slot.Type == 0;
            };
            if (birthParent(link->Parent1Relation) || birthParent(link->Parent2Relation))
                children.insert(link->PersonID);
        }
        const auto count = static_cast<int64_t>(children.size());
        bool many = false;
        // For a man or woman the number must exceed the threshold, so with 15 the sixteenth child
        // gives the row. For an unknown or intersex person one birth child is enough, and other
        // codes give none.
        switch (person_.BirthSex) {
        case BirthSexCode::Male:
            many = count > run_.Threshold(AuditFatherChildren);
            break;
        case BirthSexCode::Female:
            many = count > run_.Threshold(AuditMotherChildren);
            break;
        case BirthSexCode::Unknown:
        case BirthSexCode::Intersex:
            many = count > 0;
            break;
        default:
            break;
        }
        if (many)
            Row("AUD_OFFSPRING_COUNT", AuditInfo(GetMsgStr("AUD_NUMBER"), std::to_string(count)));
    }

    AuditRun& run_;
    const GenPerson& person_;
    // Stays null if the person has no preferred name; NameChecks then has nothing to do.
    const GenName* name_ = nullptr;
    std::array<VitalKind, VitalCount> vitals_{};
    std::string nameCell_;
    bool nameMade_ = false;
    std::string out_;
};

} // namespace

// A user-defined fact is called by its own type text. If that is empty, the label comes from the
// code table as for other facts. family must match the fact's kind, since it selects both the
// user-defined code and the table.
std::string FactTypeLabel(const GenFact& fact, bool family)
{
    if (fact.Type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined)) {
        std::string userType = fact.GetUserType();
        if (!userType.empty())
            return userType;
    }
    return (family ? FamilyFacts() : PersonalFacts()).Label(fact.Type);
}

// A fresh object for each call keeps counts, dates and the cached name from reaching the next
// person.
std::string AuditPersonIssues(AuditRun& run, const GenPerson& person)
{
    return PersonAudit(run, person).Run();
}

} // namespace kestrin
