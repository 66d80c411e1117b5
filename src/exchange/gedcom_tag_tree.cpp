#include "exchange/gedcom_tag_tree.h"

#include "exchange/gedcom_log.h"
#include "text/byte_scan.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kestrin {

namespace {

bool IsWhite(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t';
}

// The common-line split reads a tag as one little-endian word.
constexpr bool WordScan = std::endian::native == std::endian::little;

// Where the parts of one line lie in the buffer it was split in.
struct LineSpans
{
    size_t LineBegin = 0;
    int32_t Level = -1;
    size_t XrefBegin = 0, XrefLength = 0;
    size_t TagBegin = 0, TagLength = 0;
    size_t PointerBegin = 0, PointerLength = 0;
    size_t ValueBegin = 0, ValueLength = 0, RawValueLength = 0;
    // The tag packed into a number, first byte lowest, when it has at most
    // eight bytes and the line was split by SplitCommonLine.
    bool HasTagKey = false;
    uint64_t TagKey = 0;
};

int32_t ParseLevel(std::string_view token)
{
    if (token.empty())
        return -1;
    int32_t level = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return -1;
        level = level * 10 + (c - '0');
        if (level >= GedcomLevelTooDeep)
            level = GedcomLevelTooDeep; // stays put: no overflow however long the token
    }
    return level;
}

// A pointer is a single token @...@ with no "@" inside, that is neither an
// escaped "@@" nor a calendar escape "@#D...@".
bool IsPointerToken(std::string_view token)
{
    if (token.size() < 3 || token.front() != '@' || token.back() != '@')
        return false;
    if (token[1] == '@' || token[1] == '#')
        return false;
    return token.substr(1, token.size() - 2).find('@') == std::string_view::npos;
}

// Turns "@@" into "@" in the value buf[begin, end) where it stands and
// answers where the value now ends; the value ends the line, so the bytes
// freed at its end are simply no longer part of it. Most values have no "@"
// at all and are left alone.
size_t UnescapeValue(char* buf, size_t begin, size_t end)
{
    const void* at = begin < end ? std::memchr(buf + begin, '@', end - begin) : nullptr;
    if (!at)
        return end;
    size_t out = size_t(static_cast<const char*>(at) - buf);
    for (size_t in = out; in < end; ++in) {
        buf[out++] = buf[in];
        if (buf[in] == '@' && in + 1 < end && buf[in + 1] == '@')
            ++in;
    }
    return out;
}

// Splits what follows a line's tag in place: rest is the blank or tab that
// ended the tag, or the line's end. A leading pointer is upper-cased; the
// value is unescaped where it stands.
void SplitAfterTag(char* buf, size_t rest, size_t end, LineSpans& s)
{
    size_t p = rest;
    while (p < end && IsWhite(buf[p]))
        ++p;
    s.PointerBegin = s.PointerLength = 0;
    if (p < end && buf[p] == '@') {
        size_t q = p;
        while (q < end && !IsSeparator(buf[q]))
            ++q;
        if (IsPointerToken(std::string_view(buf + p, q - p))) {
            s.PointerBegin = p;
            s.PointerLength = q - p;
            rest = q;
        }
    }

    if (rest < end && buf[rest] == ' ')
        ++rest;
    const size_t out = UnescapeValue(buf, rest, end);
    s.ValueBegin = rest;
    s.RawValueLength = out - rest;
    size_t valueEnd = out;
    while (valueEnd > rest && IsWhite(buf[valueEnd - 1]))
        --valueEnd;
    s.ValueLength = valueEnd - rest;

    for (size_t i = 0; i < s.PointerLength; ++i)
        buf[s.PointerBegin + i] = AsciiUpper(buf[s.PointerBegin + i]);
}

// Splits the line buf[begin, end) in place: the value is unescaped where it
// stands and the labels are upper-cased; the tag stays as written (the tree
// keeps an upper-case copy of it). The line has no leading
// white space and no terminator.
LineSpans SplitInPlace(char* buf, size_t begin, size_t end)
{
    LineSpans s;
    s.LineBegin = begin;
    size_t pos = begin;
    auto nextToken = [&](size_t& tokenBegin, size_t& tokenLength) {
        while (pos < end && IsSeparator(buf[pos]))
            ++pos;
        tokenBegin = pos;
        while (pos < end && !IsSeparator(buf[pos]))
            ++pos;
        tokenLength = pos - tokenBegin;
    };

    size_t levelBegin = 0, levelLength = 0;
    nextToken(levelBegin, levelLength);
    s.Level = ParseLevel(std::string_view(buf + levelBegin, levelLength));

    size_t second = 0, secondLength = 0;
    nextToken(second, secondLength);
    if (secondLength > 2 && buf[second] == '@' && buf[second + secondLength - 1] == '@') {
        s.XrefBegin = second;
        s.XrefLength = secondLength;
        nextToken(s.TagBegin, s.TagLength);
    } else {
        s.TagBegin = second;
        s.TagLength = secondLength;
    }
    // The rest starts with the blank or tab that ended the tag.
    SplitAfterTag(buf, s.TagLength > 0 ? s.TagBegin + s.TagLength : end, end, s);

    for (size_t i = 0; i < s.XrefLength; ++i)
        buf[s.XrefBegin + i] = AsciiUpper(buf[s.XrefBegin + i]);
    return s;
}

// Splits, as SplitInPlace would, a line of the shape nearly every line of a
// file has: a one-digit level, one blank, and a tag of up to eight bytes
// that is no xref. The tag is read, upper-cased and packed as one word.
// Answers false, having changed nothing, for any other line; buf holds at
// least size bytes.
bool SplitCommonLine(char* buf, size_t begin, size_t end, size_t size, LineSpans& s)
{
    constexpr size_t word = sizeof(uint64_t);
    const size_t tagBegin = begin + 2;
    if (!WordScan || tagBegin >= end || size - tagBegin < word || buf[begin] < '0' ||
        buf[begin] > '9' || buf[begin + 1] != ' ')
        return false;
    uint64_t bytes = 0;
    std::memcpy(&bytes, buf + tagBegin, word);
    const size_t tagLength = std::min<size_t>(BytesBeforeBlank(bytes), end - tagBegin);
    const size_t tagEnd = tagBegin + tagLength;
    if (tagLength == 0 || buf[tagBegin] == '@' || (tagEnd < end && !IsSeparator(buf[tagEnd])))
        return false;
    const uint64_t mask = tagLength == word ? ~uint64_t(0) : (uint64_t(1) << (8 * tagLength)) - 1;
    // The line keeps its tag as written, for the log to quote.
    const uint64_t tag = UpperAsciiBytes(bytes & mask);
    // Field by field: clearing the whole struct costs more than the rest.
    s.LineBegin = begin;
    s.Level = buf[begin] - '0';
    s.XrefBegin = s.XrefLength = 0;
    s.TagBegin = tagBegin;
    s.TagLength = tagLength;
    s.HasTagKey = true;
    s.TagKey = tag;
    SplitAfterTag(buf, tagEnd, end, s);
    return true;
}

// The number of lines of a text, told from a few samples of it: enough to
// size the node array without a pass over the whole file.
size_t ExpectedLineCount(std::string_view text)
{
    constexpr size_t sampleBytes = 64 * 1024;
    constexpr size_t samples = 4;
    const bool whole = text.size() <= samples * sampleBytes;
    size_t lf = 0, cr = 0, sampled = 0;
    for (size_t i = 0; i < (whole ? 1 : samples); ++i) {
        const std::string_view sample =
            whole ? text
                  : text.substr((text.size() - sampleBytes) / (samples - 1) * i, sampleBytes);
        lf += size_t(std::count(sample.begin(), sample.end(), '\n'));
        cr += size_t(std::count(sample.begin(), sample.end(), '\r'));
        sampled += sample.size();
    }
    // CR LF ends a line as LF alone does; CR alone only where there is no LF.
    const size_t ends = lf > 0 ? lf : cr;
    if (whole)
        return ends + 1;
    return size_t(double(ends) / double(sampled) * double(text.size()) * 1.02) + 1;
}

} // namespace

GedcomLine SplitGedcomLine(std::string_view line)
{
    std::string buf(line);
    const LineSpans s = SplitInPlace(buf.data(), 0, buf.size());
    GedcomLine result;
    result.Level = s.Level;
    result.Xref = buf.substr(s.XrefBegin, s.XrefLength);
    result.Tag = buf.substr(s.TagBegin, s.TagLength);
    for (char& c : result.Tag)
        c = AsciiUpper(c);
    result.Pointer = buf.substr(s.PointerBegin, s.PointerLength);
    result.Value = buf.substr(s.ValueBegin, s.ValueLength);
    result.RawValue = buf.substr(s.ValueBegin, s.RawValueLength);
    return result;
}

GedcomProbeResult ProbeGedcomBytes(std::string_view start)
{
    std::string_view first = start.substr(0, 255);
    if (const size_t lf = first.find('\n'); lf != std::string_view::npos)
        first = first.substr(0, lf + 1);
    GedcomProbeResult result;
    result.LineTerminator = first.find('\r') != std::string_view::npos ? '\r' : '\n';
    if (first.substr(0, 3) == "\xEF\xBB\xBF")
        result.ByteOrderMark = 1;
    else if (first.substr(0, 2) == "\xFF\xFE" || first.substr(0, 2) == "\xFE\xFF")
        result.ByteOrderMark = 2;
    return result;
}

GedcomProbeResult ProbeGedcomFile(std::istream& stream)
{
    stream.clear();
    stream.seekg(0);
    char buf[255];
    stream.read(buf, sizeof buf);
    const auto got = static_cast<size_t>(std::max<std::streamsize>(stream.gcount(), 0));
    stream.clear();
    stream.seekg(0);
    return ProbeGedcomBytes(std::string_view(buf, got));
}

// TagNode

std::string_view GedcomTree::XrefOf(uint32_t index) const
{
    if (index == 0)
        return {};
    // The level, the xref and the tag all lie before the value.
    const NodeData& d = nodes_[index];
    const std::string_view text = text_;
    const size_t limit = ValueBeginOf(index);
    size_t pos = d.LineOffset;
    while (pos < limit && !IsSeparator(text[pos]))
        ++pos;
    while (pos < limit && IsSeparator(text[pos]))
        ++pos;
    const size_t begin = pos;
    while (pos < limit && !IsSeparator(text[pos]))
        ++pos;
    if (pos - begin > 2 && text[begin] == '@' && text[pos - 1] == '@')
        return text.substr(begin, pos - begin);
    return {};
}

std::string_view GedcomTree::PointerOf(uint32_t index) const
{
    const NodeData& d = nodes_[index];
    if ((d.TagAndLevel & HasPointer) == 0)
        return {};
    // The value starts right after the pointer or after the one blank that
    // follows it; the pointer has no "@" between its first and last.
    const std::string_view text = text_;
    const size_t valueBegin = ValueBeginOf(index);
    const size_t end = text[valueBegin - 1] == '@' ? valueBegin : valueBegin - 1;
    size_t begin = end - 2;
    while (text[begin] != '@')
        --begin;
    return text.substr(begin, end - begin);
}

const GedcomTree::LongLine& GedcomTree::LongLineOf(uint32_t index) const
{
    return *std::lower_bound(longLines_.begin(), longLines_.end(), index,
                             [](const LongLine& line, uint32_t i) { return line.Node < i; });
}

size_t GedcomTree::ValueBeginOf(uint32_t index) const
{
    const NodeData& d = nodes_[index];
    if (d.RawValueLength == LongLineMark)
        return size_t(d.LineOffset) + LongLineOf(index).ValueStart;
    return size_t(d.LineOffset) + d.ValueStart;
}

int32_t GedcomTree::LineNumberOf(uint32_t index) const
{
    const auto after =
        std::upper_bound(blankRuns_.begin(), blankRuns_.end(), index,
                         [](uint32_t i, const BlankRun& run) { return i < run.FirstNode; });
    const uint64_t blanks = after == blankRuns_.begin() ? 0 : std::prev(after)->BlankLines;
    return int32_t(std::min<uint64_t>(index + blanks, std::numeric_limits<int32_t>::max()));
}

std::string_view TagNode::Xref() const
{
    return tree_->XrefOf(index_);
}
std::string_view TagNode::LineText() const
{
    const size_t begin = tree_->Data(index_).LineOffset;
    const std::string_view raw = RawValue();
    const size_t end = size_t(raw.data() - tree_->text_.data()) + raw.size();
    return std::string_view(tree_->text_).substr(begin, end - begin);
}
std::string_view TagNode::Pointer() const
{
    return tree_->PointerOf(index_);
}
int32_t TagNode::LineNumber() const
{
    return tree_->LineNumberOf(index_);
}

void GedcomTree::ReleaseLines(TagNode from, TagNode to)
{
    assert(from.tree_ == this && to.tree_ == this);
    const uint32_t first = from.index_;
    const uint32_t end = to.index_;
    if (first == 0 || end <= first)
        return;
    const size_t textBegin = nodes_[first].LineOffset;
    const size_t textEnd = nodes_[end].LineOffset;
    ReleaseLargeMemoryPages(text_.data() + textBegin, textEnd - textBegin);
#ifdef NDEBUG
    ReleaseLargeMemoryPages(&nodes_[first], (end - first) * sizeof(NodeData));
#else
    // Checked builds keep the nodes, marked, so that any reading of a line
    // given back fails at once.
    std::fill(&nodes_[first], &nodes_[first] + (end - first),
              NodeData{0, 0, 0, GivenBackMark, 0, 0});
#endif
}

uint32_t GedcomTree::FindTagId(std::string_view tag) const
{
    if (tag.empty())
        return 0;
    const auto it = tagIds_.find(tag);
    return it == tagIds_.end() ? 0 : it->second;
}

// Builds a tree from the file's text, one line at a time.
class GedcomTreeBuilder
{
  public:
    GedcomTreeBuilder(GedcomTree& tree, GedcomDecodedText decoded,
                      const GedcomReadProgress& progress)
        : tree_(tree), progress_(progress)
    {
        tree_.text_ = std::move(decoded.Text);
        lineEnds_ = LineEndScanner(tree_.text_);
        tree_.charset_ = decoded.Charset;
        tree_.charValue_ = std::move(decoded.CharValue);
        tree_.unknownCharValue_ = decoded.UnknownCharValue;
    }

    GedcomReadResult Build();

  private:
    enum class LineRead { Line, End, TooLong };
    LineRead NextLine(LineSpans& spans);
    uint32_t InternTag(const LineSpans& spans);
    uint32_t LookUpTag(std::string_view tag);
    uint32_t AddNode(const LineSpans& spans, uint32_t parent, uint32_t tagId);

    // A tag of up to eight bytes, packed into a number with its length.
    struct CachedTag
    {
        uint64_t Key = 0;
        uint32_t Length = 0; // 0: empty slot
        uint32_t Id = 0;
    };
    static constexpr unsigned TagCacheBits = 8;

    GedcomTree& tree_;
    const GedcomReadProgress& progress_;
    std::array<CachedTag, size_t(1) << TagCacheBits> tagCache_{};
    LineEndScanner lineEnds_;
    size_t pos_ = 0;
    int32_t lineCounter_ = 0;
    uint64_t blankLines_ = 0;
};

GedcomTreeBuilder::LineRead GedcomTreeBuilder::NextLine(LineSpans& spans)
{
    char* const text = tree_.text_.data();
    const size_t size = tree_.text_.size();
    while (pos_ < size) {
        const size_t begin = pos_;
        const size_t end = lineEnds_.Next(begin);
        pos_ = end;
        if (pos_ < size) {
            // CR, LF and CR LF all end a line; a last line without one is
            // read all the same.
            ++pos_;
            if (text[end] == '\r' && pos_ < size && text[pos_] == '\n')
                ++pos_;
        }
        if (lineCounter_ < std::numeric_limits<int32_t>::max())
            ++lineCounter_;
        if (end - begin > GedcomMaxLineBytes)
            return LineRead::TooLong;
        size_t first = begin;
        while (first < end && IsWhite(text[first]))
            ++first;
        if (first == end) {
            ++blankLines_;
            continue;
        }
        if (!SplitCommonLine(text, first, end, size, spans))
            spans = SplitInPlace(text, first, end);
        return LineRead::Line;
    }
    return LineRead::End;
}

uint32_t GedcomTreeBuilder::LookUpTag(std::string_view tag)
{
    if (const auto it = tree_.tagIds_.find(tag); it != tree_.tagIds_.end())
        return it->second;
    const std::string_view kept = tree_.tagTexts_.emplace_back(tag);
    const auto id = uint32_t(tree_.tags_.size());
    tree_.tagIds_.emplace(kept, id);
    tree_.tags_.push_back(kept);
    return id;
}

uint32_t GedcomTreeBuilder::InternTag(const LineSpans& spans)
{
    const size_t length = spans.TagLength;
    if (length == 0)
        return 0;
    // The line keeps the tag as written; the tree knows it upper-cased.
    const char* tag = tree_.text_.data() + spans.TagBegin;
    if (length > sizeof(uint64_t)) {
        std::string upper(tag, length);
        for (char& c : upper)
            c = AsciiUpper(c);
        return LookUpTag(upper);
    }
    // A file uses a few dozen tags over and over: a small cache in front of
    // the hash table saves most of the hashing.
    uint64_t key = spans.TagKey;
    if (!spans.HasTagKey) {
        for (size_t i = 0; i < length; ++i)
            key |= uint64_t(static_cast<unsigned char>(tag[i])) << (8 * i);
        key = UpperAsciiBytes(key);
    }
    CachedTag& cached = tagCache_[(key * 0x9E3779B97F4A7C15) >> (64 - TagCacheBits)];
    if (cached.Key == key && cached.Length == length)
        return cached.Id;
    char upper[sizeof(uint64_t)];
    for (size_t i = 0; i < length; ++i)
        upper[i] = static_cast<char>(key >> (8 * i));
    const uint32_t id = LookUpTag(std::string_view(upper, length));
    cached = CachedTag{key, uint32_t(length), id};
    return id;
}

uint32_t GedcomTreeBuilder::AddNode(const LineSpans& s, uint32_t parent, uint32_t tagId)
{
    GedcomTree::NodeData d;
    d.LineOffset = uint32_t(s.LineBegin);
    d.TagAndLevel = tagId | (uint32_t(s.Level + 1) << GedcomTree::TagIdBits) |
                    (s.PointerLength ? GedcomTree::HasPointer : 0);
    d.Parent = parent;
    auto& nodes = tree_.nodes_;
    const auto index = uint32_t(nodes.Size());
    const size_t valueStart = s.ValueBegin - s.LineBegin;
    if (valueStart < GedcomTree::LongLineMark && s.RawValueLength < GedcomTree::LongLineMark) {
        d.ValueStart = uint16_t(valueStart);
        d.RawValueLength = uint16_t(s.RawValueLength);
    } else {
        // Lines are at most GedcomMaxLineBytes long, so 32 bits hold both.
        d.ValueStart = d.RawValueLength = GedcomTree::LongLineMark;
        tree_.longLines_.push_back({index, uint32_t(valueStart), uint32_t(s.RawValueLength)});
    }
    nodes.PushBack(d);
    // The text is under 4 GiB, so it has fewer blank lines than that.
    auto& runs = tree_.blankRuns_;
    if (blankLines_ != (runs.empty() ? 0 : runs.back().BlankLines))
        runs.push_back(GedcomTree::BlankRun{index, uint32_t(blankLines_)});
    return index;
}

GedcomReadResult GedcomTreeBuilder::Build()
{
    GedcomReadResult result;
    auto fail = [&](int code) {
        result.ErrorCode = code;
        result.ErrorLine = lineCounter_;
        return std::move(result);
    };
    // Offsets are 32-bit; line lengths are bounded, so 16-bit lengths hold
    // every part of a line that is read.
    if (tree_.text_.size() >= std::numeric_limits<uint32_t>::max())
        return fail(GedcomReadError);

    // Pages the array does not reach cost nothing, and it grows when the
    // guess is short.
    const size_t expected = ExpectedLineCount(tree_.text_);
    tree_.nodes_.Allocate(std::max(tree_.text_.size() / 16, expected + expected / 4) + 2);
    tree_.nodes_.PushBack(GedcomTree::NodeData{});
    tree_.tags_.emplace_back();

    LineSpans spans;
    LineRead read = NextLine(spans);
    if (read == LineRead::End)
        return fail(GedcomEofError);
    if (read == LineRead::TooLong)
        return fail(GedcomLineTooLong);
    if (spans.Level >= GedcomLevelTooDeep)
        return fail(GedcomLevelError);

    const int32_t baseLevel = spans.Level;
    int32_t current = baseLevel;
    // Tag ids have 24 bits: a file with more distinct tags than that is no
    // GEDCOM file anyone wrote.
    uint32_t tagId = InternTag(spans);
    if (tagId > GedcomTree::MaxTagId)
        return fail(GedcomReadError);
    uint32_t last = AddNode(spans, 0, tagId);
    uint64_t lines = 0;
    while ((read = NextLine(spans)) == LineRead::Line) {
        if (progress_ && (++lines & 0xFFFF) == 0)
            progress_(pos_, tree_.text_.size());
        const int32_t level = spans.Level;
        auto& nodes = tree_.nodes_;
        tagId = InternTag(spans);
        if (tagId > GedcomTree::MaxTagId)
            return fail(GedcomReadError);
        if (level == current) {
            const uint32_t node = AddNode(spans, nodes[last].Parent, tagId);
            nodes[last].NextSibling = node;
            last = node;
        } else if (level == current + 1 && level < GedcomLevelTooDeep) {
            // The first child is the next node; nothing links to it.
            last = AddNode(spans, last, tagId);
            current = level;
        } else if (level > current + 1 || level < baseLevel || level >= GedcomLevelTooDeep) {
            return fail(GedcomLevelError);
        } else {
            while (current > level) {
                last = nodes[last].Parent;
                --current;
            }
            const uint32_t node = AddNode(spans, nodes[last].Parent, tagId);
            nodes[last].NextSibling = node;
            last = node;
        }
    }
    if (read == LineRead::TooLong)
        return fail(GedcomLineTooLong);
    tree_.nodes_.ShrinkToFit();
    return result;
}

GedcomReadResult ReadGedcomTagTree(std::string_view fileBytes, GedcomImportLog* log,
                                   const GedcomReadProgress& progress)
{
    std::string copy = ReserveLargeString(fileBytes.size());
    PrefaultLargeMemory(copy.data(), fileBytes.size());
    copy.append(fileBytes);
    return ReadGedcomTagTree(std::move(copy), log, progress);
}

GedcomReadResult ReadGedcomTagTree(std::string&& fileBytes, GedcomImportLog* log,
                                   const GedcomReadProgress& progress)
{
    auto tree = std::make_unique<GedcomTree>();
    GedcomDecodedText decoded = DecodeGedcomFile(std::move(fileBytes));
    // What decoding changed is said once the tree stands; the texts are
    // taken before the tree takes the decoded text over.
    std::string decodeNotes;
    if (decoded.StrayBytes > 0) {
        // The text tables have no entry for this yet; the English text is
        // the one the log shows.
        constexpr std::string_view english =
            "Line %s: NOT UTF-8 - The file is UTF-8, but %s byte(s) are not; each was read as its "
            "ANSI (Windows-1252) character. This is the first line with one.\n";
        const std::string number = std::to_string(decoded.FirstStrayLine);
        decodeNotes += FormatChecked(english, english, number, std::to_string(decoded.StrayBytes));
        decodeNotes += FormatStr(TextTable::Msg, "GED_LINEREADS", number,
                                 " " + decoded.FirstStrayLineText + "\n");
        decodeNotes += '\n';
    }
    if (decoded.ReplacedChars > 0) {
        constexpr std::string_view english =
            "Line %s: CHARACTERS REPLACED - %s control or non-character code(s) that a database "
            "cannot hold became the replacement character U+FFFD. This is the first line with "
            "one.\n";
        const std::string number = std::to_string(decoded.FirstReplacedLine);
        decodeNotes +=
            FormatChecked(english, english, number, std::to_string(decoded.ReplacedChars));
        decodeNotes += FormatStr(TextTable::Msg, "GED_LINEREADS", number,
                                 " " + decoded.FirstReplacedLineText + "\n");
        decodeNotes += '\n';
    }
    GedcomReadResult result = GedcomTreeBuilder(*tree, std::move(decoded), progress).Build();
    if (result.ErrorCode != GedcomReadOk) {
        if (log)
            log->LogReadError(result.ErrorCode, result.ErrorLine);
        return result;
    }
    if (log && tree->UnknownCharValue()) {
        // The text tables have no entry for this yet; the English text is
        // the one the log shows.
        constexpr std::string_view english =
            "INFORMATION: Unknown character set \"%s\" named in the header. The file was read as "
            "ANSI (Windows-1252).\n\n";
        log->LogText(FormatChecked(english, english, tree->CharValue()));
    }
    if (log && !decodeNotes.empty())
        log->LogText(decodeNotes);
    result.Tree = std::move(tree);
    return result;
}

std::optional<std::string> ReadGedcomFileBytes(const std::filesystem::path& path, bool wholeFile)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && uint64_t(size) <= std::numeric_limits<uint32_t>::max() &&
         std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes = ReserveLargeString(size_t(size));
        PrefaultLargeMemory(bytes.data(), size_t(size));
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
             (!wholeFile || std::fgetc(file) == EOF);
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

void FreeTagTree(std::unique_ptr<GedcomTree>& tree)
{
    tree.reset();
}

TagNode FindSiblingTag(TagNode first, std::string_view tag)
{
    for (TagNode node = first; node; node = node.NextSibling())
        if (node.Tag() == tag)
            return node;
    return {};
}

TagNode FindTagInTree(TagNode first, std::string_view tag)
{
    if (!first)
        return {};
    const TagNode top = first.Parent();
    TagNode node = first;
    while (node) {
        if (node.Tag() == tag)
            return node;
        if (TagNode child = node.FirstChild()) {
            node = child;
            continue;
        }
        // Climb until a later sibling turns up, but never above the chain we
        // started in.
        while (node && !node.NextSibling()) {
            node = node.Parent();
            if (node == top)
                return {};
        }
        if (node)
            node = node.NextSibling();
    }
    return {};
}

std::string JoinContinuedValue(TagNode node, std::string_view separator)
{
    std::string out(node.RawValue());
    // White space at the end of the piece last added: it stays when a CONC
    // line follows (the writer may have cut at a blank) and goes otherwise.
    size_t trailing = node.RawValue().size() - node.Value().size();
    for (TagNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.FirstChild())
            break;
        const std::string_view tag = child.Tag();
        if (tag == "CONC") {
            out += child.RawValue();
            trailing = child.RawValue().size() - child.Value().size();
        } else if (tag == "CONT") {
            out.resize(out.size() - trailing);
            out += separator;
            out += child.RawValue();
            trailing = child.RawValue().size() - child.Value().size();
        } else {
            break;
        }
    }
    out.resize(out.size() - trailing);
    return out;
}

} // namespace kestrin
