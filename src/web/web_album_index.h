#pragma once

// The album index page: every personal and family album page found in the
// output folder, listed by name with a link to it (PERSALBUM, FAMALBUM).
// The folder, not the tags, decides: album pages stay from run to run, so
// the index lists what a visitor can reach.

#include "model/records.h"
#include "web/web_context.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

struct PersonAlbumEntry
{
    const GenPerson* Person = nullptr;
    const GenName* Name = nullptr; // preferred name, null for none
    std::string SortKey;
};

struct FamilyAlbumEntry
{
    const GenFamily* Family = nullptr;
    // The man first where the sexes say so; either may be null.
    const GenPerson* First = nullptr;
    const GenPerson* Second = nullptr;
    const GenName* FirstName = nullptr;
    const GenName* SecondName = nullptr;
    std::string SortKey;
};

// The record id of an album page's file name: kind ("P" or "F"), the id in
// decimal without leading zeros, "A" and the page extension, exactly and
// case-sensitively; 0 for any other name.
RecordId AlbumPageId(std::string_view fileName, char kind, std::string_view extension);

// Orders name keys with a-z taken as A-Z and every other character by its
// byte; a key that begins a longer one comes first.
bool AlbumKeyLess(std::string_view a, std::string_view b);

// The ids of the album pages in the output folder, each kind ascending.
struct WebAlbumPages
{
    std::vector<RecordId> People;
    std::vector<RecordId> Families;
};

// Reads the output folder once for the album pages of both kinds.
WebAlbumPages FindAlbumPages(const WebContext& context);

// The albums of people and families that still exist, sorted by name;
// from the context's AlbumPages when set, else from the folder.
std::vector<PersonAlbumEntry> ListPersonAlbums(const WebContext& context);
std::vector<FamilyAlbumEntry> ListFamilyAlbums(const WebContext& context);

std::string ExpandPersAlbumToken(const WebContext& context);
std::string ExpandFamAlbumToken(const WebContext& context);

// Sets the handlers of PERSALBUM and FAMALBUM.
void InstallAlbumIndexTokens(WebTokenHandlers& handlers);

} // namespace kestrin
