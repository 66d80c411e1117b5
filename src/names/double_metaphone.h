#pragma once

// Double Metaphone: a primary code and, where a sound may be said two ways,
// an alternate code. Codes are not cut to four letters: a step that starts
// below four letters appends its whole part.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kestrin {

class MString
{
  public:
    explicit MString(std::string_view text);

    // Encodes the word. An empty word leaves both outputs untouched; the
    // alternate output is written only when some step supplied an
    // alternate part.
    void DoubleMetaphone(std::string& primaryOut, std::string& alternateOut);

  private:
    char32_t CharAt(int i) const;
    bool IsVowelAt(int i) const;
    bool MatchesAt(int i, std::initializer_list<std::u32string_view> texts) const;
    bool IsSlavoGermanic() const;
    void AddCode(std::string_view main);
    void AddCode(std::string_view main, std::string_view alternate);

    int EncodeC(int cur);
    int EncodeG(int cur);
    int EncodeJ(int cur);
    int EncodeL(int cur);
    int EncodeS(int cur);
    int EncodeT(int cur);
    int EncodeW(int cur);

    std::u32string text;
    int length = 0;
    int last = -1;
    bool AlternateUsed = false;
    bool slavoGermanic = false;
    std::string primary;
    std::string alternate;
};

// The primary code of a word, empty for an empty word or one without a
// coded sound.
std::string DoubleMetaphonePrimary(std::string_view word);

} // namespace kestrin
