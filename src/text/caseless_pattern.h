#pragma once

// One regular expression of the pick lists' name filters and the search
// tool: compiled for UTF-8 texts, caseless unless asked to match case, and
// matched by an unanchored search, so that a match anywhere in the text
// counts. Every match runs under a match, a depth and a heap limit, so a
// pattern that backtracks without end stops with an error instead of
// hanging the window.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kestrin {

class CaselessPattern
{
  public:
    enum class Result { Match, NoMatch, Error };
    // Why a search ended with Error.
    enum class Failure { None, Limit, NoMemory, Other };

    // Steps one match may take; far above what a name of a few dozen
    // characters needs against any sensible pattern.
    static constexpr uint32_t DefaultMatchLimit = 200000;
    static constexpr uint32_t DefaultDepthLimit = 2000;
    // Kibibytes of backtracking memory one match may use.
    static constexpr uint32_t DefaultHeapLimit = 20 * 1024;

    CaselessPattern();
    ~CaselessPattern();
    CaselessPattern(CaselessPattern&&) noexcept;
    CaselessPattern& operator=(CaselessPattern&&) noexcept;

    // Compiles the pattern. On failure the result is false, errorText holds
    // the matcher's message and errorOffset the character (not byte) where
    // compiling stopped, counted from 0.
    // With matchCase, letters match only in their own case.
    bool Compile(std::string_view pattern, std::string& errorText, int& errorOffset,
                 bool matchCase = false);
    bool IsCompiled() const;
    const std::string& Pattern() const { return pattern; }

    // Error when the pattern is not compiled or a limit was reached; the
    // matcher's message is then in errorText and, when asked for, the
    // reason in failure.
    Result Search(std::string_view subject, std::string& errorText,
                  Failure* failure = nullptr) const;

    void SetLimits(uint32_t matchLimit, uint32_t depthLimit, uint32_t heapLimit = DefaultHeapLimit);

  private:
    struct Compiled;
    std::string pattern;
    std::unique_ptr<Compiled> compiled;
    uint32_t matchLimit = DefaultMatchLimit;
    uint32_t depthLimit = DefaultDepthLimit;
    uint32_t heapLimit = DefaultHeapLimit;
};

} // namespace kestrin
