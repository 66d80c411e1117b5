#pragma once

// The engine's UTF-8 texts as Qt strings.

#include "text/xml_chars.h"

#include <QString>

#include <string>
#include <string_view>

namespace kestrin {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text typed or pasted into a window, as a record keeps it: UTF-8 without
// the characters the database file cannot hold (a pasted NUL or control
// character becomes U+FFFD).
inline std::string FromQString(const QString& text)
{
    std::string out = text.toStdString();
    ReplaceNonXmlChars(out);
    return out;
}

} // namespace kestrin
