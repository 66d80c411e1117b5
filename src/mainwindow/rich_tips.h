#pragma once

// The texts of the hover tips: the ages and hints of the pages' lists, and
// the rich tips about a note, a source, a repository or a person. Each
// builder returns HTML in the small tag set the tip window shows; every
// record text, name and looked-up word in it is escaped.

#include "model/display_texts.h"
#include "model/record_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

class Clock;

inline constexpr int PlainTipTimeoutMs = 3500;
inline constexpr int RichTipTimeoutMs = 15000;
inline constexpr int EvidenceTipWidth = 400;
inline constexpr int PersonTipWidth = 300;

// The name the tip window gives the person's thumbnail picture.
inline constexpr std::string_view TipThumbnailName = "PERSONTHUMB";

struct RichTip
{
    std::string Html;
    int MaxWidth = 0; // 0: the ordinary width
    int TimeoutMs = PlainTipTimeoutMs;
    // A person tip that asks for the person's thumbnail after its text, in
    // a box of this size.
    RecordId ThumbnailPerson = 0;
    int ThumbWidth = 0;
    int ThumbHeight = 0;
};

// The Preferences' tip options, read at each tip.
struct TipOptions
{
    bool Evidence = true;        // notes and sources
    bool PersonalInfo = true;    // fields and boxes that stand for a person
    bool ImmediateFamily = true; // the pages' relative buttons
    bool Thumbnails = false;
    int ThumbWidth = 75;
    int ThumbHeight = 75;
    // How people are named (the ids as the open database shows them).
    DisplaySettings Display;
};

// ---- The lists of the pages (an empty text: no tip) ----

// Over a person fact's date: the age at the fact, or how long ago a birth
// with a single past date was, by the clock.
std::string PersonFactDateTip(const RecordStore& store, const GenFact& fact, const Clock& clock);
// Over a family fact's date, and over a child's birth date: the ages of the
// family's prime and partner ("---" for the one missing).
std::string FamilyFactDateTip(const RecordStore& store, const GenFact& fact, RecordId primeId,
                              RecordId partnerId);
std::string ChildBirthTip(const RecordStore& store, const GenDate& childBirth, RecordId primeId,
                          RecordId partnerId);
// Over a fact's type: the hint of the fact type whose label is the row's
// caption (user-defined facts: the user-defined type's hint).
std::string FactTypeTip(const GenFact& fact, std::string_view caption);
// Over a child row elsewhere.
std::string ChildListHint();
// Over a name's date: the person's age at it.
std::string NameDateTip(const RecordStore& store, const GenName& name);

// ---- Rich tips ----

// What a control under the mouse stands for.
enum class TipSubjectKind { Note, Source, Evidence, Repository, Person };

// The lines of a person tip beside the vital facts.
namespace person_tip_lines {
inline constexpr unsigned Father = 0x01;       // "Father: name" in blue
inline constexpr unsigned Mother = 0x02;       // "Mother: name" in red
inline constexpr unsigned BirthParents = 0x04; // "Birth Parents: couple"
inline constexpr unsigned AncestorBox = 0x08;  // fallback "Ancestor (no extra details)"
inline constexpr unsigned BaseBox = 0x10;      // fallback "Base Person (no extra details)"
inline constexpr unsigned UnionDate = 0x20;    // the first marriage or union of PartnerFamilyId
} // namespace person_tip_lines

struct TipSubject
{
    TipSubjectKind Kind = TipSubjectKind::Note;
    RecordId NoteId = 0;
    RecordId SourceId = 0;
    RecordId RepositoryId = 0;
    RecordId PersonId = 0;
    // Person tips: shown under "Personal information" rather than
    // "Immediate family".
    bool PersonalInfo = false;
    unsigned Lines = 0;
    RecordId PartnerFamilyId = 0;
};

std::optional<RichTip> NoteTip(const RecordStore& store, RecordId noteId);
std::optional<RichTip> SourceTip(const RecordStore& store, RecordId sourceId);
std::optional<RichTip> NoteAndSourceTip(const RecordStore& store, RecordId noteId,
                                        RecordId sourceId);
std::optional<RichTip> RepositoryTip(const RecordStore& store, RecordId repositoryId);
// plainTip is the control's own tip, already HTML. The store is the walk
// store: finding birth parents leaves run-time marks.
std::optional<RichTip> PersonTip(const RecordStore& store, const TipSubject& subject,
                                 std::string_view plainTip, const TipOptions& options);

// The rich tip of a subject when its option is on; none (the plain tip
// stays) when the option is off or the record is not stored.
std::optional<RichTip> BuildRichTip(const RecordStore& store, const TipSubject& subject,
                                    std::string_view plainTip, const TipOptions& options);

// The person's first attachment tagged for reports that is a picture (or
// whose type is not known); null when there is none.
const GenAttach* TaggedPictureOf(const RecordStore& store, RecordId personId);

// The thumbnail box: the width within 50 to 300 pixels, the height within 50
// to 600.
int ClampThumbWidth(int width);
int ClampThumbHeight(int height);

// A control's subject by its object name and its window's object name
// ("KestrinForm" for the main window): held is the id the control holds (its
// tag), current the main window's current person and family. Unset for a
// control without a rich tip.
struct TipControl
{
    std::string_view Name;
    std::string_view Window;
    RecordId Held = 0;
};
std::optional<TipSubject> SubjectOfControl(const RecordStore& store, const TipControl& control,
                                           RecordId currentPersonId, RecordId currentFamilyId);
// A list row's note and source: Evidence with both, Note or Source with
// one, unset with neither.
std::optional<TipSubject> SubjectOfEvidence(RecordId noteId, RecordId sourceId);

} // namespace kestrin
