#pragma once

// The windows that the list, tool and maintenance commands of the main
// window open, each as one small function the window's subsystem registers.
// A command whose window is not registered stays disabled. Each function
// shows its window modally and answers only what the command reads
// afterwards.

#include "model/go_to_kinds.h"
#include "model/records.h"

#include <functional>
#include <map>
#include <string>

namespace kestrin {

struct GenAttach;

// A picker of people or families ended: OK and the lowest id selected
// (0 when nothing was).
struct ListChoice
{
    bool Ok = false;
    RecordId Chosen = 0;
};

struct NameChoice
{
    bool Ok = false;
    const GenName* Chosen = nullptr;
};

struct AttachmentChoice
{
    bool Ok = false;
    const GenAttach* Chosen = nullptr;
    bool IsFamily = false;
};

// The events list or the search window ended with a record chosen.
struct RecordChoice
{
    bool Ok = false;
    RecordRef Record;
};

struct UserIdChoice
{
    bool Ok = false;
    bool Overwrite = false;
    // The user id made from the window's format for a person or family.
    std::function<std::string(RecordId id, bool family)> MakeUserID;
};

struct SpellingOptionsChoice
{
    bool Ok = false;
    bool DictionaryFound = true;
};

struct CommandWindows
{
    std::function<ListChoice(int mode)> PeopleList;
    std::function<ListChoice(int mode)> FamilyList;
    std::function<NameChoice()> NamesList;
    // The notes, sources, repositories and places lists shown as lists
    // (use buttons hidden, Cancel captioned "Done").
    std::function<void()> NotesList;
    std::function<void()> SourcesList;
    std::function<void()> RepositoriesList;
    std::function<void()> PlacesList;
    std::function<AttachmentChoice()> AttachmentsList;
    std::function<RecordChoice()> EventsList;
    std::function<void(const std::string& surname)> SoundexCalculator;
    std::function<void()> AttachmentLocator;
    std::function<void()> MultipleAttachments;
    std::function<RecordChoice()> Search;
    std::function<void(const GenPerson* reference)> RelationshipCalculator;
    // True when anything was replaced.
    std::function<bool()> Replace;
    std::function<void()> SpellCheck;
    std::function<SpellingOptionsChoice()> SpellingOptions;
    std::function<UserIdChoice()> ManageUserIds;
    std::function<void()> ManageLiving;
    // The strip-private wizard: true when it ended with OK. StripPrivateData
    // then strips as chosen in it.
    std::function<bool()> StripPrivateWizard;
    std::function<void()> StripPrivateData;
    std::function<void()> MergePeople;
    std::function<void()> MergePlaces;
    std::function<void()> PerformMerge;
    std::function<void()> LastMergeReport;
    std::function<void()> ReportSetup;
    std::function<void()> WebPageSetup;
    // Runs the "Web Pages" menu item of that name.
    std::function<void(const std::string& itemName)> WebPages;
};

} // namespace kestrin
