#pragma once

// One regular expression of the pick lists' name filters: compiled caseless
// for UTF-8 texts and matched by an unanchored search, so that a match
// anywhere in the text counts. Every match runs under a match and a depth
// limit, so a pattern that backtracks without end stops with an error
// instead of hanging the window.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kestrin {

class CaselessPattern
{
  public:
    enum class Result { Match, NoMatch, Error };

    // Steps one match may take; far above what a name of a few dozen
    // characters needs against any sensible pattern.
    static constexpr uint32_t DefaultMatchLimit = 200000;
    static constexpr uint32_t DefaultDepthLimit = 2000;

    CaselessPattern();
    ~CaselessPattern();
    CaselessPattern(CaselessPattern&&) noexcept;
    CaselessPattern& operator=(CaselessPattern&&) noexcept;

    // Compiles the pattern. On failure the result is false, errorText holds
    // the matcher's message and errorOffset the character (not byte) where
    // compiling stopped, counted from 0.
    bool Compile(std::string_view pattern, std::string& errorText, int& errorOffset);
    bool IsCompiled() const;
    const std::string& Pattern() const { return pattern; }

    // Error when the pattern is not compiled or a limit was reached; the
    // matcher's message is then in errorText.
    Result Search(std::string_view subject, std::string& errorText) const;

    void SetLimits(uint32_t matchLimit, uint32_t depthLimit);

  private:
    struct Compiled;
    std::string pattern;
    std::unique_ptr<Compiled> compiled;
    uint32_t matchLimit = DefaultMatchLimit;
    uint32_t depthLimit = DefaultDepthLimit;
};

} // namespace kestrin
