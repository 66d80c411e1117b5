#pragma once

// What the note, source, repository and database-properties editors decide
// without a screen: when an edit counts as a change, the copyright notice
// offered for a database without one, and the record counts the properties
// show.

#include "model/record_store.h"
#include "model/records.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin {

// True when the texts differ once every carriage return is removed from
// both (stored texts may still hold CR LF pairs; an editor gives LF only).
bool TextsDifferIgnoringCR(std::string_view a, std::string_view b);

// Text and date sort value.
bool NoteIsChanged(const GenNote& working, const GenNote& edited);
// Repository id, title, location and author (case included), text and date
// sort value.
bool SourceIsChanged(const GenSource& working, const GenSource& edited);
// Flag word, name and detail only: the address and contact fields count
// through the editor's record of typing.
bool HolderIsChanged(const GenHolder& working, const GenHolder& edited);

// "<word> © <created>[-<saved>][ <owner>]": the saved year only when not 0
// and not the created year; the owner is the researcher when it has more
// than blanks, else the login name when there is one.
std::string ComposeDefaultCopyright(std::string_view word, int32_t createdYear, int32_t savedYear,
                                    std::string_view researcher, std::string_view loginName);

// The login name of the user running the program, trimmed; empty when the
// system gives none.
std::string CurrentLoginName();

// The nine counts of the properties, from the containers' sizes.
struct DatabaseCounts
{
    std::size_t People = 0;
    std::size_t Names = 0;
    std::size_t Notes = 0;
    std::size_t Families = 0;
    std::size_t Facts = 0; // personal and family
    std::size_t Sources = 0;
    std::size_t Children = 0;
    std::size_t Attachments = 0; // personal and family
    std::size_t Repositories = 0;
};
DatabaseCounts CountRecords(const RecordStore& store);

} // namespace kestrin
