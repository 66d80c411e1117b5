/*
 * Wraps PCRE2 behind CaselessPattern. Compile builds the code, match context and match data in a
 * fresh Compiled, installs it only when all three exist, and then has SetLimits copy the stored
 * limits into the new context. Search runs on that state and turns PCRE2's return codes into
 * Result and Failure. Although Search is const, it writes to the shared match data, so one object
 * must not be searched from two threads at once.
 */
#include "text/caseless_pattern.h"

#include "text/str_utils.h"

// Must come before the include: it makes the plain pcre2_ names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace kestrin {

namespace {

std::string ErrorMessage(int code)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    // A negative length means that PCRE2 does not know the code or that the text did not fit the
    // buffer; the number is then shown instead.
    if (length < 0)
        return "regular expression error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

} // namespace

// Owns the three PCRE2 objects. The free functions accept null, so one that was only partly built
// can be dropped at any point in Compile.
struct CaselessPattern::Compiled
{
    pcre2_code* Code = nullptr;
    pcre2_match_context* Context = nullptr;
    pcre2_match_data* Data = nullptr;

    ~Compiled()
    {
        pcre2_match_data_free(Data);
        pcre2_match_context_free(Context);
        pcre2_code_free(Code);
    }
};

CaselessPattern::CaselessPattern() = default;
// Defined here and not in the header because unique_ptr needs the complete Compiled to delete it.
CaselessPattern::~CaselessPattern() = default;
// The source of a move is left without compiled state, so its Search returns Error until it is
// compiled again.
CaselessPattern::CaselessPattern(CaselessPattern&&) noexcept = default;
CaselessPattern& CaselessPattern::operator=(CaselessPattern&&) noexcept = default;

bool CaselessPattern::Compile(std::string_view text, std::string& errorText, int& errorOffset,
                              bool matchCase)
{
    pattern.assign(text);
    // The old expression goes before the new one is tried, so after a failure IsCompiled is false
    // while Pattern still returns the rejected text.
    compiled.reset();
    errorOffset = 0;
    int code = 0;
    PCRE2_SIZE offset = 0;
    // Stored texts may hold a stray byte from an old file: such a text just
    // does not match where the byte is.
    auto fresh = std::make_unique<Compiled>();
    fresh->Code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      PCRE2_UTF | (matchCase ? 0u : PCRE2_CASELESS) | PCRE2_MATCH_INVALID_UTF,
                      &code, &offset, nullptr);
    if (fresh->Code == nullptr) {
        errorText = ErrorMessage(code);
        // PCRE2 counts the offset in bytes. In "é(" the missing bracket is reported at byte 3,
        // which becomes character 2.
        errorOffset = static_cast<int>(CharCount(std::string_view(pattern).substr(0, offset)));
        return false;
    }
    pcre2_jit_compile(fresh->Code, PCRE2_JIT_COMPLETE); // the interpreter serves when JIT cannot
    fresh->Context = pcre2_match_context_create(nullptr);
    fresh->Data = pcre2_match_data_create_from_pattern(fresh->Code, nullptr);
    if (fresh->Context == nullptr || fresh->Data == nullptr) {
        errorText = ErrorMessage(PCRE2_ERROR_NOMEMORY);
        return false;
    }
    compiled = std::move(fresh);
    // Has to follow the move, since SetLimits reaches the context through compiled. A new context
    // starts with PCRE2's own limits, so this is needed after each compile.
    SetLimits(matchLimit, depthLimit, heapLimit);
    return true;
}

bool CaselessPattern::IsCompiled() const
{
    return compiled != nullptr;
}

void CaselessPattern::SetLimits(uint32_t match, uint32_t depth, uint32_t heap)
{
    matchLimit = match;
    depthLimit = depth;
    heapLimit = heap;
    // Limits set before Compile are only stored; Compile applies them.
    if (compiled == nullptr)
        return;
    pcre2_set_match_limit(compiled->Context, matchLimit);
    pcre2_set_depth_limit(compiled->Context, depthLimit);
    pcre2_set_heap_limit(compiled->Context, heapLimit);
}

CaselessPattern::Result CaselessPattern::Search(std::string_view subject, std::string& errorText,
                                                Failure* failure) const
{
    if (failure != nullptr)
        *failure = Failure::None;
    if (compiled == nullptr) {
        if (failure != nullptr)
            *failure = Failure::Other;
        errorText = ErrorMessage(PCRE2_ERROR_BADDATA);
        return Result::Error;
    }
    // A default-made view has a null pointer. The matcher gets a real pointer with length 0, so a
    // pattern such as "^$" can still match.
    if (subject.data() == nullptr)
        subject = std::string_view("", 0);
    const int rc = pcre2_match(compiled->Code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                               subject.size(), 0, 0, compiled->Data, compiled->Context);
    if (rc >= 0)
        return Result::Match;
    // No match is a negative code too, so it has to be told apart before the rest are treated as
    // errors.
    if (rc == PCRE2_ERROR_NOMATCH)
        return Result::NoMatch;
    errorText = ErrorMessage(rc);
    if (failure != nullptr) {
        switch (rc) {
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT:
        // JIT code has a stack of its own; running out of it counts as a limit, like the three
        // that SetLimits sets.
        case PCRE2_ERROR_JIT_STACKLIMIT:
            *failure = Failure::Limit;
            break;
        case PCRE2_ERROR_NOMEMORY:
            *failure = Failure::NoMemory;
            break;
        default:
            *failure = Failure::Other;
            break;
        }
    }
    return Result::Error;
}

} // namespace kestrin
