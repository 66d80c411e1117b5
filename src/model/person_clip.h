#pragma once

// One person with the records it needs, as a small XML document that the
// clipboard carries between databases.

#include "model/record_store.h"

#include <map>
#include <string>
#include <string_view>

namespace kestrin {

// The clipboard format's name.
inline constexpr std::string_view PersonClipFormat = "KestrinPerson";
// The MIME type under which the clipboard carries a person clip.
inline constexpr std::string_view PersonClipMimeType = "application/x-kestrin-person";

using IDREMAPMAP = std::map<RecordId, RecordId>;

// The clip of one person in the compact layout; empty when there is no such
// person. The store is not changed.
std::string WritePersonClip(const RecordStore& store, RecordId personId);

// Adds the clip's records to the store under new ids and returns the new
// person's id, or 0 when the text is not a clip or holds no usable person.
RecordId ReadPersonClip(RecordStore& store, std::string_view clip);

// True when the text is one whole, well-formed clip document (not cut off
// or followed by anything but blanks).
bool IsCompletePersonClip(std::string_view clip);

RecordId LookUpRemappedId(const IDREMAPMAP& map, RecordId oldId);

} // namespace kestrin
