/*
 * Finds people who may be entered twice and lists them in groups in a landscape RTF table.
 * DuplicateMatcher holds the lookup maps and decides about one pair; DuplicateCollector chooses
 * the pairs, either all of them or through an index by birth day and surname key that skips pairs
 * the matcher would turn down. Both ways must give the same groups. A pair is always passed with
 * the earlier person first, because some rules are not symmetric. The resulting rows borrow names
 * from the store and dates from the matcher, so both must outlive them.
 */
#include "reports/analysis/duplicates_report.h"

#include "model/access.h"
#include "model/clock.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "names/jaro_winkler.h"
#include "names/metaphone.h"
#include "reports/framework/name_texts.h"
#include "reports/framework/substitute_footnote.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <algorithm>
#include <unordered_map>

namespace kestrin {

namespace {

// Given names split at these; hyphen and apostrophe stay in a word.
constexpr std::string_view GivenNameDelimiters = " =~!@#$%^&*()_+[]{}\\|;:,./<>?\t\"";
// Name suffixes of three letters or more that are never given names.
constexpr std::string_view RomanNumeralWords = "iii,vii,viii,xii,xiii,xiv";
// How often the comparison of many pairs looks at the Abort button.
constexpr int64_t AbortPollMs = 50;

// No person, no preferred name and a blank surname all give an empty text, and the parent rules
// treat the three alike.
std::string PreferredSurname(const RecordStore& store, const GenPerson* person)
{
    if (person == nullptr)
        return {};
    const GenName* name = GetPreferredName(store.Names, person->ID);
    return name != nullptr ? Trim(name->Surname) : std::string();
}

} // namespace

// Builds the lookups once, so that testing a pair needs no search through the facts.
DuplicateMatcher::DuplicateMatcher(const RecordStore& store, const DuplicateMatchOptions& options,
                                   double similarThreshold)
    : store_(store), options_(options), similarThreshold_(similarThreshold)
{
    BuildBirthDeathMaps(store.PersonalFacts, births_, deaths_);
    CollectBirthParents(store, parents_);
    // The words are joined into one comma list and lowered, since GivenWords looks them up in
    // lower case. An entry left with capitals would never be found.
    const std::string words = GetGeneralStr("OMITTED_NAMES") + "," +
                              std::string(RomanNumeralWords) + "," +
                              ToLowerText(GetGeneralStr("STR_UNNAMED"));
    for (const std::string& word : SplitCommaText(words))
        ignoredWords_.insert(ToLowerText(word));
    // A text that is no whole number gives 0, which lets every id above 0 through. The limit
    // applies to the later person of a pair: with 500, persons 20 and 501 can be paired, but 20
    // and 500 cannot.
    if (options.LimitId)
        limitId_ = static_cast<uint32_t>(WholeNumber(Trim(options.LimitIdText)).value_or(0));
}

// The dates are pointers into the matcher's own maps and stay null for a person without one.
// ParentSounds is not filled in here; the collector sets it for an indexed run.
DuplicateCandidate DuplicateMatcher::Candidate(const GenPerson& person) const
{
    DuplicateCandidate candidate;
    candidate.Person = &person;
    candidate.Name = GetPreferredName(store_.Names, person.ID);
    if (const auto birth = births_.find(person.ID); birth != births_.end())
        candidate.Birth = &birth->second;
    if (const auto death = deaths_.find(person.ID); death != deaths_.end())
        candidate.Death = &death->second;
    return candidate;
}

// Null when no parents were collected for the person, so callers must test the result. A record
// that is found may still lack one of the two.
const BirthParents* DuplicateMatcher::Parents(RecordId person) const
{
    const auto found = parents_.find(person);
    return found == parents_.end() ? nullptr : &found->second;
}

// Expects text that is already trimmed, otherwise a blank surname would not count as empty.
// Letters keeps whether Metaphone succeeded, apart from whether the code has any characters.
SurnameSound SoundOfSurname(std::string_view trimmed)
{
    SurnameSound sound;
    sound.Empty = trimmed.empty();
    sound.Letters = Metaphone(trimmed, sound.Code, true);
    return sound;
}

// The order of the arguments matters. A first surname with letters but an empty code matches
// anything, while the same surname as the later one matches only another empty code.
bool SoundsMatch(const SurnameSound& first, const SurnameSound& later)
{
    // As MetaphoneMatch: the first name needs a code; an empty code
    // matches every name, any other needs the later name's code to equal it.
    return first.Letters && (first.Code.empty() || (later.Letters && later.Code == first.Code));
}

// Father first, then mother, which is the order in which ParentsMatch unpacks the pair.
std::array<SurnameSound, 2> DuplicateMatcher::ParentSoundsOf(RecordId person) const
{
    const BirthParents* parents = Parents(person);
    if (parents == nullptr)
        return {};
    return {SoundOfSurname(PreferredSurname(store_, parents->Father)),
            SoundOfSurname(PreferredSurname(store_, parents->Mother))};
}

// Each option that is switched on can only reject a pair; whoever passes them all must still match
// by name.
bool DuplicateMatcher::IsPossibleDuplicate(const DuplicateCandidate& first,
                                           const DuplicateCandidate& later) const
{
    // An unknown or intersex entry fits every sex, so only two different definite values rule a
    // pair out.
    const auto wildSex = [](uint8_t sex) {
        return sex == BirthSexCode::Unknown || sex == BirthSexCode::Intersex;
    };
    const uint8_t sex1 = first.Person->BirthSex;
    const uint8_t sex2 = later.Person->BirthSex;
    if (sex1 != sex2 && !wildSex(sex1) && !wildSex(sex2))
        return false;
    // Two blank user ids are equal after trimming and so pass this rule.
    if (options_.UserId && Trim(first.Person->UserID) != Trim(later.Person->UserID))
        return false;
    // Every rule must hold and none has side effects, so the cheap ones go
    // first: the id limit and the dates before the parents' surnames.
    if (options_.LimitId && limitId_ >= later.Person->ID)
        return false;
    if (options_.MatchBirth &&
        !DatesMatch(first.Birth, later.Birth, options_.BlankBirth, options_.BirthDays))
        return false;
    if (options_.MatchDeath &&
        !DatesMatch(first.Death, later.Death, options_.BlankDeath, options_.DeathDays))
        return false;
    if (!ParentsMatch(first, later))
        return false;
    return NamesMatch(first.Name, later.Name);
}

// With blank set, a missing date on either side passes the pair; without it, a missing date
// rejects the pair. Two set dates are compared by distance in both cases.
bool DuplicateMatcher::DatesMatch(const GenDate* first, const GenDate* later, bool blank,
                                  int days) const
{
    const bool bothSet = first != nullptr && first->IsSet() && later != nullptr && later->IsSet();
    if (blank && !bothSet)
        return true;
    if (first == nullptr || later == nullptr)
        return false;
    // The tolerance is inclusive, and a negative result is rejected whatever the tolerance: with
    // 30 days, 30 passes, while 31 and -1 do not.
    const int32_t distance = DaysBetweenDates(*first, *later, true);
    return distance >= 0 && distance <= days;
}

// Surnames of parents can be compared in two ways: from sounds worked out beforehand, as the
// indexed run supplies them, or by looking the names up here. A change to one must be made to the
// other, or the two runs would list different groups.
bool DuplicateMatcher::ParentsMatch(const DuplicateCandidate& firstCandidate,
                                    const DuplicateCandidate& laterCandidate) const
{
    if (options_.ParentMatch == DuplicateMatchOptions::ParentSurname &&
        firstCandidate.ParentSounds != nullptr && laterCandidate.ParentSounds != nullptr) {
        const auto& [father1, mother1] = *firstCandidate.ParentSounds;
        const auto& [father2, mother2] = *laterCandidate.ParentSounds;
        // A person without a surname for either parent passes, since there is nothing to
        // contradict the match.
        if ((father1.Empty && mother1.Empty) || (father2.Empty && mother2.Empty))
            return true;
        return SoundsMatch(father1, father2) && SoundsMatch(mother1, mother2);
    }
    // Stands in for a missing record, so that the rules below can read both sides without testing
    // for null. It has to live as long as the references a and b.
    const BirthParents none;
    const BirthParents* p1 = Parents(firstCandidate.Person->ID);
    const BirthParents* p2 = Parents(laterCandidate.Person->ID);
    const BirthParents& a = p1 != nullptr ? *p1 : none;
    const BirthParents& b = p2 != nullptr ? *p2 : none;
    // A missing parent counts as id 0. Father 5 with no mother matches father 5 with no mother,
    // but not father 5 with mother 9. A person with neither parent passes against anybody.
    if (options_.ParentMatch == DuplicateMatchOptions::ParentPid) {
        const auto id = [](const GenPerson* person) { return person ? person->ID : RecordId{0}; };
        const auto noParent = [](const BirthParents& p) {
            return p.Father == nullptr && p.Mother == nullptr;
        };
        return noParent(a) || noParent(b) ||
               (id(a.Father) == id(b.Father) && id(a.Mother) == id(b.Mother));
    }
    // Most people have no parents; their pairs need no surnames.
    if ((a.Father == nullptr && a.Mother == nullptr) ||
        (b.Father == nullptr && b.Mother == nullptr))
        return true;
    const std::string father1 = PreferredSurname(store_, a.Father);
    const std::string mother1 = PreferredSurname(store_, a.Mother);
    const std::string father2 = PreferredSurname(store_, b.Father);
    const std::string mother2 = PreferredSurname(store_, b.Mother);
    // Parents may be recorded without a surname. This repeats the test for empty sounds above, so
    // that both ways agree.
    if ((father1.empty() && mother1.empty()) || (father2.empty() && mother2.empty()))
        return true;
    return MetaphoneMatch(father1, father2) && MetaphoneMatch(mother1, mother2);
}

// Both people need a preferred name. The given names are tested first, and only then does the
// chosen surname rule decide.
bool DuplicateMatcher::NamesMatch(const GenName* first, const GenName* later) const
{
    if (first == nullptr || later == nullptr)
        return false;
    bool given = true;
    if (options_.MatchGiven) {
        const bool empty1 = Trim(first->Given).empty();
        const bool empty2 = Trim(later->Given).empty();
        // The blank option helps only when exactly one side is blank: an empty name and "Anna"
        // pass, but two empty names go on to GivenNamesMatch, which fails without words.
        given = (options_.BlankGiven && empty1 != empty2) || GivenNamesMatch(*first, *later);
    }
    if (!given)
        return false;
    const std::string surname1 = Trim(first->Surname);
    const std::string surname2 = Trim(later->Surname);
    // A missing surname on either side passes. This must stay before the length test, which would
    // reject an empty surname as too short.
    if (surname1.empty() || surname2.empty())
        return true;
    // Surnames of one or two characters match nothing but an empty surname, even under the exact
    // rule: "Ng" and "Ng" fail here.
    if (CharCount(surname1) < 3 || CharCount(surname2) < 3)
        return false;
    // The exact rule ignores case by comparing upper-case texts. A value outside the three rules
    // matches nobody.
    switch (options_.SurnameMatch) {
    case DuplicateMatchOptions::SoundAlike:
        return MetaphoneMatch(surname1, surname2);
    case DuplicateMatchOptions::Similar:
        return JaroWinklerMatch(surname1, surname2, similarThreshold_);
    case DuplicateMatchOptions::Exact:
        return ToUpperText(surname1) == ToUpperText(surname2);
    }
    return false;
}

// Cuts a given name into the words worth comparing. With initials off, "John Q. Adams-Lee III"
// gives "John" and "Adams-Lee": "Q" is too short and "III" is an ignored word.
std::vector<std::string> DuplicateMatcher::GivenWords(std::string_view given) const
{
    // Words must be longer than this, so the normal minimum is three characters; with initials on,
    // a single letter is enough.
    const size_t shortest = options_.InitialsGiven ? 0 : 2;
    std::vector<std::string> words;
    // The delimiters are all ASCII, which no byte of a longer UTF-8
    // character is, so the text splits byte by byte.
    size_t at = 0;
    while (at < given.size()) {
        const size_t start = given.find_first_not_of(GivenNameDelimiters, at);
        if (start == std::string_view::npos)
            break;
        size_t end = given.find_first_of(GivenNameDelimiters, start);
        if (end == std::string_view::npos)
            end = given.size();
        // Moves on before the word is judged, so that skipping one with continue cannot find the
        // same word again without end.
        at = end;
        const std::string_view word = given.substr(start, end - start);
        if (CharCount(word) <= shortest || ContainsDigit(word))
            continue;
        // Plain ASCII words are lowered byte by byte, which spares the full text conversion for
        // them; other words need it.
        const bool ascii = std::all_of(word.begin(), word.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        std::string lower;
        if (ascii) {
            lower.reserve(word.size());
            for (const char c : word)
                lower += AsciiLower(c);
        } else {
            lower = ToLowerText(word);
        }
        // The lowered copy serves only this lookup. The word is kept as written, so the
        // comparisons that follow see its own capitals.
        if (!ignoredWords_.contains(lower))
            words.emplace_back(word);
    }
    return words;
}

// One word in common is enough, wherever it stands: "Mary Ann" and "Ann Louise" match at level 0
// through "Ann". If either side has no usable words, the names do not match.
bool DuplicateMatcher::GivenNamesMatch(const GenName& first, const GenName& later) const
{
    const std::vector<std::string> words1 = GivenWords(first.Given);
    if (words1.empty())
        return false;
    const std::vector<std::string> words2 = GivenWords(later.Given);
    if (words2.empty())
        return false;
    const auto anyPair = [&](auto&& same) {
        for (const std::string& a : words1)
            for (const std::string& b : words2)
                if (same(a, b))
                    return true;
        return false;
    };
    if (options_.InitialsGiven) {
        // Every word of the shorter name needs a word with the same first letter in the other: "J.
        // Quincy" fits "John Quincy Adams". Order is ignored, and one word may serve several. If
        // this fails, the levels below can still match.
        const bool firstShorter = words1.size() <= words2.size();
        const std::vector<std::string>& shorter = firstShorter ? words1 : words2;
        const std::vector<std::string>& other = firstShorter ? words2 : words1;
        const bool initialsFit =
            std::all_of(shorter.begin(), shorter.end(), [&](const std::string& word) {
                return std::any_of(other.begin(), other.end(), [&](const std::string& o) {
                    return LeftChars(word, 1) == LeftChars(o, 1);
                });
            });
        if (initialsFit)
            return true;
    }
    // Level 0 wants equal words, level 1 similar ones by the threshold also used for surnames, and
    // level 2 the same first three characters, as in "Kate" and "Katherine". Any other level
    // matches nothing.
    switch (options_.GivenLevel) {
    case 0:
        return anyPair([](const std::string& a, const std::string& b) { return a == b; });
    case 1:
        return anyPair([this](const std::string& a, const std::string& b) {
            return JaroWinklerMatch(a, b, similarThreshold_);
        });
    case 2:
        return anyPair([](const std::string& a, const std::string& b) {
            return LeftChars(a, 3) == LeftChars(b, 3);
        });
    default:
        return false;
    }
}

namespace {

// The people of the store with what the index sorts them by.
struct Entry
{
    DuplicateCandidate Candidate;
    int32_t Day = 0;     // birth day when the tolerance windows the births
    bool Usable = false; // can match anybody at all
    bool Wild = false;   // its surname gives no key: compared with everybody
    // The upper-case surname or its sound code, depending on the surname rule. It means something
    // only for a usable entry that is not wild.
    std::string Key;
    // The candidate points at this array inside its own entry, so the entry must not be moved once
    // the pointer is set.
    std::array<SurnameSound, 2> ParentSounds;
};

// Carries out one search. The constructor prepares an entry for each person, and Run may be called
// once, because it moves the result out.
class DuplicateCollector
{
  public:
    // Without a progress object and a clock the run shows nothing and cannot be stopped, as in the
    // all-pairs search.
    DuplicateCollector(const DuplicateMatcher& matcher, Progress* progress, const Clock* clock,
                       bool useIndex)
        : matcher_(matcher), options_(matcher.Options()), progress_(progress), clock_(clock)
    {
        // Births can narrow the search only when a missing birth rejects a pair. If blanks pass,
        // people without a date would have to be compared with everybody.
        window_ = options_.MatchBirth && !options_.BlankBirth;
        // Similar surnames need not share any key, so that rule cannot be looked up by equality.
        keyed_ = options_.SurnameMatch != DuplicateMatchOptions::Similar;
        // With neither a birth window nor a surname key an index would leave nothing out, so the
        // plain comparison runs instead.
        useIndex_ = useIndex && (window_ || keyed_);
        for (const auto& [id, person] : matcher.Store().People)
            entries_.push_back(MakeEntry(person));
        // The parents' surname sounds once per person rather than per pair;
        // the plain run looks them up each time, and the two must agree.
        if (useIndex_ && options_.ParentMatch == DuplicateMatchOptions::ParentSurname) {
            for (Entry& entry : entries_) {
                if (!entry.Usable)
                    continue;
                entry.ParentSounds = matcher.ParentSoundsOf(entry.Candidate.Person->ID);
                // Set only now that all entries are in the vector. Adding another entry afterwards
                // could move them and leave these pointers dangling.
                entry.Candidate.ParentSounds = &entry.ParentSounds;
            }
        }
    }

    // Each person in turn leads a group of the later people who match. Matches are not removed, so
    // somebody can appear in several groups: if 3 matches 7 and 9, and 7 matches 9, the groups are
    // 3, 7, 9 and 7, 9.
    DuplicateGroups Run()
    {
        if (useIndex_)
            BuildIndex();
        const size_t count = entries_.size();
        const bool shown = progress_ != nullptr && count > DuplicatesProgressPeople;
        if (shown)
            progress_->Start(FormatStr(TextTable::Msg, "MSG_NMBRDUPL", count),
                             static_cast<int>(count), true);
        if (clock_ != nullptr)
            lastPoll_ = clock_->TickMs();
        std::vector<uint32_t> matches;
        // Test can set Aborted deep inside a comparison, so the loop looks at it as well as at the
        // progress window.
        for (uint32_t a = 0; a < count && !result_.Aborted; ++a) {
            if (shown) {
                progress_->SetPosition(static_cast<int>(a));
                progress_->SetText(FormatStr(TextTable::Msg, "MSG_PRGRSDUPL", a, count));
                ProcessPendingEvents();
                if (progress_->Aborted()) {
                    result_.Aborted = true;
                    break;
                }
            }
            if (!entries_[a].Usable)
                continue;
            matches.clear();
            if (useIndex_)
                CompareIndexed(a, matches);
            else
                CompareAll(a, matches);
            if (matches.empty())
                continue;
            // The index finds matches by birth day and from separate lists. Sorting the positions
            // restores id order and makes the rows equal to those of the all-pairs run.
            std::sort(matches.begin(), matches.end());
            const RecordId groupId = entries_[a].Candidate.Person->ID;
            // Each row is a copy that is given the leader's id, which is how the report tells
            // where a group ends.
            const auto add = [&](uint32_t index) {
                result_.Rows.push_back(entries_[index].Candidate);
                result_.Rows.back().GroupId = groupId;
                result_.Rows.back().ParentSounds = nullptr; // the entries go with the run
            };
            add(a);
            for (const uint32_t b : matches)
                add(b);
        }
        if (shown)
            progress_->Finish();
        // A stopped run lists nobody rather than some of the groups.
        if (result_.Aborted)
            result_.Rows.clear();
        return std::move(result_);
    }

  private:
    Entry MakeEntry(const GenPerson& person) const
    {
        Entry entry;
        entry.Candidate = matcher_.Candidate(person);
        // NamesMatch rejects anybody without a preferred name, so such people can be left out from
        // the start.
        entry.Usable = entry.Candidate.Name != nullptr;
        if (window_) {
            entry.Day = entry.Candidate.Birth != nullptr
                            ? IntervalDayNumber(*entry.Candidate.Birth, true)
                            : 0;
            // Without a birth that gives a distance nobody is near enough.
            entry.Usable = entry.Usable && entry.Day != 0 && options_.BirthDays >= 0;
        }
        // Unusable people are not indexed, and without a surname key the whole list is scanned, so
        // neither case needs a key.
        if (!entry.Usable || !keyed_)
            return entry;
        // Surnames that are empty or short, or have no sound code, can pass
        // the surname rule with any surname (or with an empty one only), so
        // they are compared with everybody.
        const std::string surname = Trim(entry.Candidate.Name->Surname);
        if (surname.empty() || CharCount(surname) < 3) {
            entry.Wild = true;
        } else if (options_.SurnameMatch == DuplicateMatchOptions::Exact) {
            // Must fold case just as NamesMatch does for the exact rule; otherwise equal surnames
            // could land in different groups and be missed.
            entry.Key = ToUpperText(surname);
        } else {
            std::string code;
            // Without a sound code the surname cannot be found by equality, so the entry becomes
            // wild and its empty key is not used.
            entry.Wild = !Metaphone(surname, code, true) || code.empty();
            entry.Key = std::move(code);
        }
        return entry;
    }

    // Every usable person goes into everybody_ and also into either wild_ or one key's list.
    // Positions are added in rising order, which Scan relies on when there is no birth window.
    void BuildIndex()
    {
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            const Entry& entry = entries_[i];
            if (!entry.Usable)
                continue;
            everybody_.push_back(i);
            if (entry.Wild)
                wild_.push_back(i);
            else
                byKey_[entry.Key].push_back(i);
        }
        if (!window_)
            return;
        const auto byDay = [this](uint32_t a, uint32_t b) {
            return entries_[a].Day < entries_[b].Day;
        };
        // With a window, Scan searches by birth day, so each list must be sorted by it. The stable
        // sort keeps id order among equal days.
        std::stable_sort(everybody_.begin(), everybody_.end(), byDay);
        std::stable_sort(wild_.begin(), wild_.end(), byDay);
        for (auto& [key, list] : byKey_)
            std::stable_sort(list.begin(), list.end(), byDay);
    }

    // The later people of a list (by id order when there is no window, by
    // birth day otherwise) that a can be compared with.
    void Scan(uint32_t a, const std::vector<uint32_t>& list, std::vector<uint32_t>& matches)
    {
        auto first = list.begin();
        auto last = list.end();
        if (window_) {
            // Widened to 64 bits so that adding or subtracting the tolerance cannot overflow.
            const int64_t day = entries_[a].Day;
            const int64_t tolerance = options_.BirthDays;
            // Both ends are included: day 1000 with a tolerance of 30 covers 970 to 1030. The
            // binary searches work only because BuildIndex sorted the list by day.
            first = std::lower_bound(list.begin(), list.end(), day - tolerance,
                                     [this](uint32_t i, int64_t d) { return entries_[i].Day < d; });
            last = std::upper_bound(first, list.end(), day + tolerance,
                                    [this](int64_t d, uint32_t i) { return d < entries_[i].Day; });
        } else {
            // Without a window the list is in id order, so the scan can start right behind this
            // person.
            first = std::upper_bound(list.begin(), list.end(), a);
        }
        for (auto it = first; it != last && !result_.Aborted; ++it) {
            // A birth window also holds the person itself and people with lower ids, whose pairs
            // were tested when they led. Skipping them keeps each pair to one test in the right
            // order.
            if (*it > a)
                Test(a, *it, matches);
        }
    }

    // A wild person, or any person when surnames give no key, is compared with everybody in the
    // window. Others need only their own key's list and the wild ones; no one is in both, so no
    // pair is tested twice.
    void CompareIndexed(uint32_t a, std::vector<uint32_t>& matches)
    {
        const Entry& entry = entries_[a];
        if (entry.Wild || !keyed_) {
            Scan(a, everybody_, matches);
            return;
        }
        if (const auto group = byKey_.find(entry.Key); group != byKey_.end())
            Scan(a, group->second, matches);
        Scan(a, wild_, matches);
    }

    // The plain run that the indexed one has to agree with. It starts behind a, so each pair is
    // tested once with the earlier person first.
    void CompareAll(uint32_t a, std::vector<uint32_t>& matches)
    {
        for (uint32_t b = a + 1; b < entries_.size() && !result_.Aborted; ++b) {
            if (entries_[b].Usable)
                Test(a, b, matches);
        }
    }

    void Test(uint32_t a, uint32_t b, std::vector<uint32_t>& matches)
    {
        ++result_.PairsTested;
        if (matcher_.IsPossibleDuplicate(entries_[a].Candidate, entries_[b].Candidate))
            matches.push_back(b);
        // Reading the clock for each pair would cost too much, so it is read at every 256th pair,
        // and events are handled only if the poll interval has passed as well.
        if (clock_ == nullptr || progress_ == nullptr || (result_.PairsTested & 255) != 0)
            return;
        const int64_t now = clock_->TickMs();
        if (now - lastPoll_ < AbortPollMs)
            return;
        lastPoll_ = now;
        ProcessPendingEvents();
        // Ends the loops in Scan, CompareAll and Run, which all test this flag.
        result_.Aborted = progress_->Aborted();
    }

    const DuplicateMatcher& matcher_;
    const DuplicateMatchOptions& options_;
    Progress* progress_;
    const Clock* clock_;
    bool window_ = false;
    bool keyed_ = false;
    bool useIndex_ = false;
    std::vector<Entry> entries_; // by id
    // Positions in entries_ of the usable people, wild ones included.
    std::vector<uint32_t> everybody_;
    std::vector<uint32_t> wild_;
    std::unordered_map<std::string, std::vector<uint32_t>> byKey_;
    int64_t lastPoll_ = 0;
    DuplicateGroups result_;
};

// The two row definitions differ only in their background colour number. Their cell edges must
// match the widths of the header row in BuildDuplicatesReport.
std::string_view DuplicateRowStart(bool odd)
{
    static constexpr std::string_view Even =
        "\\trowd\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28\\trpaddfr3"
        "\\trpaddr28\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx600\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx4100\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\clpadfr3\\clpadr142\\cellx5730\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\clpadfr3\\clpadr142\\cellx7360\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx11060\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx14560\n";
    static constexpr std::string_view Odd =
        "\\trowd\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28\\trpaddfr3"
        "\\trpaddr28\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx600\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx4100\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\clpadfr3\\clpadr142\\cellx5730\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\clpadfr3\\clpadr142\\cellx7360\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx11060\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx14560\n";
    return odd ? Odd : Even;
}

// The content goes in unchanged, so the caller must pass finished RTF. The braces keep its
// formatting from reaching the next cell.
void DuplicateCell(std::string& out, std::string_view align, std::string_view rtf)
{
    out += "\\pard\\intbl\\fs18 ";
    out += align;
    out += "{";
    out += rtf;
    out += "}\\cell\n";
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with)
{
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Lists the person's partners as RTF, one to a line, by the start date of each union. The stable
// sort leaves unions with equal dates in the order the store gave them.
std::string PartnersText(const RecordStore& store, RecordId person)
{
    std::vector<std::pair<int32_t, const GenFamily*>> families;
    for (const GenFamily* family : store.FamiliesOfPartner(person)) {
        GenDate start;
        GenDate end;
        GetUnionDates(store.FamilyFacts, start, end, family->ID);
        families.emplace_back(start.SortValue, family);
    }
    std::stable_sort(families.begin(), families.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [start, family] : families) {
        // The person may stand on either side of the family, so the partner is whichever id is not
        // theirs. An id of 0 means that no partner is recorded, and the family is skipped.
        const RecordId other = family->PrimeID == person ? family->PartnerID : family->PrimeID;
        if (other == 0)
            continue;
        if (!text.empty())
            text += "\\line\n";
        text += FormatPersonName(&store.Names, other, 1, 15);
    }
    return text;
}

} // namespace

DuplicateGroups CollectDuplicateGroups(const DuplicateMatcher& matcher, Progress& progress,
                                       const Clock& clock)
{
    return DuplicateCollector(matcher, &progress, &clock, true).Run();
}

// Tests every usable pair without index, progress or abort, which makes it slow for many people
// but a measure for the indexed search.
DuplicateGroups CollectDuplicateGroupsAllPairs(const DuplicateMatcher& matcher)
{
    return DuplicateCollector(matcher, nullptr, nullptr, false).Run();
}

ReportDocument BuildDuplicatesReport(ReportContext& context, const DuplicateMatchOptions& options)
{
    WaitCursorGuard cursor(context.Cursor);
    // The rows point at dates held by this matcher, so it must stay alive until the table is
    // written.
    const DuplicateMatcher matcher(context.Store, options, context.Display.JaroWinklerThreshold);
    // Groups come out in report order: by the first person's id, the first
    // person leading, the others by id.
    const DuplicateGroups groups = CollectDuplicateGroups(matcher, context.Progress, context.Clock);
    const RecordStore& store = context.Store;

    RtfWriter writer = context.StartDocument(RtfLandscape, GetMsgStr("MSG_DUPL_BASIC"));
    writer.TableComment("Possible Duplicates");
    constexpr std::string_view Padded = "\\clpadfr3\\clpadr142";
    const std::string headings[] = {
        GetGeneralStr("STR_PIDABBREV"), GetGeneralStr("STR_NAME"),
        GetGeneralStr("STR_BIRTHDATE"), GetGeneralStr("STR_DEATHDATE"),
        GetKinStr("REL_P_PLURAL"),      GetGeneralStr("STR_PARTNER_OPTPLURAL")};
    const RtfCell header[] = {{headings[0], 600},
                              {headings[1], 4100},
                              {headings[2], 5730, RtfAlign::Right, false, false, Padded},
                              {headings[3], 7360, RtfAlign::Right, false, false, Padded},
                              {headings[4], 11060},
                              {headings[5], 14560}};
    writer.ListHeaderRow(header);

    bool birthNote = false;
    bool deathNote = false;
    bool odd = false;
    // Starting with the first row's group gives that group the even shade. With no rows the value
    // is not used.
    RecordId group = groups.Rows.empty() ? 0 : groups.Rows.front().GroupId;
    for (const DuplicateCandidate& row : groups.Rows) {
        // The shade changes with the group, not with each row. This works because the rows of a
        // group stand together.
        if (row.GroupId != group) {
            odd = !odd;
            group = row.GroupId;
        }
        const RecordId id = row.Person->ID;
        std::string parents;
        // The couple's text is split at " & " so that each parent gets a line of their own in the
        // cell. A person without either parent gets an empty cell.
        if (const BirthParents* pair = matcher.Parents(id);
            pair != nullptr && (pair->Father != nullptr || pair->Mother != nullptr))
            parents = ReplaceAll(FormatCoupleName(store, pair->Father, pair->Mother, 1, 15), " & ",
                                 "\\line\n");
        // Besides giving the text as RTF, this raises the caller's flag when a date is a
        // substitute, so that the footnote appears only if such a date is in the table.
        const auto dateText = [](const GenDate* date, bool& note) {
            if (date == nullptr)
                return std::string();
            if ((date->Flags & GenDate::SubstituteFlag) != 0)
                note = true;
            return TextToRtf(date->GetText());
        };
        std::string out(DuplicateRowStart(odd));
        DuplicateCell(out, "\\ql", std::to_string(id));
        DuplicateCell(out, "\\ql",
                      row.Name != nullptr ? FormatNameText(*row.Name, 1, 7) : std::string());
        DuplicateCell(out, "\\qr", dateText(row.Birth, birthNote));
        DuplicateCell(out, "\\qr", dateText(row.Death, deathNote));
        DuplicateCell(out, "\\ql", parents);
        DuplicateCell(out, "\\ql", PartnersText(store, id));
        out += "\\row\n";
        writer.Raw(out);
        // Lets waiting window events through while a long table is written. The abort state is not
        // read here, so the table is always completed.
        ProcessPendingEvents();
    }

    writer.NotesStart();
    if (WriteSubstituteFootnote(writer, {.Birth = birthNote, .Death = deathNote}))
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    // An aborted search has cleared its rows, so the document then holds the header without any
    // groups and is marked as aborted.
    context.FinishDocument(writer, groups.Aborted);
    return ReportDocument(writer.Take(), groups.Aborted);
}

} // namespace kestrin
