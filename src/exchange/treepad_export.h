#pragma once
// The TreePad 6.0 outline file (.hjt) of picked people or families: a root
// node naming the export, one node per record with its details and one
// sub-node per fact. The text is built in memory with line feeds; the file
// gets CR LF line ends, in Windows-1252 when every character fits, otherwise
// UTF-8 with a byte-order mark.
#include "model/atomic_file.h"
#include "model/clock.h"
#include "model/command_result.h"
#include "model/display_texts.h"
#include "model/progress.h"
#include "model/record_store.h"
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

// The report ids under which the two exports run.
inline constexpr int TreePadPeopleReportId = 45;
inline constexpr int TreePadFamiliesReportId = 46;

// More picked records than this show the progress window with Abort.
inline constexpr size_t TreePadProgressThreshold = 500;

// The line that ends every node; a body line starting with "<end node>" is
// written with a leading blank so that no stored text can end a node early.
inline constexpr std::string_view TreePadEndNodeLine = "<end node> 5P9i0s8y19Z";

// Colour of a record node by birth sex (Windows colour value, blue high).
std::string_view TreePadSexColour(int birthSex);

// Names show with the option word given (settled by the display settings).
std::string TreePadPersonInfo(const RecordStore& store, const GenPerson& person,
                              uint16_t nameOptions);
// Empty when the id is 0 or names no record.
std::string TreePadNoteText(const RecordStore& store, RecordId noteId);
std::string TreePadSourceText(const RecordStore& store, RecordId sourceId);
std::string TreePadFactText(const RecordStore& store, const GenFact& fact);

struct TreePadText
{
    std::string Text;     // empty when nothing was picked
    bool Aborted = false; // the text ends with the incomplete node
};

// The whole file text of the picked ids (any order; written ascending, each
// once; ids naming no record are skipped). Families list their children in
// stored order with storedChildOrder, else by birth date. Listing children
// renumbers their links, as it always does. The root node is dated from the
// clock; the cursor waits while no progress window shows. Names show the ids
// as the display settings do.
TreePadText TreePadPeopleText(const RecordStore& store, std::span<const RecordId> ids,
                              Progress& progress, WaitCursor& cursor, const Clock& clock,
                              const DisplaySettings& display);
TreePadText TreePadFamiliesText(const RecordStore& store, std::span<const RecordId> ids,
                                bool storedChildOrder, Progress& progress, WaitCursor& cursor,
                                const Clock& clock, const DisplaySettings& display);

// Writes a text built above into an open file: CR LF line ends, Windows-1252
// when every character fits, else UTF-8 with a byte-order mark. False when a
// write failed.
bool WriteTreePadText(AtomicFileWriter& writer, std::string_view text);

// Writes a text built above to the file with CR LF line ends in the file's
// encoding, through an atomic write: on failure an earlier file stays.
CommandResult WriteTreePadFile(const std::filesystem::path& path, std::string_view text);

// The export command of either report id: builds the text and writes it. A
// run the user stopped writes its partial outline, which ends with the
// incomplete node. Nothing picked writes nothing. The report runner calls this for ids 45 and 46
// once it exists (it shows the picker and the save dialog first).
CommandResult RunTreePadExport(const RecordStore& store, int reportId,
                               std::span<const RecordId> ids, const std::filesystem::path& path,
                               bool storedChildOrder, Progress& progress, WaitCursor& cursor,
                               const Clock& clock, const DisplaySettings& display);

} // namespace kestrin
