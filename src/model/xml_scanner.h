#pragma once

// Finding the pieces of an XML document without building a tree of it: the
// database loader cuts a file into items this way and hands them to workers
// that parse them.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace kestrin {

// Nesting deeper than this is not a database file.
constexpr size_t MaxDocumentDepth = 64;

// The end of the element named name whose content starts at from: the
// position after its end tag. A quick pass for items as this program writes
// them; npos wherever DocumentScanner's careful one has to judge (comments,
// CDATA, processing instructions, anything malformed, nesting too deep, the
// end of the text), which then reads the element again from the same place.
// Wherever it finds an end, the careful pass finds the same.
size_t QuickElementEnd(std::string_view text, size_t from, std::string_view name);

// What one look at the window found: the piece is whole (Done), the window
// ends before it could be told (More), or the bytes are not what a database
// file holds (Damaged, with the place and reason kept by the scanner).
enum class Scan { Done, More, Damaged };

class DocumentScanner
{
  public:
    explicit DocumentScanner(std::string_view text) : text_(text) {}

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // Ends a tag's name.
    static bool IsNameEnd(char c) { return IsSpace(c) || c == '/' || c == '>' || c == '<'; }

    // Skips the declaration, comments, processing instructions and a
    // document type (never interpreted) up to the root's start tag.
    Scan SkipProlog()
    {
        switch (Starts("\xEF\xBB\xBF")) {
        case Match::Yes:
            pos_ += 3;
            break;
        case Match::Partly:
            return Scan::More;
        case Match::No:
            break;
        }
        while (true) {
            SkipSpace();
            if (pos_ >= text_.size()) {
                return Scan::More;
            }
            if (text_[pos_] != '<') {
                return Damaged(pos_, "it is not an XML document");
            }
            if (pos_ + 1 >= text_.size()) {
                return Scan::More;
            }
            Scan skipped = Scan::Done;
            if (text_[pos_ + 1] == '?') {
                skipped = SkipPast(2, "?>", "a declaration");
            } else if (const Match comment = Starts("<!--"); comment != Match::No) {
                skipped = comment == Match::Partly ? Scan::More : SkipPast(4, "-->", "a comment");
            } else if (const Match doctype = Starts("<!DOCTYPE"); doctype != Match::No) {
                skipped = doctype == Match::Partly ? Scan::More : SkipDoctype();
            } else {
                return Scan::Done;
            }
            if (skipped != Scan::Done) {
                return skipped;
            }
        }
    }

    struct Tag
    {
        std::string_view Name;
        size_t Start = 0; // the '<'
        size_t ContentStart = 0;
        bool Empty = false; // closed by "/>"
    };

    // Reads the start tag at the current position.
    Scan ReadStartTag(Tag& tag)
    {
        if (pos_ >= text_.size()) {
            return Scan::More;
        }
        if (text_[pos_] != '<') {
            return Damaged(pos_, "a tag is malformed");
        }
        tag.Start = pos_;
        size_t p = pos_ + 1;
        const size_t nameStart = p;
        while (p < text_.size() && !IsNameEnd(text_[p])) {
            ++p;
        }
        if (p >= text_.size()) {
            return Awaiting(pos_, "a tag");
        }
        if (p == nameStart) {
            return Damaged(pos_, "a tag is malformed");
        }
        tag.Name = text_.substr(nameStart, p - nameStart);
        char quote = 0;
        size_t quoteStart = 0;
        for (; p < text_.size(); ++p) {
            const char c = text_[p];
            if (c == '<') {
                // Never part of a tag, not even of a quoted value.
                return Damaged(quote != 0 ? quoteStart : tag.Start,
                               quote != 0 ? "a value in quotes is not closed"
                                          : "a tag is malformed");
            }
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
                quoteStart = p;
            } else if (c == '>') {
                tag.Empty = text_[p - 1] == '/';
                pos_ = p + 1;
                tag.ContentStart = pos_;
                return Scan::Done;
            }
        }
        return quote != 0 ? Awaiting(quoteStart, "a value in quotes")
                          : Awaiting(tag.Start, "a tag");
    }

    enum class Next { StartTag, EndTag };

    // Moves over text, comments, CDATA and processing instructions to the
    // next start or end tag, and says which it is.
    Scan Advance(Next& next)
    {
        while (true) {
            const size_t lt = text_.find('<', pos_);
            if (lt == std::string_view::npos) {
                pos_ = text_.size();
                return Scan::More;
            }
            pos_ = lt;
            if (pos_ + 1 >= text_.size()) {
                return Scan::More;
            }
            const char second = text_[pos_ + 1];
            Scan skipped = Scan::Done;
            if (second == '/') {
                next = Next::EndTag;
                return Scan::Done;
            }
            if (second == '?') {
                skipped = SkipPast(2, "?>", "a processing instruction");
            } else if (second != '!') {
                next = Next::StartTag;
                return Scan::Done;
            } else if (const Match comment = Starts("<!--"); comment != Match::No) {
                skipped = comment == Match::Partly ? Scan::More : SkipPast(4, "-->", "a comment");
            } else if (const Match cdata = Starts("<![CDATA["); cdata != Match::No) {
                skipped =
                    cdata == Match::Partly ? Scan::More : SkipPast(9, "]]>", "a CDATA section");
            } else {
                return Damaged(pos_, "a declaration is out of place");
            }
            if (skipped != Scan::Done) {
                return skipped;
            }
        }
    }

    // Reads the end tag at the current position, which must close name.
    Scan ReadEndTag(std::string_view name)
    {
        const size_t gt = text_.find('>', pos_);
        if (gt == std::string_view::npos) {
            return Scan::More;
        }
        std::string_view found = text_.substr(pos_ + 2, gt - pos_ - 2);
        while (!found.empty() && IsSpace(found.back())) {
            found.remove_suffix(1);
        }
        if (found != name) {
            return Damaged(pos_, "elements are not properly nested");
        }
        pos_ = gt + 1;
        return Scan::Done;
    }

    // Moves past the end of the element whose start tag was just read.
    Scan SkipElementContent(const Tag& tag)
    {
        if (tag.Empty) {
            return Scan::Done;
        }
        // The names of the open elements, in a list kept from item to item.
        std::vector<std::string_view>& open = open_;
        open.assign(1, tag.Name);
        while (!open.empty()) {
            Next next = Next::StartTag;
            if (const Scan found = Advance(next); found != Scan::Done) {
                return found;
            }
            if (next == Next::EndTag) {
                if (const Scan closed = ReadEndTag(open.back()); closed != Scan::Done) {
                    return closed;
                }
                open.pop_back();
                continue;
            }
            Tag inner;
            if (const Scan read = ReadStartTag(inner); read != Scan::Done) {
                return read;
            }
            if (!inner.Empty) {
                if (open.size() >= MaxDocumentDepth) {
                    return Damaged(inner.Start, "elements are nested too deeply");
                }
                open.push_back(inner.Name);
            }
        }
        return Scan::Done;
    }

    // The same for an item as this program writes it, in one quick pass
    // where it can tell (see QuickElementEnd).
    Scan SkipItemContent(const Tag& tag)
    {
        if (!tag.Empty) {
            if (const size_t end = QuickElementEnd(text_, pos_, tag.Name);
                end != std::string_view::npos) {
                pos_ = end;
                return Scan::Done;
            }
        }
        return SkipElementContent(tag);
    }

    size_t Position() const { return pos_; }
    // Where the damage was found, and what it is.
    size_t DamageAt() const { return damageAt_; }
    const char* Damage() const { return damage_; }
    // What was still open when the window ended (null when only the element
    // was), and where it started.
    const char* Unfinished() const { return unfinished_; }
    size_t UnfinishedAt() const { return unfinishedAt_; }

    // Goes on over another text (a window that has moved) from pos.
    void Rebind(std::string_view text, size_t pos)
    {
        text_ = text;
        pos_ = pos;
        unfinished_ = nullptr;
    }

  private:
    enum class Match { Yes, No, Partly };

    // Whether the text at the position starts with prefix; Partly when the
    // window ends within what would match.
    Match Starts(std::string_view prefix) const
    {
        const std::string_view rest = text_.substr(pos_);
        if (rest.starts_with(prefix)) {
            return Match::Yes;
        }
        return rest.size() < prefix.size() && prefix.starts_with(rest) ? Match::Partly : Match::No;
    }

    Scan Damaged(size_t at, const char* what)
    {
        damageAt_ = at;
        damage_ = what;
        return Scan::Damaged;
    }

    Scan Awaiting(size_t at, const char* what)
    {
        unfinishedAt_ = at;
        unfinished_ = what;
        return Scan::More;
    }

    void SkipSpace()
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            ++pos_;
        }
    }

    // Moves past the first end after the opening bytes at the position.
    // Only the end of the window can be told from here: an item too long or
    // a file cut short is the caller's to judge.
    Scan SkipPast(size_t opening, std::string_view end, const char* what)
    {
        const size_t found = text_.find(end, pos_ + opening);
        if (found == std::string_view::npos) {
            return Awaiting(pos_, what);
        }
        pos_ = found + end.size();
        return Scan::Done;
    }

    Scan SkipDoctype()
    {
        int brackets = 0;
        for (size_t p = pos_; p < text_.size(); ++p) {
            if (text_[p] == '[') {
                ++brackets;
            } else if (text_[p] == ']') {
                --brackets;
            } else if (text_[p] == '>' && brackets <= 0) {
                pos_ = p + 1;
                return Scan::Done;
            }
        }
        return Awaiting(pos_, "a document type");
    }

    std::string_view text_;
    std::vector<std::string_view> open_;
    size_t pos_ = 0;
    size_t damageAt_ = 0;
    const char* damage_ = "";
    size_t unfinishedAt_ = 0;
    const char* unfinished_ = nullptr;
};

} // namespace kestrin
