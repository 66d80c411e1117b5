/*
 * Hands out one options object shared by the whole program.
 */
#include "dialogs/editor_options.h"

namespace kestrin {

EditorOptions& ProgramEditorOptions()
{
    static EditorOptions options;
    return options;
}

} // namespace kestrin
