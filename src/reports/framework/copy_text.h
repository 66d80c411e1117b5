#pragma once
// The plain-text summary of one person or one family that Copy Text puts on
// the clipboard: identity lines, names, facts, close relatives,
// attachments, the notes and sources met on the way, and a timestamp. Lines
// end with a line feed only.
#include "model/display_texts.h"
#include "model/record_store.h"
#include <set>
#include <string>

namespace kestrin {

class Clock;

// The sections the user chose; all on at program start.
struct CopyTextOptions
{
    bool Facts = true;
    bool CloseRelatives = true;
    bool Evidence = true;
    bool Attachments = true;
    bool Timestamp = true;
    bool IdNumbers = true;
    // How the other names show the person ids (as the open database does).
    DisplaySettings Display = {};
};

// What is copied: 1 a person, 2 a family, anything else nothing.
inline constexpr int CopyTextNothing = 0;
inline constexpr int CopyTextPerson = 1;
inline constexpr int CopyTextFamily = 2;

// The label of a fact's type; for a user-defined fact its own type name
// when it has one.
std::string FactTypeLabel(const GenFact& fact);
bool IsUserDefinedFact(const GenFact& fact);
// A record's user id, or "<none>" (the word in the user's language) when it
// is empty.
std::string UserIdOrNone(const std::string& userId);

// The whole text for the record of that kind and id; empty for id 0, an id
// that names no record or another kind. It only reads. The time stamp is
// read from the clock.
std::string BuildCopyText(const RecordStore& store, int kind, RecordId id,
                          const CopyTextOptions& options, const Clock& clock);

// The section writers of one build. The note and source ids met by the
// sections written so far are kept here, and the evidence section lists
// exactly those.
class CopyTextBuilder
{
  public:
    static constexpr int RuleLength = 76;

    CopyTextBuilder(const RecordStore& store, const CopyTextOptions& options, const Clock& clock);

    std::string Build(int kind, RecordId id);

    std::string BuildHeading(std::string_view title, int count, char rule) const;
    std::string BuildPersonLine(const GenPerson* person, bool withIds, bool withDates) const;
    std::string BuildPersonBlock(const GenPerson* person, bool withDates);
    std::string BuildFamilyBlock(const GenFamily* family);
    std::string BuildParentsText(const GenPerson& person);
    std::string BuildPartnersText(const GenPerson& person);
    std::string BuildPersonChildrenText(const GenPerson& person);
    std::string BuildFactText(const GenFact& fact);
    std::string BuildPersonFactsText(const GenPerson& person);
    std::string BuildUnionFactsText(const GenFamily& family);
    std::string BuildFactsSection(const FACTMULTIMAP& facts, RecordId ownerId,
                                  std::string_view titleKey);
    std::string BuildAttachmentsText(RecordId ownerId, bool family);
    std::string BuildEvidenceText() const;
    std::string BuildFamilyChildrenText(const GenFamily* family);
    std::string BuildChildPartnersText(RecordId personId);
    std::string BuildTimestamp() const;

    const std::set<RecordId>& NoteIds() const { return noteIds_; }
    const std::set<RecordId>& SourceIds() const { return sourceIds_; }

  private:
    struct Union
    {
        std::string Label;
        std::string Date;
        std::string PlaceDetail;
    };
    Union FamilyUnion(RecordId familyId);
    std::string OtherPartnerLine(const GenFamily& family, RecordId personId, bool withDates) const;
    void AddIds(RecordId noteId, RecordId sourceId);

    const RecordStore& store_;
    CopyTextOptions options_;
    const Clock& clock_;
    std::string entrySeparator_;
    std::set<RecordId> noteIds_;
    std::set<RecordId> sourceIds_;
    const GenPerson* familyPartner1_ = nullptr;
    const GenPerson* familyPartner2_ = nullptr;
};

} // namespace kestrin
