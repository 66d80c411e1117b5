#pragma once

// Decisions of the main window that need no screen: the rules that enable
// its menu items, which database start-up opens, and the requests of its
// file dialogs.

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

// What the enable rules of the menu items look at.
struct MenuStateInput
{
    bool HasPeople = false;
    bool HasFamilies = false;
    int PageTag = 0; // PersonPageTag, FamilyPageTag or neither
    bool OnThisDayAvailable = false;
};

// What enables a menu item or tool button. A rule other than Own is applied
// again whenever the database changes or another page comes to the front,
// and may leave the item as it is in some of those states. Own leaves the
// item to its controller, the form or the window it waits for (Save, Back
// and Forward, the help items, the lists).
struct EnableRule
{
    // What the rule does in one state.
    enum class Effect : unsigned char { Keep, On, Off, WithFamilies, WithOnThisDay };

    Effect WithoutPeople = Effect::Keep;
    // With people, by the page in front.
    Effect OnPersonPage = Effect::Keep;
    Effect OnFamilyPage = Effect::Keep;
    Effect OnNeitherPage = Effect::Keep;

    static const EnableRule Own;
    // Off on an empty database, on otherwise.
    static const EnableRule NeedsPeople;
    // On once the database holds people; an empty database leaves it (its
    // menu is off then).
    static const EnableRule WithPeople;
    // With people: on while the person or the family page is in front.
    static const EnableRule NeedsPage;
    // Off on an empty database; on while the person page is in front.
    static const EnableRule NeedsPersonPage;
    // Off on an empty database; on while the family page is in front.
    static const EnableRule NeedsFamilyPage;
    // Off on an empty database; on while the person page is in front, or
    // the family page and the database holds families.
    static const EnableRule NeedsRecordPage;
    // With people: on while the person page is in front.
    static const EnableRule PersonPageReport;
    // Off on an empty database; on the person page, off on the family page.
    static const EnableRule PersonPageMenu;
    // With people: on the person page, off on the family page (the current
    // person's report or page).
    static const EnableRule CurrentPerson;
    // With people: on the family page, off on the person page.
    static const EnableRule CurrentFamily;
    // With people: on while on-this-day data is installed.
    static const EnableRule NeedsOnThisDay;

    // The item's state; nothing when the rule leaves it as it is.
    std::optional<bool> Enabled(const MenuStateInput& input) const;

    bool operator==(const EnableRule&) const = default;
};

// Each rule: on an empty database; with people on the person page, the
// family page, neither.
inline constexpr EnableRule EnableRule::Own{};
inline constexpr EnableRule EnableRule::NeedsPeople{Effect::Off, Effect::On, Effect::On,
                                                    Effect::On};
inline constexpr EnableRule EnableRule::WithPeople{Effect::Keep, Effect::On, Effect::On,
                                                   Effect::On};
inline constexpr EnableRule EnableRule::NeedsPage{Effect::Keep, Effect::On, Effect::On,
                                                  Effect::Off};
inline constexpr EnableRule EnableRule::NeedsPersonPage{Effect::Off, Effect::On, Effect::Off,
                                                        Effect::Off};
inline constexpr EnableRule EnableRule::NeedsFamilyPage{Effect::Off, Effect::Off, Effect::On,
                                                        Effect::Off};
inline constexpr EnableRule EnableRule::NeedsRecordPage{Effect::Off, Effect::On,
                                                        Effect::WithFamilies, Effect::Off};
inline constexpr EnableRule EnableRule::PersonPageReport{Effect::Keep, Effect::On, Effect::Off,
                                                         Effect::Off};
inline constexpr EnableRule EnableRule::PersonPageMenu{Effect::Off, Effect::On, Effect::Off,
                                                       Effect::Keep};
inline constexpr EnableRule EnableRule::CurrentPerson{Effect::Keep, Effect::On, Effect::Off,
                                                      Effect::Keep};
inline constexpr EnableRule EnableRule::CurrentFamily{Effect::Keep, Effect::Off, Effect::On,
                                                      Effect::Keep};
inline constexpr EnableRule EnableRule::NeedsOnThisDay{
    Effect::Keep, Effect::WithOnThisDay, Effect::WithOnThisDay, Effect::WithOnThisDay};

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
