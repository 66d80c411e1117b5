#pragma once

// The sections of a Personal Summary: the coloured name banner, the facts,
// other names, parents, partners and children of one person, the notes and
// sources referred to on the way as numbered endnotes, and a picture. Each
// writer returns an RTF fragment; the Personal Summary reports put a title
// above each body and the Family Group Sheet calls the same body for each
// partner of a family.
//
// The note and source ids marked in the text, and the number of pictures
// shown, belong to one run: they live in the SummarySections object that
// the writers share, which the report empties between subjects.

#include "model/family_lists.h"
#include "model/personal_fact_order.h"
#include "model/record_store.h"
#include "reports/framework/report_settings.h"
#include "reports/person/person_report_parts.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The facts section's own rows and its order (shared with the web pages).
inline constexpr int32_t SummaryReservedType = FullNameRowType;
inline constexpr int32_t SummaryBirthSexType = BirthSexRowType;
inline constexpr int32_t SummaryUserIdType = UserIdRowType;
inline constexpr int32_t SummaryDeathAgeType = DeathAgeRowType;
inline constexpr const auto& SummaryVitalFactOrder = LifeFactOrder;
inline constexpr const auto& SummaryOtherFactOrder = OtherFactOrder;

// The file information mark of the one attachment an owner shows in reports.
inline constexpr std::string_view ReportPictureTag = "#TAGGED4REPORT#";

// One column of a summary table.
struct SummaryColumn
{
    int RightEdge = 0;
    bool Right = false;  // right-aligned
    bool Padded = false; // a right cell margin of 142 twips
};

// The table templates of the summary and the sheet. Titles and cells are
// RTF already (the callers escape what they put in).
std::string SummaryKeyRowRtf(std::string_view tableName, std::span<const SummaryColumn> columns,
                             std::span<const std::string> titles, bool topRule);
std::string SummaryDataRowRtf(std::span<const SummaryColumn> columns,
                              std::span<const std::string> cells);

enum class SummaryTitleRule { None, Bottom, TopAndBottom };
// A shaded section title row across the page; the title is escaped here.
std::string SummarySectionTitleRtf(std::string_view title, SummaryTitleRule rule);
inline constexpr std::string_view SummarySectionEnd = "\\pard\\plain\\fs20\n";
// The paragraph the note endnotes need before them.
inline constexpr std::string_view SummaryEndnoteParagraph =
    "\\pard\\plain \\tx599\\li600\\ri0\\lin600\\rin0\\fi-572\\fs16\n";

// "file://" and the absolute path with every byte outside the unreserved
// characters and "/" percent-encoded, so that no blank, "%", "#" or quote
// can change the link or leave the field's argument.
std::string PictureFileLink(const std::filesystem::path& absolutePath);

// True when the path names a regular file that starts like a picture.
// Folders, devices and pipes are never opened.
bool IsReadablePicture(const std::filesystem::path& path);

// The families in which the person is a child, each with the child's
// relation codes (both 0 for the birth family placed first).
ParentFamilyList ListParentFamiliesOf(const RecordStore& store, RecordId personId);

class SummarySections
{
  public:
    // folder: the database's folder, against which relative attachment
    // names are read.
    SummarySections(const RecordStore& store, const ReportSettings& settings,
                    std::filesystem::path folder);

    const RecordStore& Store() const { return store_; }
    const ReportSettings& Settings() const { return settings_; }

    // The whole summary of one person. With an excluded family (a Family
    // Group Sheet partner) that family is left out of the partners and the
    // children and evidence sections are not written.
    std::string BuildPersonSummaryBody(RecordId personId, RecordId excludedFamilyId, bool pictures);
    std::string BuildSummaryNameBanner(RecordId personId);
    std::string BuildSummaryFactsTable(RecordId personId);
    std::string BuildSummaryNamesTable(RecordId personId);
    std::string BuildSummaryParentsTable(RecordId personId, bool heading);
    std::string BuildSummaryPartnersTable(RecordId personId, RecordId excludedFamilyId);
    std::string BuildSummaryChildrenList(RecordId personId);
    // The endnotes of the marked ids, ascending; ids naming no record are
    // skipped. Empty for an empty set.
    std::string BuildNoteEndnotes() const;
    std::string BuildSourceEndnotes() const;

    // The marker of a note and a source ("N3,S7"), inline or raised; making
    // it marks the ids. Empty without either.
    std::string InlineMarker(RecordId noteId, RecordId sourceId);
    std::string RaisedMarker(RecordId noteId, RecordId sourceId);

    // The picture an owner shows: its first attachment tagged for reports,
    // when that is a readable picture; no other attachment is tried.
    const GenAttach* TaggedPicture(const ATTACHMULTIMAP& attachments, RecordId ownerId) const;
    // The picture section of the given pictures (nulls skipped); marks their
    // sources and sets PictureCount. Empty without a picture.
    std::string BuildPictureBlock(std::span<const GenAttach* const> pictures,
                                  SummaryTitleRule rule);

    // The person id or a name's place in a formatted name, by the settings.
    uint16_t IndexOption() const;
    uint16_t ParentNameOptions() const;
    std::string PartnerName(const GenFamily& family, RecordId personId) const;
    // Place, " / " when both are there, and detail, escaped.
    static std::string PlaceAndDetail(std::string_view place, std::string_view detail);
    // A fact's label: the code table's, a user-defined fact's own type name.
    static std::string FactLabel(const GenFact& fact);
    static std::string FactDetail(const GenFact& fact);

    std::set<RecordId> NoteIds;
    std::set<RecordId> SourceIds;
    int PictureCount = 0;
    void ClearEvidence()
    {
        NoteIds.clear();
        SourceIds.clear();
    }

  private:
    std::string MarkerText(RecordId noteId, RecordId sourceId);
    std::string FactRow(const GenFact& fact, bool own);

    const RecordStore& store_;
    ReportSettings settings_;
    std::filesystem::path folder_;
};

} // namespace kestrin
