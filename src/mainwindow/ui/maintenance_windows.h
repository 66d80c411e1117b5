#pragma once

// The main window's database-wide tools: global replace, user ids, the
// merge of duplicate evidence, the person merge and the relationship
// calculator, each window made on first use.

namespace kestrin {

class TKestrinForm;

void RegisterMaintenanceWindows(TKestrinForm& form);

} // namespace kestrin
