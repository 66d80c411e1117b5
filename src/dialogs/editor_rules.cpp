#include "dialogs/editor_rules.h"

#include "text/str_utils.h"

#include <pwd.h>
#include <unistd.h>

namespace kestrin {

bool TextsDifferIgnoringCR(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        // Carriage returns are skipped before the end test, so trailing ones do not count either:
        // "a\r\nb" equals "a\nb", and "a\r" equals "a".
        while (i < a.size() && a[i] == '\r')
            ++i;
        while (j < b.size() && b[j] == '\r')
            ++j;
        // At least one text has ended here; they are equal only if both have.
        if (i == a.size() || j == b.size())
            return i != a.size() || j != b.size();
        if (a[i] != b[j])
            return true;
        ++i;
        ++j;
    }
}

bool NoteIsChanged(const GenNote& working, const GenNote& edited)
{
    return TextsDifferIgnoringCR(working.Detail, edited.Detail) || working.Date != edited.Date;
}

bool SourceIsChanged(const GenSource& working, const GenSource& edited)
{
    // Title, location and author are compared exactly, so a carriage return does count there.
    return working.HolderID != edited.HolderID || working.SourceTitle != edited.SourceTitle ||
           working.SourceLocation != edited.SourceLocation ||
           working.SourceAuthor != edited.SourceAuthor ||
           TextsDifferIgnoringCR(working.Detail, edited.Detail) || working.Date != edited.Date;
}

bool HolderIsChanged(const GenHolder& working, const GenHolder& edited)
{
    return working.Flags != edited.Flags || working.Name != edited.Name ||
           TextsDifferIgnoringCR(working.Detail, edited.Detail);
}

std::string ComposeDefaultCopyright(std::string_view word, int32_t createdYear, int32_t savedYear,
                                    std::string_view researcher, std::string_view loginName)
{
    std::string text(word);
    text += " \u00A9 ";
    text += std::to_string(createdYear);
    // A saved year of 0 means none is known. Years 2001 and 2005 give "2001-2005"; equal years
    // give just one.
    if (savedYear != 0 && savedYear != createdYear)
        text += "-" + std::to_string(savedYear);
    // Trim only decides whether there is a name; the researcher is added with its blanks. A blank
    // one gives way to the login name, and with neither the line ends after the year.
    if (!Trim(researcher).empty()) {
        text += ' ';
        text += researcher;
    } else if (!loginName.empty()) {
        text += ' ';
        text += loginName;
    }
    return text;
}

std::string CurrentLoginName()
{
    // The entry lies in storage that a later getpwuid call may overwrite, so the name is returned
    // as a string of its own. A user id without an entry gives an empty name.
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_name == nullptr)
        return {};
    return Trim(entry->pw_name);
}

DatabaseCounts CountRecords(const RecordStore& store)
{
    DatabaseCounts counts;
    counts.People = store.People.size();
    counts.Names = store.Names.size();
    counts.Notes = store.Notes.size();
    counts.Families = store.Families.size();
    // Facts and attachments are each kept in two tables, personal and family, and counted
    // together.
    counts.Facts = store.PersonalFacts.size() + store.FamilyFacts.size();
    counts.Sources = store.Sources.size();
    counts.Children = store.ChildLinks.size();
    counts.Attachments = store.PersonalAttachments.size() + store.FamilyAttachments.size();
    counts.Repositories = store.Repositories.size();
    return counts;
}

} // namespace kestrin
