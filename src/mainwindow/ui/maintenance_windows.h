#pragma once

// The main window's database-wide tools: global replace, user ids, the
// merge of duplicate evidence, the person merge, the relationship
// calculator, living and deceased, and the strip of private data, each
// window made on first use.

namespace kestrin {

class TKestrinForm;
struct KestrinFormHooks;

void RegisterMaintenanceWindows(TKestrinForm& form);
// The strip-private wizard answers whether the open database was stripped
// and forgets it when another is opened; hooks already set are kept.
void RegisterStripHooks(TKestrinForm& form, KestrinFormHooks& hooks);

} // namespace kestrin
