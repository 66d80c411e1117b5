#pragma once

// What the multiple-attachment window decides without a screen: the files
// waiting to be attached, the people and families to attach them to, the
// question before attaching, and making one attachment per pair.

#include "model/database.h"
#include "model/records.h"
#include "pickers/pick_list_of_people_logic.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrin {

// A file waiting to be attached: not in the store. Its detail and source
// may be edited before attaching.
GenAttach MakePendingFile(const std::filesystem::path& path);

struct AttachTarget
{
    bool IsFamily = false;
    RecordId Id = 0; // 0 when the record is gone
    std::string Name;
};
// The target row of a person (styled name) or a family (family name).
AttachTarget MakePersonTarget(const RecordStore& store, RecordId personId);
AttachTarget MakeFamilyTarget(const RecordStore& store, RecordId familyId);
// Black for a family, the sex colour for a person.
RgbColour TargetColour(const RecordStore& store, const AttachTarget& target);

// Column 0: the id, families after people; column 1: the name, empty last.
int CompareTargets(const AttachTarget& a, const AttachTarget& b, int column, bool ascending);

// "Attach 2 files to\n3 people/families?"
std::string AttachQuestion(size_t files, size_t targets);
// The remove questions of the two lists.
std::string RemoveFileQuestion(const GenAttach* file);
std::string RemoveTargetQuestion(const AttachTarget& target);

// One attachment per target and file, targets in list order and files in
// list order within each, with the file's name, information, detail and
// source; family attachments exactly for families. Marks the database
// modified. False after a module error report ("MultiAttachDlg", code 1)
// when an attachment could not be made; those made so far stay.
bool AttachFiles(Database& db, const std::vector<GenAttach>& files,
                 const std::vector<AttachTarget>& targets);

} // namespace kestrin
