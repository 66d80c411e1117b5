/*
 * Gives the GEDCOM import tests a store, a fixed clock and a log file in a temporary folder, made
 * afresh for each test. Import and ImportText run a snippet through ImportGedcomBytes with
 * RunOptions adding the log and clock. The test then reads store_ through NamesOf, FactsOf and
 * OnlyFact, and the log through LogText or LogEntries. A test may import several times; store_
 * then holds the last import, and pointers taken from it earlier are no longer good.
 */
#pragma once

// Imports GEDCOM snippets into a store with the log in a folder of its own.

#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"
#include "model/clock.h"
#include "model/progress.h"
#include "model/record_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kestrin {

class GedcomImportTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process number keeps test runs at the same time apart, and the test name keeps the
        // tests of one run apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("kestrin_gedimp_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left a folder of this name, and an old log in it would
        // mislead the test.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        log_ = std::make_unique<GedcomImportLog>(folder_ / "IMPORT_ERR.TXT");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The lines are joined with line feeds; a HEAD record is not added.
    GedcomImportResult Import(const std::vector<std::string>& lines,
                              GedcomImportOptions options = {})
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return ImportText(text, std::move(options));
    }
    GedcomImportResult ImportText(const std::string& text, GedcomImportOptions options = {})
    {
        options = RunOptions(std::move(options));
        NullProgress progress;
        return ImportGedcomBytes(text, "test.ged", store_, progress, options);
    }

    // The options with the test's log and clock.
    GedcomImportOptions RunOptions(GedcomImportOptions options = {})
    {
        // The log stays owned by the fixture. A log or clock set by the caller is replaced; other
        // options, such as CaseSurname, pass through.
        options.Log = log_.get();
        options.Services.Use(clock_);
        return options;
    }

    std::string LogText() const
    {
        std::ifstream in(log_->Path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The log's problem entries only (what follows the header and the
    // summary).
    std::string LogEntries() const
    {
        const std::string text = LogText();
        // The name must match the one ImportText passes in.
        const size_t start = text.find("IMPORT OF GEDCOM FILE test.ged:\n");
        // Without the heading the whole text is returned, so a failing comparison shows what the
        // log held.
        if (start == std::string::npos)
            return text;
        size_t pos = text.find('\n', start);        // end of the file-name line
        pos = text.find('\n', pos + 1);             // end of its underline
        // pos is the underline's line feed and pos + 1 that of the empty line, so the entries
        // start at pos + 2.
        std::string entries = text.substr(pos + 2); // after the empty line
        if (entries.starts_with("SUMMARY: "))
            entries.erase(0, entries.find("\n\n") + 2);
        return entries;
    }

    std::vector<const GenName*> NamesOf(RecordId personId) const
    {
        std::vector<const GenName*> out;
        for (const auto& [key, name] : store_.Names.Range(personId))
            out.push_back(&name);
        return out;
    }
    std::vector<const GenFact*> FactsOf(RecordId ownerId, bool family = false) const
    {
        std::vector<const GenFact*> out;
        // Both branches are lvalues of one type, so this picks a table without copying it and the
        // pointers refer to the store itself.
        for (const auto& [key, fact] :
             (family ? store_.FamilyFacts : store_.PersonalFacts).Range(ownerId))
            out.push_back(&fact);
        return out;
    }
    // Null both when the owner has no fact and when it has more than one.
    const GenFact* OnlyFact(RecordId ownerId, bool family = false) const
    {
        auto facts = FactsOf(ownerId, family);
        return facts.size() == 1 ? facts[0] : nullptr;
    }

    std::filesystem::path folder_;
    std::unique_ptr<GedcomImportLog> log_;
    RecordStore store_;
    FixedClock clock_{ClockDateTime{2026, 12, 16, 10, 30, 5}};
};

} // namespace kestrin
