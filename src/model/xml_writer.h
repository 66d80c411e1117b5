#pragma once

// A streaming writer for the database file and the person clip. It writes
// elements as they come, without building a document, in one of two
// layouts: plain (one element a line, one tab a level, CR LF line ends) or
// compact (no line ends, no indentation). Output is collected in a buffer
// and handed to a sink in large pieces.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class XmlWriter
{
  public:
    enum class Layout { Plain, Compact };
    // Receives the output; returns false to report a failed write.
    using Sink = std::function<bool(std::string_view)>;

    XmlWriter(Layout layout, Sink sink);
    // A writer that goes on inside the elements open in another, after
    // their first child (so none of their start tags is still open), into a
    // sink of its own: what several such writers write in turn, passed on
    // through the other, is what the other would have written itself.
    XmlWriter(Sink sink, const XmlWriter& inside);

    // The declaration, with those attributes that are not empty.
    void Declaration(std::string_view version, std::string_view encoding,
                     std::string_view standalone);
    // Element and attribute names must outlive the writer (string literals).
    void StartElement(std::string_view name);
    // Only between StartElement and the element's first child or text.
    void Attribute(std::string_view name, std::string_view value);
    // The element's text; an element holds text or children, not both.
    void Text(std::string_view text);
    void EndElement();
    void Comment(std::string_view text);

    // A whole element holding one text.
    void TextElement(std::string_view name, std::string_view text);

    // Writes what is left, the final line end of the plain layout included.
    // False when the sink reported a failure at any time.
    bool Finish();
    // Hands everything written so far to the sink, without ending it: for
    // a writer made to go on inside another.
    void Flush();
    // Hands text that a writer going on inside this one wrote to the sink,
    // after what this one wrote before.
    void Pass(std::string_view text);
    bool Failed() const { return failed_; }

  private:
    struct Open
    {
        std::string_view Name;
        bool HasChildren = false;
        bool HasText = false;
    };

    void CloseStartTag();
    void BeginLine();
    void FlushIfLarge();

    Layout layout_;
    Sink sink_;
    std::string buffer_;
    std::vector<Open> open_;
    bool startTagOpen_ = false;
    bool anything_ = false;
    bool failed_ = false;
};

} // namespace kestrin
