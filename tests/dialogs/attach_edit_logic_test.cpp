/*
 * Pins down how the attachment editor's helpers decide whether an edit counts as a change,
 * describe a file in its box and clean the memo's text. The tests use plain GenAttach values and
 * strings, without a window.
 */
#include "dialogs/attach_edit_logic.h"

#include <gtest/gtest.h>

using namespace kestrin;

TEST(AttachEditLogic, WhatCountsAsAChange)
{
    GenAttach stored;
    stored.ReferenceID = 4;
    stored.Filename = "/p/mill.jpg";
    stored.Fileinfo = "image/jpeg";
    stored.Detail = "line one\r\nline two";
    stored.SourceID = 2;
    stored.ID = 9;
    struct Case
    {
        const char* what;
        // A plain function pointer, so a case's lambda cannot capture anything.
        void (*change)(GenAttach&);
        bool changed;
    } cases[] = {
        {"nothing", [](GenAttach&) {}, false},
        {"carriage returns only", [](GenAttach& a) { a.Detail = "line one\nline two"; }, false},
        {"owner", [](GenAttach& a) { a.ReferenceID = 5; }, false},
        {"detail", [](GenAttach& a) { a.Detail = "line one"; }, true},
        {"source", [](GenAttach& a) { a.SourceID = 3; }, true},
        {"source removed", [](GenAttach& a) { a.SourceID = 0; }, true},
        {"own id", [](GenAttach& a) { a.ID = 10; }, true},
        {"flags", [](GenAttach& a) { a.Flags = GenAttach::FamilyAttachFlag; }, true},
        {"file name", [](GenAttach& a) { a.Filename = "/p/other.jpg"; }, true},
        {"file information", [](GenAttach& a) { a.SetReportTag(); }, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's change does not carry over into the next.
        GenAttach working = stored;
        c.change(working);
        EXPECT_EQ(AttachIsChanged(working, stored), c.changed) << c.what;
    }
}

TEST(AttachEditLogic, FileBoxLines)
{
    GenAttach typed;
    typed.Filename = "C:\\Family\\Scans\\deed.jpg";
    // The tag after the bar must not show in the file type. In the second attachment the tag
    // stands alone, so the whole Filetype line is left out.
    typed.Fileinfo = "image/jpeg|#TAGGED4REPORT#";
    EXPECT_EQ(AttachFileLines(typed),
              (std::vector<std::string>{"Filename: deed.jpg", "Filetype: image/jpeg",
                                        "Location: C:\\Family\\Scans"}));
    GenAttach untyped;
    untyped.Filename = "/home/ann/notes/";
    untyped.Fileinfo = "#TAGGED4REPORT#";
    EXPECT_EQ(AttachFileLines(untyped),
              (std::vector<std::string>{"Filename: ", "Location: /home/ann/notes"}));
}

TEST(AttachEditLogic, DetailIsStoredWithLineFeeds)
{
    // Carriage returns are dropped, not turned into line feeds, so a lone one joins its
    // neighbours: b and c become bc.
    EXPECT_EQ(DetailFromMemo("a\r\nb\rc\n"), "a\nbc\n");
    EXPECT_EQ(DetailFromMemo(""), "");
}
