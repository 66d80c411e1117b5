#pragma once

// Decisions of the main window that need no screen: which menu items are
// enabled, which database start-up opens, and the requests of its file
// dialogs.

#include "model/file_dialogs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The main window's Tag: which page is in front.
inline constexpr int PersonPageTag = 1;
inline constexpr int FamilyPageTag = 2;

struct MenuStateInput
{
    bool HasPeople = false;
    bool HasFamilies = false;
    int PageTag = 0; // PersonPageTag, FamilyPageTag or neither
    bool OnThisDayAvailable = false;
};

// One menu item or submenu, by its object name, and whether it is enabled.
struct MenuItemState
{
    std::string_view Name;
    bool Enabled = false;
};

// The items whose enabled state the store and the page in front decide; an
// item not in the result keeps its state.
std::vector<MenuItemState> UpdateMenuState(const MenuStateInput& input);

// Every object name UpdateMenuState may set.
std::vector<std::string_view> MenuStateItemNames();
// Whether UpdateMenuState may set the item of that name.
bool IsMenuStateItem(std::string_view name);

// The database start-up opens: the one command-line argument, else the
// most recent file when the preference asks for it and it exists; nothing
// otherwise.
std::optional<std::filesystem::path> StartupDatabase(const std::vector<std::string>& arguments,
                                                     bool loadLast,
                                                     const std::string& lastDatabaseFile);

// Where files dropped on the main window go: to the person's or the
// family's attachments while that page shows its Attachments tab; nowhere
// otherwise.
enum class DropTarget { None, PersonAttachments, FamilyAttachments };
DropTarget DroppedFilesTarget(int pageTag, bool personAttachmentsTabShown,
                              bool familyAttachmentsTabShown);

// The save dialog of the exit question, preset with the database's file.
FileDialogRequest ExitSaveDialogRequest(const std::filesystem::path& databaseFile);

// The file filter of the database open dialog.
inline constexpr std::string_view DatabaseOpenFilter =
    "Kestrin files (*.kvx, *.kvc)|*.kvx;*.kvc|All files (*.*)|*.*";
// The file filter of the save-as and exit save dialogs.
inline constexpr std::string_view DatabaseSaveFilter =
    "Kestrin files (*.kvx, *.kvc)|*.kvx; *.kvc|Kestrin uncompressed files (*.kvx)|*.kvx|"
    "Kestrin compressed files (*.kvc)|*.kvc|All files (*.*)|*.*";

} // namespace kestrin
