/*
 * Steps through a private copy of a text and halts at each word the checker refuses. Next scans
 * forward from the saved position and fills the current word; Answer then acts on that word, so it
 * belongs after a Next that returned true. Replacements, whether answered or recorded earlier, go
 * through one routine that edits the copy, moves the position and reports the change.
 */
#include "names/spell_walk.h"

namespace kestrin {

SpellWalk::SpellWalk(SpellChecker& checker, std::string text, int start)
    : checker(checker), text(std::move(text)), position(start)
{
}

bool SpellWalk::Next()
{
    if (stopped)
        return false;
    for (;;) {
        int length = 0;
        int start = 0;
        std::string word;
        const int next = SpellChecker::NextWord(text, position, length, start, word);
        if (next < 0)
            return false;
        position = next;
        if (checker.IsWordAccepted(word))
            continue;
        current = RefusedWord{start, length, std::move(word), {}};
        if (const auto known = checker.ReplaceAll.find(current.Word);
            known != checker.ReplaceAll.end()) {
            // The copy keeps the text alive while OnReplace runs, even if that callback changes
            // ReplaceAll.
            const std::string replacement = known->second;
            ReplaceCurrent(replacement);
            continue;
        }
        checker.Suggest(current.Word, current.Suggestions);
        refusedAny = true;
        return true;
    }
}

void SpellWalk::ReplaceCurrent(std::string_view replacement)
{
    text.replace(static_cast<size_t>(current.Start), static_cast<size_t>(current.Length),
                 replacement);
    // The position already lies past the token, so it shifts by the size difference: at 8, putting
    // 5 bytes in place of 3 moves it to 10. The replacement is therefore not scanned itself, and
    // one the checker refuses cannot loop.
    position += static_cast<int>(replacement.size()) - current.Length;
    if (replacement != current.Word)
        changed = true;
    if (OnReplace)
        OnReplace(current.Start, current.Length, replacement);
    // Length now covers the new text, while Word keeps the refused spelling.
    current.Length = static_cast<int>(replacement.size());
}

void SpellWalk::Answer(SpellAnswer answer, std::string_view replacement)
{
    switch (answer) {
    case SpellAnswer::Ignore:
        break;
    case SpellAnswer::AlwaysIgnore:
        checker.IgnoreAll.insert(current.Word);
        break;
    case SpellAnswer::AlwaysReplace:
        // A word already recorded keeps its first replacement.
        checker.ReplaceAll.emplace(current.Word, std::string(replacement));
        [[fallthrough]];
    case SpellAnswer::Replace:
        ReplaceCurrent(replacement);
        setsModified = true;
        break;
    case SpellAnswer::AcceptAndAdd:
        checker.AddCustomWord(current.Word);
        break;
    case SpellAnswer::Escape:
        escaped = true;
        [[fallthrough]];
    case SpellAnswer::Done:
        stopped = true;
        checker.StopRequested = true;
        break;
    }
}

bool HasRefusedWord(const SpellChecker& checker, std::string_view text)
{
    int position = 0;
    int length = 0;
    int start = 0;
    std::string word;
    while ((position = SpellChecker::NextWord(text, position, length, start, word)) >= 0) {
        if (!checker.IsWordAccepted(word))
            return true;
    }
    return false;
}

} // namespace kestrin
