// The one formatter for the printf-style texts of the text tables.
//
// Table texts can come from a language file, which is outside input, so no
// table text is ever handed to printf. This formatter reads the conversions
// itself (%s, %d, %i, %u, %x, %X, %f, %e, %g with flags, width and
// precision, %% and the indexed form %0:s), checks them against the
// arguments actually passed and fills each one through fmt's printf-style
// formatting. A conversion that is not one of these (%n, %*d, %p, a stray
// %) is copied as it stands. Numbers always print with a decimal point,
// whatever the locale.
//
// A text whose conversions differ from the English text's (another type,
// another order, an argument the English text does not use) is not used:
// the English text is filled instead. Nothing ever reads an argument that
// was not passed.
#pragma once

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include "text/text_tables.h"

namespace kestrin {

// One argument as the formatter sees it: a text or a number.
class FormatArg
{
  public:
    enum class Kind { Text, Signed, Unsigned, Real };

    FormatArg(std::string_view text) : kind(Kind::Text), text(text) {}
    FormatArg(const std::string& text) : kind(Kind::Text), text(text) {}
    FormatArg(const char* text)
        : kind(Kind::Text), text(text ? std::string_view(text) : std::string_view())
    {
    }
    // A single character is ambiguous (a letter or a small number): pass a
    // text or an int.
    FormatArg(char) = delete;
    FormatArg(bool value) : kind(Kind::Signed), signedValue(value ? 1 : 0) {}
    template <std::signed_integral T> FormatArg(T value) : kind(Kind::Signed), signedValue(value) {}
    template <std::unsigned_integral T>
    FormatArg(T value) : kind(Kind::Unsigned), unsignedValue(value)
    {
    }
    template <std::floating_point T>
    FormatArg(T value) : kind(Kind::Real), realValue(static_cast<double>(value))
    {
    }

    Kind GetKind() const { return kind; }
    std::string_view Text() const { return text; }
    long long Signed() const { return signedValue; }
    unsigned long long Unsigned() const { return unsignedValue; }
    double Real() const { return realValue; }

  private:
    Kind kind;
    std::string_view text;
    long long signedValue = 0;
    unsigned long long unsignedValue = 0;
    double realValue = 0;
};

// Fills `text`, or `english` when the conversions of `text` do not match
// those of `english` or do not fit the arguments. When even `english` does
// not fit the arguments (a caller's mistake), conversions whose argument is
// missing are copied as they stand and the others are filled as well as the
// argument allows.
std::string FormatCheckedArgs(std::string_view text, std::string_view english,
                              std::span<const FormatArg> args);

// True when `text` takes the same arguments as `english`: every conversion
// names an argument the English text uses, with the same kind (text, whole
// number or decimal number), and every argument the English text uses is
// used. Without indexes this means the same conversions in the same order.
bool FormatConversionsMatch(std::string_view text, std::string_view english);

template <class... A>
std::string FormatChecked(std::string_view text, std::string_view english, const A&... args)
{
    const std::array<FormatArg, sizeof...(A)> packed{FormatArg(args)...};
    return FormatCheckedArgs(text, english, packed);
}

// Looks `key` up in `table` and fills its current text, checked against its
// English text. "CS_ERR" when the table lacks the key.
template <class... A> std::string FormatStr(TextTable table, std::string_view key, const A&... args)
{
    const std::string* current = nullptr;
    const std::string* english = nullptr;
    if (!FindTextStrs(table, key, current, english))
        return std::string(MissingTextMarker);
    return FormatChecked(*current, *english, args...);
}

} // namespace kestrin
