#pragma once

// Places are the Place texts of facts. The places list groups the facts by
// their trimmed place text into rows, each holding its own chain of facts
// (the list that built them owns the chains: nothing is written into the
// facts); the merge list groups them by exact stored text and finds the
// texts that are spelled alike.

#include "model/record_store.h"
#include "text/caseless_pattern.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class Database;
class Progress;

// The fact editor's mark on facts of a type that takes no place or date.
inline constexpr uint16_t NoPlaceFactFlag = 0x0001;

struct PlaceRow
{
    std::string Text;                  // the trimmed place (merge rows: as stored)
    std::vector<const GenFact*> Chain; // every fact that uses it, in container order
    int Group = -1;                    // merge rows: the group number
};

// Filter modes of the places list.
enum PlaceFilterMode : int { AllPlaces = 0, PlaceMatches = 1 };

// The compiled filter, or the reason it did not compile.
struct PlaceFilter
{
    int Mode = AllPlaces;
    CaselessPattern Pattern;
    std::string ErrorText;
    int ErrorOffset = 0;
};
// False (with the error text and character position) when the pattern of
// mode 1 does not compile; every other mode compiles.
bool CompilePlaceFilter(PlaceFilter& filter, int mode, std::string_view pattern);

// Every personal, then family fact with a place and without the no-place
// mark, one row per trimmed text. A compiled pattern of mode 1 keeps the
// texts it matches anywhere (tested once per text). Rows are ordered as
// CompareText orders their texts; texts equal there (they differ in case)
// stay separate rows in byte order.
std::vector<PlaceRow> BuildPlaceList(const RecordStore& store, const PlaceFilter* filter);

// The positions of the rows whose text a compiled pattern of mode 1
// matches; every position in any other mode. Filtering the rows of an
// unfiltered build gives the rows of a filtered build.
std::vector<size_t> FilterPlaceRows(const std::vector<PlaceRow>& rows, const PlaceFilter& filter);

// "1 place", "37 places".
std::string PlaceCountLabel(size_t count);

// The error box's text for a pattern that did not compile.
std::string PlaceFilterErrorText(const PlaceFilter& filter);

// Writes the trimmed text into the Place of every fact of the chains. An
// empty text is refused (false) and nothing changes.
bool ApplyPlaceText(Database& database,
                    const std::vector<const std::vector<const GenFact*>*>& chains,
                    std::string_view text);

// ---- Similar places ---------------------------------------------------------

// The five similarity thresholds of the merge dialog by button tag (0, 25,
// 50, 75, 100; any other tag gives that of 50).
double PlaceThresholdForTag(int tag);

// One row per distinct stored place text (not trimmed), sorted by bytes.
std::vector<PlaceRow> CollectStoredPlaces(const RecordStore& store);

// Gives each row its group: the connected sets of texts whose similarity
// (LevenshteinSimilarity) is strictly above the threshold, of at least two
// texts, numbered 0, 1, ... in the order of each set's first row; -1 for
// rows similar to no other. Above 100 rows the progress shows and can be
// aborted: the result is then false.
bool GroupSimilarPlaces(std::vector<PlaceRow>& rows, double threshold, Progress* progress);
// The same by comparing every pair in full: the reference the pruned
// grouping is tested against.
void GroupSimilarPlacesPlain(std::vector<PlaceRow>& rows, double threshold);

// The merge list: the grouped rows without the ungrouped ones, by group;
// empty after an abort. groupCount receives the number of groups.
std::vector<PlaceRow> BuildSimilarPlaceGroups(const RecordStore& store, double threshold,
                                              Progress* progress, int& groupCount);

// Orders merge rows by their trimmed text (alphabetic) or by group.
void SortMergeRows(std::vector<PlaceRow>& rows, bool alphabetic);

// The caption of the merge list.
std::string MergeCaption(size_t rowCount, int groupCount, bool alphabetic);

// Merge mode's offers: the stored texts of the first 20 rows, and the
// longest of them (the first of that length).
std::vector<std::string> MergeOffers(const std::vector<const PlaceRow*>& selection);
std::string LongestOffer(const std::vector<std::string>& offers);

} // namespace kestrin
