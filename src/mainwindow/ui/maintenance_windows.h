#pragma once

// The main window's database-wide tools: global replace, user ids and the
// merge of duplicate evidence, each window made on first use.

namespace kestrin {

class TKestrinForm;

void RegisterMaintenanceWindows(TKestrinForm& form);

} // namespace kestrin
