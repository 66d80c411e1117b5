// Reads arbitrary bytes as RTF into a document, and as a stored text into an
// edit control and back. The RTF must give a document that lays out and holds
// no link or object; the text that comes back must be UTF-8 with every tag it
// opens closed. (A second trip may differ from the first: taking tags out can
// join the text around them into a new tag, "<h<b>r>" into "<hr>".)

#include "richtext/ui/rich_edit.h"
#include "richtext/ui/rtf_reader.h"
#include "text/str_utils.h"
#include "text/win1252.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

// Qt keeps the font fallback patterns it asks fontconfig for until the end of
// the process, in memory the leak checker cannot see it hold.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_reader_fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return 0;
}

namespace {

// Occurrences of an ASCII tag, A-Z matched without regard to case.
size_t CountTag(std::string_view text, std::string_view tag)
{
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++pos)
        count += kestrin::MatchesAsciiNoCaseAt(text, pos, tag) ? 1 : 0;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    QTextDocument document;
    kestrin::ReadRtfIntoDocument(bytes, document);
    document.documentLayout()->documentSize();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() || format.objectType() != QTextFormat::NoObject)
                std::abort();
        }
    }

    QTextEdit edit;
    kestrin::LoadMarkupIntoRichEdit(&edit, bytes);
    const std::string stored = kestrin::RichEditToMarkup(&edit);
    if (!kestrin::IsValidUtf8(stored))
        std::abort();
    for (const auto& [opening, closing] :
         {std::pair{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}}) {
        if (CountTag(stored, opening) > CountTag(stored, closing))
            std::abort();
    }
    return 0;
}
