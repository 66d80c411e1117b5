// Characters XML 1.0 cannot hold never reach the store: each reader that
// takes outside text replaces them with U+FFFD, and the database writer never
// writes one, whatever the store holds.

#include "model/person_clip.h"
#include "model/record_store.h"
#include "model/xml_text.h"
#include "support/store_builder.h"
#include "text/xml_chars.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

using namespace std::string_literals;

const std::string Fffd = "\xEF\xBF\xBD";

struct Case
{
    std::string text;
    std::string clean;
};

// Each kind: NUL, another C0 control, U+FFFE, U+FFFF, a surrogate in UTF-8
// form; and what stays: tab, line feed, carriage return, U+FFFD, an emoji.
const Case Cases[] = {
    {"Mid\0dle"s, "Mid" + Fffd + "dle"},
    {"bell\x07", "bell" + Fffd},
    {"a\xEF\xBF\xBE"
     "b",
     "a" + Fffd + "b"},
    {"\xEF\xBF\xBF", Fffd},
    {"x\xED\xA0\x80y", "x" + Fffd + "y"},
    {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
    {"kept " + Fffd + " \xF0\x9F\x98\x80", "kept " + Fffd + " \xF0\x9F\x98\x80"},
};

TEST(NonXmlChars, ReplacedByTheHelperAndNeverWritten)
{
    for (const Case& c : Cases) {
        EXPECT_EQ(WithoutNonXmlChars(c.text), c.clean) << c.clean;
        // The database writer writes only what XML can hold, and the text
        // it writes reads back as the clean text.
        std::string written;
        AppendXmlEscaped(written, c.text);
        for (const std::string_view bad : {"&#x00;", "&#x07;", "&#xFFFE;", "&#xFFFF;", "&#xD800;"})
            EXPECT_EQ(written.find(bad), std::string::npos) << written;
        EXPECT_EQ(DecodeXmlText(written).value_or(""), c.clean) << written;
    }
    // References to such characters in a file read as U+FFFD (NUL as nothing).
    EXPECT_EQ(DecodeXmlText("a&#x01;b&#xFFFE;c&#x00;").value_or(""), "a" + Fffd + "b" + Fffd + "c");
}

TEST(NonXmlChars, PersonClipboardHoldsNone)
{
    RecordStore source;
    StoreBuilder b(source);
    const RecordId id = b.Person("Bell\x07", "Nul");
    const std::string clip = WritePersonClip(source, id);
    // A clip another program made may carry the references themselves.
    std::string hostile = clip;
    const size_t at = hostile.find("Nul");
    ASSERT_NE(at, std::string::npos) << clip;
    hostile.replace(at, 3, "N&#x01;ul");
    RecordStore target;
    const RecordId pasted = ReadPersonClip(target, hostile);
    ASSERT_NE(pasted, 0u);
    const auto names = target.Names.Range(pasted);
    ASSERT_NE(names.begin(), names.end());
    EXPECT_EQ(names.begin()->second.Given, "Bell" + Fffd);
    EXPECT_EQ(names.begin()->second.Surname, "N" + Fffd + "ul");
}

} // namespace
} // namespace kestrin
