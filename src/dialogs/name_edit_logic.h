#pragma once

// The decisions of the name editor, without a screen: what counts as a
// change, the date the Born button offers and the surname as it is stored.

#include "model/display_texts.h"
#include "model/record_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// True when OK would store something other than the name shown: any field
// but the person id and the scratch word, the dates compared by sort value.
bool NameIsChanged(const GenName& working, const GenName& edited);

// The date of the person's own Birth fact; none when the person has no
// dated birth or only a christening or baptism stands for it.
std::optional<GenDate> BornButtonDate(const RecordStore& store, RecordId personId);

// The surname as typed, trimmed and given the appearance the preference
// asks for (mode 0 upper case, 1 initial capital, 2 as entered, a listed
// exception first).
std::string SurnameForStore(std::string_view typed, int mode, const SurnameExceptions& exceptions);

} // namespace kestrin
