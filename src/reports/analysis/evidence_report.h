#pragma once

// The evidence report: where the notes and sources are cited and what they
// say, by person or by note and source, and the list of repositories.

#include "reports/framework/report_context.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrin {

inline constexpr int EvidenceByPersonReportId = 26;
inline constexpr int EvidenceByReferenceReportId = 27;
inline constexpr int RepositoryListReportId = 39;

// The report's modes.
inline constexpr int EvidenceByPerson = 1;
inline constexpr int EvidenceByReference = 2;
inline constexpr int EvidenceRepositories = 3;

// The progress window appears above this number of people, records or
// repositories.
inline constexpr size_t EvidenceProgressThreshold = 500;
// "Limit Evidence Report length": a note's or source's text is cut near
// this many characters and to at most this many lines.
inline constexpr int EvidenceTextLimit = 700;
inline constexpr int EvidenceLineLimit = 10;

// One citation of a note or source.
struct ReportEvidence
{
    RecordId Key = 0;     // what the collection is keyed by
    RecordId OwnerId = 0; // the citing person, or family when !OwnerIsPerson
    RecordId EvidenceId = 0;
    uint32_t Label = 0; // into CitationMap::Labels
    bool OwnerIsPerson = true;
    bool IsNote = true;
};

// Citations by key; entries of one key in the order they were collected.
// Labels are kept once each, as most citations share a few.
struct CitationMap
{
    std::vector<std::string> Labels; // plain text
    std::vector<ReportEvidence> Entries;

    std::span<const ReportEvidence> Of(RecordId key) const;
    const std::string& LabelOf(const ReportEvidence& entry) const { return Labels[entry.Label]; }
};

// Every citation keyed by the person it is told under: people, names,
// personal facts, families (each partner present), family facts other than
// Celebrant and Witness (likewise), child links (the child), personal and
// family attachments (sources only); each record's note before its source.
CitationMap CollectCitationsByPerson(const RecordStore& store);

// Every citation keyed by the note or source cited, with the person or
// family that cites it; names are not collected, family facts of every type
// are.
struct CitationsByEvidence
{
    CitationMap Notes;
    CitationMap Sources;
};
CitationsByEvidence CollectCitationsByEvidence(const RecordStore& store);

// mode: EvidenceByPerson, EvidenceByReference or EvidenceRepositories; any
// other gives the plain title without a body.
ReportDocument BuildEvidenceReport(ReportContext& context, int mode);

} // namespace kestrin
