#pragma once

// Runs the items of the main window's "Web Pages" menu: a web run over the
// open records with the committed web settings, the open database's services
// and the main window's progress window.

#include "model/clock.h"
#include "model/display_texts.h"
#include "model/progress.h"
#include "model/record_store.h"
#include "model/services.h"
#include "web/web_commands.h"
#include "web/web_settings.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrin {

struct WebMenuHooks
{
    // The current person, 0 for none.
    std::function<RecordId()> CurrentPerson;
    // The people picker for web pages; none chosen when it was cancelled.
    std::function<std::vector<RecordId>()> ChoosePeople;
    // The progress window the person pages are written under.
    std::function<Progress&()> ProgressWindow;
    // The committed web settings; by default read from the settings file.
    std::function<WebSettings()> Settings;
    // The database file's folder, where relative attachment names start.
    std::function<std::filesystem::path()> DatabaseFolder;
    // The database's name as the program shows it (WebContext::DatabaseName).
    std::function<std::string()> DatabaseName;
    // How the user wants names shown; the defaults when unset.
    std::function<DisplaySettings()> Display;
};

class WebMenuController
{
  public:
    // services: the open database's; its clock dates the pages, its message
    // boxes and wait cursor are the run's.
    WebMenuController(const RecordStore& store, const Services& services, WebMenuHooks hooks);

    // Runs the item of that name; any other name does nothing.
    void Run(std::string_view itemName);

  private:
    const RecordStore& store_;
    const Services& services_;
    WebMenuHooks hooks_;
};

} // namespace kestrin
