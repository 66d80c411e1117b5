/*
 * Checks XML text escaping, decoding and the writer's exact output. The first table runs in both
 * directions, so an escape that DecodeXmlText cannot undo fails as well as one that is spelled
 * wrongly. The second table decodes only, and the last test sends one fixed series of writer calls
 * through both layouts.
 */
#include "model/xml_text.h"
#include "model/xml_writer.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

std::string Escaped(std::string_view text)
{
    std::string out;
    AppendXmlEscaped(out, text);
    return out;
}

TEST(XmlText, EscapesToPrintableAsciiAndReadsBack)
{
    struct Case
    {
        std::string text;
        std::string written;
    };
    // Characters found in Windows-1252 are written as that byte in two digits, so € becomes
    // &#x80;. Others use their code point in at least four digits, so Ł becomes &#x0141;. Leading
    // blanks are escaped because decoding skips raw ones; trailing blanks survive as they are.
    const Case cases[] = {
        {"<a & \"b\" 'c'>", "&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;"},
        {"line1\r\nline2", "line1&#x0D;&#x0A;line2"},
        {"Café", "Caf&#xE9;"},
        {"€ and Š", "&#x80; and &#x8A;"},
        {"del\x7F", "del&#x7F;"},
        {"Łódź 😀", "&#x0141;&#xF3;d&#x017A; &#x1F600;"},
        {"  lead", "&#x20;&#x20;lead"},
        {"trail  ", "trail  "},
        {"tab\there", "tab&#x09;here"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Escaped(c.text), c.written) << c.text;
        // The fallback text makes an absent result show up as a plain mismatch instead of an
        // exception.
        EXPECT_EQ(DecodeXmlText(c.written).value_or("<none>"), c.text) << c.written;
    }
}

TEST(XmlText, DecodesOlderFilesAndOddReferences)
{
    struct Case
    {
        std::string raw;
        // nullopt means that no text is present, which is not the same as an empty string.
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"&#x41;", "A"},            // a reference a user typed reads as its byte
        {"&#xe9;", "é"},            // lower-case digits
        {"&#x0D;&#x0A;x", "\r\nx"}, // a note that begins with a line break keeps it
        {"  &#x20;x", " x"},        // raw blanks skipped, referenced blank kept
        {"\n\t  ab  ", "ab  "},
        {"&#x0D;&#x0A;", std::nullopt}, // white space only counts as absent
        {"   ", std::nullopt},
        {"a &b; &#65; &", "a &b; &#65; &"}, // not references: the & stays
        {"&#x00;x", "x"},                   // never a NUL in a text
        {"&#x20AC;", "€"},                  // a longer reference is a code point
        {"caf\xE9", "café"},                // raw bytes that are not UTF-8 read as Windows-1252
        {"&#x4", "&#x4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeXmlText(c.raw), c.text) << c.raw;
    }
}

TEST(XmlWriter, PlainAndCompactLayouts)
{
    auto write = [](XmlWriter::Layout layout) {
        std::string text;
        // Appending makes the result independent of how many pieces the writer hands over.
        XmlWriter out(layout, [&](std::string_view data) {
            text.append(data);
            return true;
        });
        out.Declaration("1.0", "UTF-8", "yes");
        out.StartElement("Root");
        out.Attribute("a", "1");
        out.StartElement("Empty");
        // Closed with no content, this becomes a single <Empty /> tag, whereas TextElement with an
        // empty string below keeps its pair of tags.
        out.EndElement();
        out.Comment(" note ");
        out.TextElement("Text", "x<y");
        out.TextElement("Blank", "");
        out.StartElement("Outer");
        out.StartElement("Inner");
        out.Attribute("ID", "PERS1");
        // The three calls close Inner, Outer and Root in that order.
        out.EndElement();
        out.EndElement();
        out.EndElement();
        EXPECT_TRUE(out.Finish());
        return text;
    };
    EXPECT_EQ(write(XmlWriter::Layout::Plain),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
              "<Root a=\"1\">\r\n"
              "\t<Empty />\r\n"
              "\t<!-- note -->\r\n"
              "\t<Text>x&lt;y</Text>\r\n"
              "\t<Blank></Blank>\r\n"
              "\t<Outer>\r\n"
              "\t\t<Inner ID=\"PERS1\" />\r\n"
              "\t</Outer>\r\n"
              "</Root>\r\n");
    // Compact drops just the line breaks and tabs; the blank before ?> and /> stays.
    EXPECT_EQ(write(XmlWriter::Layout::Compact),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"
              "<Root a=\"1\"><Empty /><!-- note --><Text>x&lt;y</Text><Blank></Blank>"
              "<Outer><Inner ID=\"PERS1\" /></Outer></Root>");
}

} // namespace
} // namespace kestrin
