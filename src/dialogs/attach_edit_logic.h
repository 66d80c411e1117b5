#pragma once

// What the attachment editor decides without a screen: when an edit counts
// as a change, the lines of its file box and the detail as stored.

#include "model/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The source, the own id, the flag word, the file name or the file
// information differ, or the details once every carriage return is removed.
// The owner and the scratch word do not count.
bool AttachIsChanged(const GenAttach& working, const GenAttach& edited);

// "Filename: <name part>", "Filetype: <type>" when the type is known, and
// "Location: <folder part>", in the language's words.
std::vector<std::string> AttachFileLines(const GenAttach& attachment);

// The detail as stored: line breaks as single line feeds.
std::string DetailFromMemo(std::string_view text);

} // namespace kestrin
