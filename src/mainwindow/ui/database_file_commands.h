#pragma once

// The File menu's database commands: New, Open, the recent files, Save, Save
// As and Backup (the GEDCOM and CSV ones are in exchange_commands.h).

#include "mainwindow/ui/command_controller.h"
#include "model/atomic_file.h"
#include "model/file_dialogs.h"
#include "model/records.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrin {

class PersonPage;
struct KestrinFormState;

// What the file commands ask of the main window besides the pages.
struct DatabaseFrame
{
    std::function<void()> ClearPages;                               // bookmarks and history too
    std::function<void(bool person, bool family)> ShowFirstRecords; // the lowest ids
    std::function<void()> UpdateCaption;
    std::function<void(RecordId)> StartHistory;
    std::function<bool()> IsStripped; // the private-data wizard stripped it
    std::function<void()> ResetStripState;
};

class DatabaseFileCommands : public CommandController
{
    Q_OBJECT

  public:
    DatabaseFileCommands(const CommandContext& context, KestrinFormState& state, PersonPage& person,
                         DatabaseFrame frame);

    void ConnectControls(const ActionTable& actions) override;
    CommandTable Commands() override;

    // Loads and shows a database file; false when it could not be read (the
    // user has been told why, and the open database is as it was).
    bool OpenDatabaseFile(const std::filesystem::path& path);
    void NewToolButtonClick();
    void OpenItemClick();
    void dfsMRUFileList1MRUItemClick(const std::string& fileName);
    void ClearRecentList1Click();
    void SaveToolButtonClick();
    void FileSaveAs1Click();
    void FileBackup1Click();
    void UpdateSaveCommands(); // "Save" and "Backup..." need a file
    void LoadRecentFiles();    // those that still exist, in their submenu

  private:
    // A file Save As or Backup writes, and how it stood when chosen.
    struct ChosenFile
    {
        std::filesystem::path Path;
        FileStamp Seen; // FileStamp{}: no file there
    };
    // What Save As and Backup do before they write: ask for the file (the
    // unnamed name for an empty answer), commit the pages and, for a
    // stripped database, ask before saving it. None when the user stopped.
    std::optional<ChosenFile> ChooseFileToWrite(const FileDialogRequest& request,
                                                std::string_view unnamed);
    void RebuildRecentFilesMenu();
    void AddToRecentFiles(const std::filesystem::path& path);

    KestrinFormState& state;
    PersonPage& person;
    DatabaseFrame frame;
    ActionTable actions;
    std::vector<QAction*> recentFileItems;
};

} // namespace kestrin
