/*
 * Answers questions for the main window from plain values passed in, so the results depend on no
 * window state. Enabled evaluates a menu rule, StartupDatabase and DroppedFilesTarget test their
 * conditions in order and take the first that holds, and ExitSaveDialogRequest fills in a request
 * for the caller to run.
 */
#include "mainwindow/kestrin_form_logic.h"

#include <system_error>

namespace kestrin {

std::optional<bool> EnableRule::Enabled(const MenuStateInput& input) const
{
    // HasPeople is tested first, so the page in front does not count on an empty database.
    // NeedsRecordPage on the family page with people but no families picks WithFamilies and yields
    // false.
    const Effect effect = !input.HasPeople                 ? WithoutPeople
                          : input.PageTag == PersonPageTag ? OnPersonPage
                          : input.PageTag == FamilyPageTag ? OnFamilyPage
                                                           : OnNeitherPage;
    switch (effect) {
    case Effect::On:
        return true;
    case Effect::Off:
        return false;
    case Effect::WithFamilies:
        return input.HasFamilies;
    case Effect::WithOnThisDay:
        return input.OnThisDayAvailable;
    case Effect::Keep:
        break;
    }
    // An empty result is not the same as false: the caller must leave the item alone instead of
    // switching it off.
    return std::nullopt;
}

std::optional<std::filesystem::path> StartupDatabase(const std::vector<std::string>& arguments,
                                                     bool loadLast,
                                                     const std::string& lastDatabaseFile)
{
    // Taken as given, with no check that the file exists. Two or more arguments are ignored and
    // the preference decides.
    if (arguments.size() == 1)
        return std::filesystem::path(arguments.front());
    // The error_code overload reports a failed look-up as false instead of throwing, so an
    // unreachable file means no database.
    std::error_code ec;
    if (loadLast && !lastDatabaseFile.empty() &&
        std::filesystem::is_regular_file(lastDatabaseFile, ec))
        return std::filesystem::path(lastDatabaseFile);
    return std::nullopt;
}

DropTarget DroppedFilesTarget(int pageTag, bool personAttachmentsTabShown,
                              bool familyAttachmentsTabShown)
{
    if (pageTag == PersonPageTag && personAttachmentsTabShown)
        return DropTarget::PersonAttachments;
    if (pageTag == FamilyPageTag && familyAttachmentsTabShown)
        return DropTarget::FamilyAttachments;
    return DropTarget::None;
}

FileDialogRequest ExitSaveDialogRequest(const std::filesystem::path& databaseFile)
{
    FileDialogRequest request;
    request.DialogKind = FileDialogRequest::Kind::Save;
    request.Filter = DatabaseSaveFilter;
    request.DefaultExtension = "kvx";
    request.InitialPath = databaseFile;
    request.ConfirmOverwrite = true;
    return request;
}

} // namespace kestrin
