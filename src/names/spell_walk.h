#pragma once

// One text walked word by word with the spelling checker, as the spelling
// dialog does it: the walk stops at each word the checker refuses and waits
// for the user's answer; words recorded by Always Replace are replaced
// without stopping. The walk keeps its own copy of the text; every
// replacement is also reported to OnReplace, so that a window showing the
// text can make the same change in place.

#include "names/spell_checker.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

enum class SpellAnswer { Ignore, AlwaysIgnore, Replace, AlwaysReplace, AcceptAndAdd, Done, Escape };

struct RefusedWord
{
    int Start = 0;  // byte offset in the text
    int Length = 0; // bytes
    std::string Word;
    std::vector<std::string> Suggestions;
};

class SpellWalk
{
  public:
    SpellWalk(SpellChecker& checker, std::string text, int start = 0);

    // Start and length of the replaced bytes, and what replaced them.
    std::function<void(int start, int length, std::string_view replacement)> OnReplace;

    // Moves to the next refused word; false at the end of the text or after
    // Done or Escape.
    bool Next();
    const RefusedWord& Current() const { return current; }
    // The answer to the current word; replacement for Replace and Always
    // Replace (an empty one deletes the word). The walk does not move on:
    // call Next().
    void Answer(SpellAnswer answer, std::string_view replacement = {});

    const std::string& Text() const { return text; }
    // The scan position: just after the last token examined.
    int Position() const { return position; }
    bool Changed() const { return changed; }
    // Replace or Always Replace was pressed: the caller's modified flag is to
    // be set.
    bool SetsModified() const { return setsModified; }
    // Done or Escape ended the walk (the checker's StopRequested is set).
    bool Stopped() const { return stopped; }
    // Escape ended it (the dialog's Cancel).
    bool Escaped() const { return escaped; }
    // A word was shown to the user.
    bool RefusedAny() const { return refusedAny; }

  private:
    void ReplaceCurrent(std::string_view replacement);

    SpellChecker& checker;
    std::string text;
    int position;
    RefusedWord current;
    bool changed = false;
    bool setsModified = false;
    bool stopped = false;
    bool escaped = false;
    bool refusedAny = false;
};

// True when the text holds a word the checker does not accept (a word
// recorded by Always Replace counts: it is still to be replaced).
bool HasRefusedWord(const SpellChecker& checker, std::string_view text);

} // namespace kestrin
