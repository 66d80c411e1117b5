/*
 * Builds the output in buffer_ and passes it to the sink when it grows large, on Flush and at
 * Finish. A start tag stays open after StartElement so that attributes can follow; the next child,
 * text, comment or EndElement completes it. The stack open_ supplies both the indentation and the
 * name for each end tag. Once the sink has reported a failure, it is not called again, and Finish
 * returns false.
 */
#include "model/xml_writer.h"

#include "model/xml_text.h"

namespace kestrin {

namespace {
constexpr size_t FlushSize = 1 << 20;
}

XmlWriter::XmlWriter(Layout layout, Sink sink) : layout_(layout), sink_(std::move(sink))
{
    // FlushIfLarge runs only when an element ends, so the buffer can pass FlushSize; the extra
    // 4096 bytes take up a small excess without a new allocation.
    buffer_.reserve(FlushSize + 4096);
}

XmlWriter::XmlWriter(Sink sink, const XmlWriter& inside)
    : layout_(inside.layout_), sink_(std::move(sink)), open_(inside.open_), anything_(true)
{
    buffer_.reserve(FlushSize + 4096);
}

void XmlWriter::Flush()
{
    if (!failed_ && !buffer_.empty() && !sink_(buffer_)) {
        failed_ = true;
    }
    buffer_.clear();
}

void XmlWriter::Pass(std::string_view text)
{
    Flush();
    if (!failed_ && !text.empty() && !sink_(text)) {
        failed_ = true;
    }
}

void XmlWriter::FlushIfLarge()
{
    if (buffer_.size() >= FlushSize) {
        if (!failed_ && !sink_(buffer_)) {
            failed_ = true;
        }
        buffer_.clear();
    }
}

void XmlWriter::BeginLine()
{
    if (layout_ == Layout::Plain) {
        if (anything_) {
            buffer_ += "\r\n";
        }
        buffer_.append(open_.size(), '\t');
    }
    anything_ = true;
}

void XmlWriter::CloseStartTag()
{
    if (startTagOpen_) {
        buffer_ += '>';
        startTagOpen_ = false;
    }
}

void XmlWriter::Declaration(std::string_view version, std::string_view encoding,
                            std::string_view standalone)
{
    BeginLine();
    buffer_ += "<?xml ";
    const std::pair<std::string_view, std::string_view> attributes[] = {
        {"version", version}, {"encoding", encoding}, {"standalone", standalone}};
    for (const auto& [name, value] : attributes) {
        if (!value.empty()) {
            buffer_.append(name);
            buffer_ += "=\"";
            buffer_.append(value);
            buffer_ += "\" ";
        }
    }
    buffer_ += "?>";
}

void XmlWriter::StartElement(std::string_view name)
{
    CloseStartTag();
    if (!open_.empty()) {
        open_.back().HasChildren = true;
    }
    BeginLine();
    buffer_ += '<';
    buffer_.append(name);
    // Pushed after BeginLine, so the line is indented by the parents alone: two open elements give
    // two tabs.
    open_.push_back(Open{name});
    startTagOpen_ = true;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value)
{
    buffer_ += ' ';
    buffer_.append(name);
    buffer_ += "=\"";
    AppendXmlEscaped(buffer_, value);
    buffer_ += '"';
}

void XmlWriter::Text(std::string_view text)
{
    CloseStartTag();
    // Set for an empty text too, so the element then gets a separate end tag instead of " />".
    open_.back().HasText = true;
    AppendXmlEscaped(buffer_, text);
}

void XmlWriter::EndElement()
{
    // A copy, because pop_back destroys the entry; at least one element must be open.
    const Open element = open_.back();
    open_.pop_back();
    if (!element.HasChildren && !element.HasText) {
        buffer_ += " />";
        startTagOpen_ = false;
    } else {
        CloseStartTag();
        if (element.HasChildren && layout_ == Layout::Plain) {
            buffer_ += "\r\n";
            buffer_.append(open_.size(), '\t');
        }
        buffer_ += "</";
        buffer_.append(element.Name);
        buffer_ += '>';
    }
    FlushIfLarge();
}

void XmlWriter::Comment(std::string_view text)
{
    CloseStartTag();
    if (!open_.empty()) {
        open_.back().HasChildren = true;
    }
    BeginLine();
    buffer_ += "<!--";
    // Written unescaped, so the text must not contain "--", which XML forbids in a comment.
    buffer_.append(text);
    buffer_ += "-->";
}

void XmlWriter::TextElement(std::string_view name, std::string_view text)
{
    StartElement(name);
    Text(text);
    EndElement();
}

bool XmlWriter::Finish()
{
    // Adds a line end at each call and closes no open elements, so every EndElement has to come
    // before it.
    if (layout_ == Layout::Plain) {
        buffer_ += "\r\n";
    }
    if (!failed_ && !buffer_.empty() && !sink_(buffer_)) {
        failed_ = true;
    }
    buffer_.clear();
    return !failed_;
}

} // namespace kestrin
