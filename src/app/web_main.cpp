// kestrin-web: writes the complete web site of a database into a folder,
// without windows.
//
//   kestrin-web [--settings FILE] DATABASE FOLDER
//
// DATABASE is a .kvx or .kvc database or a .ged GEDCOM file; FILE a settings
// file of the program: its section WebTemplates chooses the templates and
// options, and the surname appearance, its exceptions and the other display
// preferences apply as the program applies them to a database it opens
// (the program's defaults without one). Prints the number of files written,
// every failure and every picture left out with the reason; exits with 1
// when a file could not be written.

#include "exchange/gedcom_import.h"
#include "mainwindow/display_preferences.h"
#include "model/clock.h"
#include "model/database.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "text/text_tables.h"
#include "web/ui/qt_picture_codec.h"
#include "web/web_commands.h"
#include "web/web_settings.h"

#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kestrin;

// Prints every message and answers it with Yes or OK: nobody is there to
// ask.
class PrintedMessages final : public MessageSink
{
  public:
    int ShowMessageBox(std::string_view text, int kind) override
    {
        std::cout << text << "\n";
        return kind == MkConfirm || kind == MkConfirmCancel || kind == MkWarningQuestion ? MrYes
                                                                                         : MrOk;
    }
    int ShowMessageWithCheckBox(const CheckBoxMessage&, bool&) override { return MrYes; }
    int ShowMessageWithButtons(const ButtonsMessage&) override { return MrYes; }
};

int Usage()
{
    std::cerr << "usage: kestrin-web [--settings FILE] DATABASE FOLDER\n";
    return 2;
}

bool HasExtension(const std::filesystem::path& path, std::string_view extension)
{
    std::string actual = path.extension().string();
    for (char& c : actual)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return actual == extension;
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::filesystem::path settingsFile;
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--settings" && i + 1 < arguments.size())
            settingsFile = arguments[++i];
        else if (arguments[i].starts_with("--"))
            return Usage();
        else
            positional.push_back(arguments[i]);
    }
    if (positional.size() != 2)
        return Usage();
    const std::filesystem::path databaseFile = positional[0];
    const std::filesystem::path folder = positional[1];

    TextTablesFilled();
    PrintedMessages messages;

    IniFile settingsRead;
    if (!settingsFile.empty()) {
        settingsRead = IniFile(settingsFile);
        if (settingsRead.Status() != IniFile::LoadStatus::Read) {
            std::cerr << settingsFile.string() << ": cannot be read\n";
            return 1;
        }
    }
    // Read and put in force as the program does at its start.
    const DisplayPreferences preferences = ReadDisplayPreferences(settingsRead);
    LanguageList languages;
    ListLanguageFiles(languages);
    if (const LanguageFileResult applied =
            ApplyDisplayLanguage(preferences.DispLanguage, languages);
        !applied.Ok)
        std::cerr << applied.Message << "\n";
    WebSettings settings = DefaultWebSettings();
    ReadWebSettings(settingsRead, settings);
    settings.OutDirectory = folder.string();

    // The run's one clock: the database and the pages read the same.
    SystemClock clock;
    Database database;
    database.UseServices(Services().Use(messages).Use(clock));
    ApplyDisplayPreferences(database, preferences);
    NullProgress quiet;
    if (HasExtension(databaseFile, ".ged")) {
        RecordStore store;
        const GedcomImportResult result = ImportGedcomFile(databaseFile, store, quiet);
        if (!result.Ok()) {
            std::cerr << databaseFile.string() << ": not read as GEDCOM\n";
            return 1;
        }
        database.ReplaceContents(store);
    } else if (const CommandResult opened = database.Open(databaseFile); !opened.Ok()) {
        std::cerr << databaseFile.string() << ": " << opened.Text() << "\n";
        return 1;
    }

    PrepareOpenedDatabase(database, preferences.Display.SurnameFormat, preferences.SupportIntersex);

    if (const std::string problem = WebFolderProblem(folder); !problem.empty()) {
        std::cerr << folder.string() << ": " << problem << "\n";
        return 1;
    }
    WebContext context(database.Store(), settings, folder, clock, messages, quiet);
    context.Display = database.Display();
    InstallWebTokenHandlers(context.Handlers);
    const QtPictureCodec pictures;
    context.Pictures = &pictures;
    context.DatabaseFolder = databaseFile.parent_path();
    // A GEDCOM file's database is named after the file, as saving it would.
    context.DatabaseName = databaseFile.stem().string();
    try {
        GenerateCompleteWebSite(context);
    } catch (const std::bad_alloc&) {
        ReportWebRunOutOfMemory(context, context.PagesWritten.size());
        return 1;
    }
    if (context.NameIndexOmitted)
        messages.ShowMessageBox(GetMsgStr("MSG_NAMEINDEXOMIT"), MkInformation);

    std::cout << context.PagesWritten.size() << " files written\n";
    for (const FailedWebWrite& failure : context.FailedWrites)
        std::cerr << "not written: " << failure.Name << " " << failure.Reason << "\n";
    // Every picture left out, named, whatever the closing message listed.
    for (const FailedWebWrite& skipped : context.SkippedPictures)
        std::cerr << "picture left out: " << skipped.Name << " (" << skipped.Reason << ")\n";
    return context.FailedWrites.empty() ? 0 : 1;
}
