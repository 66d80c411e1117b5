#pragma once

// A database filled by a StoreBuilder and then marked unmodified, for the
// page view tests.

#include "model/code_tables.h"
#include "model/database.h"

#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrin {

class PageViewTest : public ::testing::Test
{
  protected:
    // Builds into a fresh store and hands it to the database.
    template <class Fill> void Make(Fill fill)
    {
        RecordStore store;
        StoreBuilder b(store);
        fill(b);
        db.ReplaceContents(store);
        db.SetModified(false);
        notices.clear();
    }

    static int32_t PersonalCode(std::string_view tag)
    {
        return PersonalFacts().FindByTag(tag)->Code;
    }
    static int32_t FamilyCode(std::string_view tag) { return FamilyFacts().FindByTag(tag)->Code; }

    Database db;
    std::vector<ChangeNotice> notices;
    Subscription subscription =
        db.Subscribe([this](const ChangeNotice& n) { notices.push_back(n); });
};

} // namespace kestrin
