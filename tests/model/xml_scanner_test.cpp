#include "model/xml_scanner.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

constexpr size_t None = std::string_view::npos;

// What the careful scan makes of an item's content: where the item ends, or
// None when it does not end well within the text.
size_t CarefulEnd(std::string_view text, size_t from, std::string_view name)
{
    DocumentScanner scanner(text);
    DocumentScanner::Tag tag;
    tag.Name = name;
    scanner.Rebind(text, from);
    return scanner.SkipElementContent(tag) == Scan::Done ? scanner.Position() : None;
}

// The quick pass either leaves an item to the careful scan or ends it where
// that scan does.
void ExpectSameEnd(const std::string& text, std::string_view name)
{
    const size_t from = text.find('>') + 1;
    const size_t quick = QuickElementEnd(text, from, name);
    if (quick != None) {
        EXPECT_EQ(quick, CarefulEnd(text, from, name)) << text;
    }
}

TEST(XmlScanner, QuickPassEndsPlainItemsWhereTheCarefulScanDoes)
{
    const std::string items[] = {
        "<Fact ID=\"PFCT1\" Type=\"Birth\">\n\t<ReferenceID ID=\"PERS1\" />\n\t<Place>Bath &amp; "
        "Wells</Place>\n\t<Date Type=\"Single\"><StartDate><DateVal><Year>1724</Year></DateVal>"
        "</StartDate></Date>\n</Fact>",
        "<Note ID=\"NOTE1\"><Text>a &gt; b, \"quoted\" and 'single'</Text></Note>",
        "<Person ID=\"PERS2\"><Flag Value='a \"b\" > c'/><Flag Value=\"it's\"/></Person>",
        "<Name><Given></Given><Surname/></Name>",
        "<Name>text only</Name>",
        "<A><A><A></A></A></A>",
    };
    for (const std::string& item : items) {
        const std::string name = item.substr(1, item.find_first_of(" >") - 1);
        const size_t from = item.find('>') + 1;
        EXPECT_EQ(QuickElementEnd(item, from, name), item.size()) << item;
        EXPECT_EQ(CarefulEnd(item, from, name), item.size()) << item;
        ExpectSameEnd(item + "\n\t<Next>", name); // the end is the item's, not the text's
    }
}

TEST(XmlScanner, QuickPassLeavesEverythingElseToTheCarefulScan)
{
    // Comments, CDATA, instructions, mismatched or spaced end tags, a '<'
    // inside a tag, and text that ends inside the item.
    const std::string odd[] = {
        "<Note><!-- a > b --></Note>",
        "<Note><![CDATA[<x>]]></Note>",
        "<Note><?pi x?></Note>",
        "<Note><Text></Txt></Note>",
        "<Note><Text></Text ></Note>",
        "<Note><Text a=\"<\"></Text></Note>",
        "<Note><Text a=\"b\"<></Text></Note>",
        "<Note><Text>",
        "<Note><Text a=\"b></Text></Note>",
        "<Note>< Text></Text></Note>",
    };
    for (const std::string& item : odd) {
        EXPECT_EQ(QuickElementEnd(item, item.find('>') + 1, "Note"), None) << item;
    }
    // Nested as deep as the careful scan allows, and one deeper.
    for (const size_t depth : {MaxDocumentDepth, MaxDocumentDepth + 1}) {
        std::string item;
        for (size_t i = 0; i < depth; ++i) {
            item += "<a>";
        }
        for (size_t i = 0; i < depth; ++i) {
            item += "</a>";
        }
        const size_t expected = depth <= MaxDocumentDepth ? item.size() : None;
        EXPECT_EQ(QuickElementEnd(item, 3, "a"), expected) << depth;
        EXPECT_EQ(CarefulEnd(item, 3, "a"), expected) << depth;
    }
}

TEST(XmlScanner, QuickPassAgreesOnEveryDamageAndCut)
{
    // Every byte of an item in turn made into each of the bytes that mark
    // tags, and the item cut short at every length: wherever the quick pass
    // finds an end, the careful scan finds the same one.
    const std::string item =
        "<Fact ID=\"F1\" Type='Birth'>\n\t<Ref ID=\"P1\" />\n\t<Place>Bath</Place>"
        "\n\t<Date Type=\"Single\"><Year>1724</Year></Date>\n</Fact>\n<Fact>";
    for (size_t at = 1; at < item.size(); ++at) {
        for (const char c : std::string_view("<>\"'/!? \tx")) {
            std::string changed = item;
            changed[at] = c;
            ExpectSameEnd(changed, "Fact");
        }
        ExpectSameEnd(item.substr(0, at), "Fact");
    }
}

} // namespace
} // namespace kestrin
