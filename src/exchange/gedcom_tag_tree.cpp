#include "exchange/gedcom_tag_tree.h"

#include "exchange/gedcom_log.h"
#include "model/run_on_threads.h"
#include "text/byte_scan.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"
#include "text/xml_chars.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <thread>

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

// Whether a line with this tag (as written) may point to a record: the
// tags of GEDCOM's pointer lines, and other programs' own tags. Under any
// other tag a value shaped like a pointer ("1 TITL @R1@") is text, kept as
// written.
bool TagTakesPointer(std::string_view tag)
{
    static constexpr std::string_view pointerTags[] = {"FAMC", "FAMS", "HUSB", "WIFE", "CHIL",
                                                       "NOTE", "SOUR", "REPO", "OBJE", "SUBM",
                                                       "SUBN", "ASSO", "ALIA", "ANCI", "DESI"};
    if (!tag.empty() && tag.front() == '_')
        return true;
    for (const std::string_view known : pointerTags) {
        if (known.size() != tag.size())
            continue;
        size_t i = 0;
        while (i < tag.size() && AsciiUpper(tag[i]) == known[i])
            ++i;
        if (i == tag.size())
            return true;
    }
    return false;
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
        if (IsPointerToken(std::string_view(buf + p, q - p)) &&
            TagTakesPointer(std::string_view(buf + s.TagBegin, s.TagLength))) {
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

GedcomTree::~GedcomTree()
{
    if (textLent_)
        EndLargeStringLoan(std::move(text_));
}

void GedcomTree::LendReleasedLines()
{
    if (!textLent_)
        LendLargeString(text_);
    textLent_ = true;
    nodes_.Lend();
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
    RecycleLargeMemoryPages(text_.data() + textBegin, textEnd - textBegin);
#ifdef NDEBUG
    nodes_.Recycle(first, end - first);
#else
    // Checked builds keep the nodes, marked, so that any reading of a line
    // given back fails at once.
    std::fill(&nodes_[first], &nodes_[first] + (end - first),
              NodeData{0, 0, 0, GivenBackMark, 0, 0});
#endif
}

size_t GedcomTree::RecordsWithTag(std::string_view tag) const
{
    const uint32_t id = FindTagId(tag);
    return id != 0 && id < recordsByTag_.size() ? recordsByTag_[id] : 0;
}

size_t GedcomTree::LinesWithTag(std::string_view tag) const
{
    const uint32_t id = FindTagId(tag);
    return id != 0 && id < linesByTag_.size() ? linesByTag_[id] : 0;
}

uint32_t GedcomTree::FindTagId(std::string_view tag) const
{
    if (tag.empty())
        return 0;
    const auto it = tagIds_.find(tag);
    return it == tagIds_.end() ? 0 : it->second;
}

struct GedcomTreePart;

// The nodes a builder adds: to the tree's own array, which grows as needed,
// or, for one part of a split text, to the slots of the joined tree's array
// set aside for that part, as many as it has lines.
class GedcomNodeSlots
{
  public:
    using NodeData = GedcomTree::NodeData;
    explicit GedcomNodeSlots(LargeArray<NodeData>& array) : array_(&array) {}
    GedcomNodeSlots(NodeData* all, size_t first, size_t count)
        : all_(all), next_(first), end_(first + count), present_(first)
    {
    }

    bool OwnArray() const { return array_ != nullptr; }
    size_t Next() const { return array_ ? array_->Size() : next_; }
    void PushBack(const NodeData& d)
    {
        if (array_) {
            array_->PushBack(d);
            return;
        }
        assert(next_ < end_);
        if (next_ == present_)
            MakePresent();
        all_[next_++] = d;
    }
    NodeData& operator[](size_t index) { return array_ ? (*array_)[index] : all_[index]; }

  private:
    // As the array does: the pages about to be written are made present in
    // one call rather than faulted one by one.
    void MakePresent()
    {
        constexpr size_t step = (size_t{2} << 20) / sizeof(NodeData);
        const size_t upTo = std::min(end_, present_ + step);
        PrefaultLargeMemory(all_ + present_, (upTo - present_) * sizeof(NodeData));
        present_ = upTo;
    }

    LargeArray<NodeData>* array_ = nullptr;
    NodeData* all_ = nullptr;
    size_t next_ = 0, end_ = 0, present_ = 0;
};

// Builds a tree from the lines of text[begin, end), one line at a time. Only
// that range of the text is read or written, so that the parts of a large
// text can be built at the same time, each with tags of its own; line
// offsets and node indices are those of the whole.
class GedcomTreeBuilder
{
  public:
    GedcomTreeBuilder(GedcomTree& tree, GedcomNodeSlots slots, char* text, size_t begin, size_t end,
                      const GedcomReadProgress& progress, uint64_t total,
                      std::atomic<uint64_t>* done = nullptr)
        : tree_(tree), nodes_(slots), progress_(progress), text_(text), begin_(begin), end_(end),
          total_(total), done_(done), lineEnds_(std::string_view(text + begin, end - begin)),
          pos_(begin), reported_(begin)
    {
    }

    GedcomReadResult Build();
    // The lines read, blank ones included, and the blank ones among them.
    int32_t LinesRead() const { return lineCounter_; }
    uint64_t BlankLines() const { return blankLines_; }
    // By tag id, the line on which the tag was first met.
    const std::vector<int32_t>& FirstLineOfTags() const { return firstLineOfTag_; }
    // Where the next node would have gone.
    size_t NextNode() const { return nodes_.Next(); }

    static uint32_t LookUpTag(GedcomTree& tree, std::string_view tag);
    // The tree of a decoded text: on the calling thread for a small one, in
    // parts on several threads for a large one.
    static GedcomReadResult BuildTree(GedcomTree& tree, GedcomDecodedText decoded,
                                      const GedcomReadProgress& progress,
                                      const GedcomTreeSplit& split);
    // Line number `line` (from 1) of the tree's text as far as a log
    // quotes it, for a reading that stopped there; empty when there is no
    // such line.
    static std::string LineOfText(const GedcomTree& tree, int32_t line);

  private:
    enum class LineRead { Line, End, TooLong };
    LineRead NextLine(LineSpans& spans);
    uint32_t InternTag(const LineSpans& spans);
    uint32_t LookUpTag(std::string_view tag);
    uint32_t AddNode(const LineSpans& spans, uint32_t parent, uint32_t tagId);
    void Report();
    static GedcomReadResult JoinParts(GedcomTree& tree,
                                      std::vector<std::unique_ptr<GedcomTreePart>>& parts);

    // A tag of up to eight bytes, packed into a number with its length.
    struct CachedTag
    {
        uint64_t Key = 0;
        uint32_t Length = 0; // 0: empty slot
        uint32_t Id = 0;
    };
    static constexpr unsigned TagCacheBits = 8;

    GedcomTree& tree_;
    GedcomNodeSlots nodes_;
    const GedcomReadProgress& progress_;
    char* const text_;
    const size_t begin_;
    const size_t end_;
    const uint64_t total_;
    std::atomic<uint64_t>* const done_; // bytes done by every part, when split
    std::array<CachedTag, size_t(1) << TagCacheBits> tagCache_{};
    std::vector<int32_t> firstLineOfTag_{0};
    LineEndScanner lineEnds_;
    size_t pos_ = 0;
    size_t reported_ = 0;
    int32_t lineCounter_ = 0;
    uint64_t blankLines_ = 0;
};

GedcomTreeBuilder::LineRead GedcomTreeBuilder::NextLine(LineSpans& spans)
{
    char* const text = text_;
    const size_t size = end_;
    while (pos_ < size) {
        const size_t begin = pos_;
        const size_t end = lineEnds_.Next(begin - begin_) + begin_;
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

uint32_t GedcomTreeBuilder::LookUpTag(GedcomTree& tree, std::string_view tag)
{
    if (const auto it = tree.tagIds_.find(tag); it != tree.tagIds_.end())
        return it->second;
    const std::string_view kept = tree.tagTexts_.emplace_back(tag);
    const auto id = uint32_t(tree.tags_.size());
    tree.tagIds_.emplace(kept, id);
    tree.tags_.push_back(kept);
    return id;
}

uint32_t GedcomTreeBuilder::LookUpTag(std::string_view tag)
{
    const uint32_t id = LookUpTag(tree_, tag);
    if (id == firstLineOfTag_.size())
        firstLineOfTag_.push_back(lineCounter_);
    return id;
}

uint32_t GedcomTreeBuilder::InternTag(const LineSpans& spans)
{
    const size_t length = spans.TagLength;
    if (length == 0)
        return 0;
    // The line keeps the tag as written; the tree knows it upper-cased.
    const char* tag = text_ + spans.TagBegin;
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
    const auto index = uint32_t(nodes_.Next());
    const size_t valueStart = s.ValueBegin - s.LineBegin;
    if (valueStart < GedcomTree::LongLineMark && s.RawValueLength < GedcomTree::LongLineMark) {
        d.ValueStart = uint16_t(valueStart);
        d.RawValueLength = uint16_t(s.RawValueLength);
    } else {
        // Lines are at most GedcomMaxLineBytes long, so 32 bits hold both.
        d.ValueStart = d.RawValueLength = GedcomTree::LongLineMark;
        tree_.longLines_.push_back({index, uint32_t(valueStart), uint32_t(s.RawValueLength)});
    }
    nodes_.PushBack(d);
    // The text is under 4 GiB, so it has fewer blank lines than that.
    auto& runs = tree_.blankRuns_;
    if (blankLines_ != (runs.empty() ? 0 : runs.back().BlankLines))
        runs.push_back(GedcomTree::BlankRun{index, uint32_t(blankLines_)});
    return index;
}

void GedcomTreeBuilder::Report()
{
    uint64_t done = pos_ - begin_;
    if (done_ != nullptr) {
        done = done_->fetch_add(pos_ - reported_, std::memory_order_relaxed) + (pos_ - reported_);
        reported_ = pos_;
    }
    if (progress_)
        progress_(done, total_);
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
    if (end_ >= std::numeric_limits<uint32_t>::max())
        return fail(GedcomReadError);

    if (nodes_.OwnArray()) {
        // Pages the array does not reach cost nothing, and it grows when the
        // guess is short.
        const size_t size = end_ - begin_;
        const size_t expected = ExpectedLineCount(std::string_view(text_ + begin_, size));
        tree_.nodes_.Allocate(std::max(size / 16, expected + expected / 4) + 2);
        tree_.nodes_.PushBack(GedcomTree::NodeData{});
    }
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
        if ((progress_ || done_) && (++lines & 0xFFFF) == 0)
            Report();
        const int32_t level = spans.Level;
        tagId = InternTag(spans);
        if (tagId > GedcomTree::MaxTagId)
            return fail(GedcomReadError);
        if (level == current) {
            const uint32_t node = AddNode(spans, nodes_[last].Parent, tagId);
            nodes_[last].NextSibling = node;
            last = node;
        } else if (level == current + 1 && level < GedcomLevelTooDeep) {
            // The first child is the next node; nothing links to it.
            last = AddNode(spans, last, tagId);
            current = level;
        } else if (level > current + 1 || level < baseLevel || level >= GedcomLevelTooDeep) {
            return fail(GedcomLevelError);
        } else {
            while (current > level) {
                last = nodes_[last].Parent;
                --current;
            }
            const uint32_t node = AddNode(spans, nodes_[last].Parent, tagId);
            nodes_[last].NextSibling = node;
            last = node;
        }
    }
    if (read == LineRead::TooLong)
        return fail(GedcomLineTooLong);
    if (nodes_.OwnArray())
        tree_.nodes_.ShrinkToFit();
    return result;
}

namespace {

size_t SplitThreads(const GedcomTreeSplit& split)
{
    if (split.Threads != 0)
        return split.Threads;
    // At most six workers beside the calling thread, and one processor left
    // to the rest. (With four, the workers held up a 1,000,000-person import
    // by a tenth.)
    const unsigned processors = std::thread::hardware_concurrency();
    return 1 + std::clamp<size_t>(processors > 1 ? processors - 1 : 1, 1, 6);
}

} // namespace

size_t GedcomSplitThreads(const GedcomTreeSplit& split)
{
    return SplitThreads(split);
}

namespace {

// Where the parts of a text start when its tree is built on several threads:
// each part but the first starts with a level-0 line right after a line
// feed, so that no line of it hangs from a line of an earlier part. There
// are fewer parts when such lines are few, and one when the file's first
// line is not of level 0 (the levels of the file are then its own).
std::vector<size_t> RecordPartStarts(std::string_view text, size_t parts)
{
    std::vector<size_t> starts{0};
    size_t first = 0;
    while (first < text.size() && IsWhite(text[first]))
        ++first;
    if (first + 1 >= text.size() || text[first] != '0' || !IsSeparator(text[first + 1]))
        return starts;
    for (size_t i = 1; i < parts; ++i) {
        const size_t from = std::max(text.size() / parts * i, starts.back() + 1);
        const size_t lf = text.find("\n0 ", from - 1);
        if (lf == std::string_view::npos)
            break;
        starts.push_back(lf + 1);
    }
    return starts;
}

// The lines of a text as the builder counts them (CR, LF and CR LF each end
// one), a last line without an end among them: no tree of it has more nodes.
size_t CountLines(std::string_view text)
{
    size_t lines = 0;
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        lines += size_t(c == '\n' || (c == '\r' && (i + 1 == size || text[i + 1] != '\n')));
    }
    const bool ended = size > 0 && (text[size - 1] == '\n' || text[size - 1] == '\r');
    return lines + (ended ? 0 : 1);
}

} // namespace

// One part of a text split at level-0 lines: its nodes go to slots of the
// whole tree's array, its tags and line tables to a tree of its own.
struct GedcomTreePart
{
    size_t Begin = 0, End = 0;
    size_t FirstNode = 0, Slots = 0, Nodes = 0;
    GedcomTree Tree;
    GedcomReadResult Result;
    int32_t Lines = 0;
    uint64_t BlankLines = 0;
    std::vector<int32_t> FirstLineOfTags;
    // By the part's own tag ids: its lines, and its level-0 lines.
    std::vector<size_t> LinesByTag, RecordsByTag;
    size_t Records = 0;
    std::exception_ptr Failure;

    void Build(GedcomTree& whole, const GedcomReadProgress& progress, std::atomic<uint64_t>& done)
    {
        try {
            GedcomTreeBuilder builder(Tree, GedcomNodeSlots(whole.nodes_.Data(), FirstNode, Slots),
                                      whole.text_.data(), Begin, End, progress, whole.text_.size(),
                                      &done);
            Result = builder.Build();
            Lines = builder.LinesRead();
            BlankLines = builder.BlankLines();
            Nodes = builder.NextNode() - FirstNode;
            FirstLineOfTags = builder.FirstLineOfTags();
            // Counted here, on the part's thread, for the joined tree.
            LinesByTag.assign(Tree.tags_.size(), 0);
            RecordsByTag.assign(Tree.tags_.size(), 0);
            const GedcomTree::NodeData* const nodes = whole.nodes_.Data();
            for (size_t i = FirstNode; i < FirstNode + Nodes; ++i) {
                const uint32_t tag = nodes[i].TagAndLevel & GedcomTree::MaxTagId;
                ++LinesByTag[tag];
                if (nodes[i].Parent == 0) {
                    ++RecordsByTag[tag];
                    ++Records;
                }
            }
        } catch (...) {
            Failure = std::current_exception();
        }
    }
};

// Joins the parts, in order, into the tree of the whole text: the same tree,
// node for node, as one builder going through the whole text makes, or the
// same error at the same line. The nodes are moved down over the slots that
// blank lines left free, and take the tag ids of the whole tree.
GedcomReadResult GedcomTreeBuilder::JoinParts(GedcomTree& tree,
                                              std::vector<std::unique_ptr<GedcomTreePart>>& parts)
{
    GedcomReadResult result;
    tree.tags_.emplace_back();
    // The tag ids of each part in the joined tree.
    std::vector<std::vector<uint32_t>> tagIds(parts.size());
    int64_t lines = 0;
    for (size_t j = 0; j < parts.size(); ++j) {
        GedcomTreePart& part = *parts[j];
        if (part.Failure)
            std::rethrow_exception(part.Failure);
        // The first line whose tag would take an id beyond the limit ends the
        // reading, unless the part's own error came first.
        std::vector<uint32_t>& ids = tagIds[j];
        ids.assign(part.Tree.tags_.size(), 0);
        int32_t tooManyTags = std::numeric_limits<int32_t>::max();
        for (uint32_t id = 1; id < ids.size(); ++id) {
            ids[id] = LookUpTag(tree, part.Tree.tags_[id]);
            if (ids[id] > GedcomTree::MaxTagId) {
                tooManyTags = part.FirstLineOfTags[id];
                break;
            }
        }
        const bool failed = part.Result.ErrorCode != GedcomReadOk;
        if (failed || tooManyTags != std::numeric_limits<int32_t>::max()) {
            const bool ownError = failed && part.Result.ErrorLine <= tooManyTags;
            result.ErrorCode = ownError ? part.Result.ErrorCode : int(GedcomReadError);
            const int64_t line = lines + (ownError ? part.Result.ErrorLine : tooManyTags);
            result.ErrorLine =
                int32_t(std::min<int64_t>(line, std::numeric_limits<int32_t>::max()));
            return result;
        }
        lines += part.Lines;
    }

    GedcomTree::NodeData* const nodes = tree.nodes_.Data();
    nodes[0] = GedcomTree::NodeData{};
    tree.recordsByTag_.assign(tree.tags_.size(), 0);
    tree.linesByTag_.assign(tree.tags_.size(), 0);
    size_t records = 0;
    for (size_t j = 0; j < parts.size(); ++j) {
        for (size_t id = 0; id < tagIds[j].size(); ++id) {
            tree.linesByTag_[tagIds[j][id]] += parts[j]->LinesByTag[id];
            tree.recordsByTag_[tagIds[j][id]] += parts[j]->RecordsByTag[id];
        }
        records += parts[j]->Records;
    }
    // Where each part's nodes and records go in the joined tree.
    std::vector<size_t> firstOf(parts.size()), recordsBefore(parts.size());
    size_t next = 1; // where the next part's first node goes
    bool inPlace = true;
    for (size_t j = 0, listed = 0; j < parts.size(); ++j) {
        firstOf[j] = next;
        recordsBefore[j] = listed;
        inPlace = inPlace && parts[j]->FirstNode == next;
        next += parts[j]->Nodes;
        listed += parts[j]->Records;
    }
    tree.records_.resize(records);
    auto joinNodes = [&](size_t j) {
        const GedcomTreePart& part = *parts[j];
        const std::vector<uint32_t>& ids = tagIds[j];
        const size_t down = part.FirstNode - firstOf[j];
        uint32_t* record = tree.records_.data() + recordsBefore[j];
        // Downwards only, so the nodes not yet moved are never written over.
        for (size_t i = part.FirstNode; i < part.FirstNode + part.Nodes; ++i) {
            GedcomTree::NodeData d = nodes[i];
            d.TagAndLevel =
                (d.TagAndLevel & ~GedcomTree::MaxTagId) | ids[d.TagAndLevel & GedcomTree::MaxTagId];
            if (d.Parent != 0)
                d.Parent -= uint32_t(down);
            else
                *record++ = uint32_t(i - down);
            if (d.NextSibling != 0)
                d.NextSibling -= uint32_t(down);
            nodes[i - down] = d;
        }
    };
    // Without blank lines no node moves, and each part's nodes are renumbered
    // where they lie, on a thread of their own; otherwise the parts move
    // down in order.
    if (inPlace) {
        RunOnThreads(parts.size(), joinNodes);
    } else {
        for (size_t j = 0; j < parts.size(); ++j)
            joinNodes(j);
    }
    // The last record of each part leads on to the next part's first.
    for (size_t j = 1; j < parts.size(); ++j) {
        if (recordsBefore[j] != 0)
            nodes[tree.records_[recordsBefore[j] - 1]].NextSibling = uint32_t(firstOf[j]);
    }
    uint64_t blanks = 0; // blank lines before the part
    auto addRun = [&](uint32_t node, uint64_t blankLines) {
        auto& runs = tree.blankRuns_;
        if (blankLines != (runs.empty() ? 0 : runs.back().BlankLines))
            runs.push_back(GedcomTree::BlankRun{node, uint32_t(blankLines)});
    };
    for (size_t j = 0; j < parts.size(); ++j) {
        const GedcomTreePart& part = *parts[j];
        const GedcomTree& from = part.Tree;
        const size_t down = part.FirstNode - firstOf[j];
        for (const GedcomTree::LongLine& line : from.longLines_)
            tree.longLines_.push_back(
                {uint32_t(line.Node - down), line.ValueStart, line.RawValueLength});
        const auto& runs = from.blankRuns_;
        const bool runAtFirst = !runs.empty() && runs.front().FirstNode == part.FirstNode;
        addRun(uint32_t(firstOf[j]), blanks + (runAtFirst ? runs.front().BlankLines : 0));
        for (size_t r = runAtFirst ? 1 : 0; r < runs.size(); ++r)
            addRun(uint32_t(runs[r].FirstNode - down), blanks + runs[r].BlankLines);
        blanks += part.BlankLines;
    }
    tree.nodes_.Written(next);
    tree.nodes_.ShrinkToFit();
    return result;
}

GedcomReadResult GedcomTreeBuilder::BuildTree(GedcomTree& tree, GedcomDecodedText decoded,
                                              const GedcomReadProgress& progress,
                                              const GedcomTreeSplit& split)
{
    tree.text_ = std::move(decoded.Text);
    tree.charset_ = decoded.Charset;
    tree.charValue_ = std::move(decoded.CharValue);
    tree.unknownCharValue_ = decoded.UnknownCharValue;
    std::string& text = tree.text_;
    const size_t threads = SplitThreads(split);
    const std::vector<size_t> starts = text.size() >= split.MinBytes && threads > 1 &&
                                               text.size() < std::numeric_limits<uint32_t>::max()
                                           ? RecordPartStarts(text, threads)
                                           : std::vector<size_t>{0};
    if (starts.size() < 2) {
        return GedcomTreeBuilder(tree, GedcomNodeSlots(tree.nodes_), text.data(), 0, text.size(),
                                 progress, text.size())
            .Build();
    }

    std::vector<std::unique_ptr<GedcomTreePart>> parts;
    for (size_t j = 0; j < starts.size(); ++j) {
        parts.push_back(std::make_unique<GedcomTreePart>());
        parts.back()->Begin = starts[j];
        parts.back()->End = j + 1 < starts.size() ? starts[j + 1] : text.size();
    }
    // Each part has as many slots as lines, so the nodes lie nearly where
    // they end up; pages no node reaches are never touched.
    RunOnThreads(parts.size(), [&](size_t j) {
        GedcomTreePart& part = *parts[j];
        part.Slots = CountLines(std::string_view(text).substr(part.Begin, part.End - part.Begin));
    });
    size_t slots = 1;
    for (auto& part : parts) {
        part->FirstNode = slots;
        slots += part->Slots;
    }
    // Node numbers are 32-bit: a text of that many (mostly blank) lines is
    // read on one thread, which numbers only the lines that are not blank.
    if (slots >= std::numeric_limits<uint32_t>::max()) {
        return GedcomTreeBuilder(tree, GedcomNodeSlots(tree.nodes_), text.data(), 0, text.size(),
                                 progress, text.size())
            .Build();
    }
    tree.nodes_.Allocate(slots);
    std::atomic<uint64_t> done{0};
    const GedcomReadProgress none;
    RunOnThreads(parts.size(),
                 [&](size_t j) { parts[j]->Build(tree, j == 0 ? progress : none, done); });
    return JoinParts(tree, parts);
}

GedcomReadResult ReadGedcomTagTree(std::string_view fileBytes, GedcomImportLog* log,
                                   const GedcomReadProgress& progress, const GedcomTreeSplit& split)
{
    std::string copy = ReserveLargeString(fileBytes.size());
    PrefaultLargeMemory(copy.data(), fileBytes.size());
    copy.append(fileBytes);
    return ReadGedcomTagTree(std::move(copy), log, progress, split);
}

namespace {

// Looks over a large file's bytes on several threads, in parts that start
// after a line feed: no UTF-8 character, and none that XML cannot hold,
// spans one, so the parts answer for the whole.
GedcomByteScan ScanBytes(std::string_view bytes, size_t threads)
{
    std::vector<size_t> starts{0};
    for (size_t j = 1; j < threads; ++j) {
        const size_t feed = bytes.find('\n', std::max(starts.back(), j * (bytes.size() / threads)));
        if (feed == std::string_view::npos)
            break;
        starts.push_back(feed + 1);
    }
    std::vector<char> valid(starts.size()), nonXml(starts.size());
    RunOnThreads(starts.size(), [&](size_t j) {
        const size_t end = j + 1 < starts.size() ? starts[j + 1] : bytes.size();
        const std::string_view part = bytes.substr(starts[j], end - starts[j]);
        valid[j] = IsValidUtf8(part);
        nonXml[j] = FindNonXmlChar(part) != std::string_view::npos;
    });
    GedcomByteScan scan;
    scan.ValidUtf8 = std::find(valid.begin(), valid.end(), 0) == valid.end();
    scan.HasNonXmlChar = std::find(nonXml.begin(), nonXml.end(), 1) != nonXml.end();
    return scan;
}

} // namespace

GedcomReadResult ReadGedcomTagTree(std::string&& fileBytes, GedcomImportLog* log,
                                   const GedcomReadProgress& progress, const GedcomTreeSplit& split)
{
    auto tree = std::make_unique<GedcomTree>();
    const size_t threads = SplitThreads(split);
    std::optional<GedcomByteScan> scan;
    if (threads > 1 && fileBytes.size() >= split.MinBytes)
        scan = ScanBytes(fileBytes, threads);
    GedcomDecodedText decoded = DecodeGedcomFile(std::move(fileBytes), scan ? &*scan : nullptr);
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
    GedcomReadResult result =
        GedcomTreeBuilder::BuildTree(*tree, std::move(decoded), progress, split);
    if (result.ErrorCode != GedcomReadOk) {
        if (log)
            log->LogReadError(result.ErrorCode, result.ErrorLine,
                              GedcomTreeBuilder::LineOfText(*tree, result.ErrorLine));
        return result;
    }
    if (log && tree->UnknownCharValue()) {
        // The text tables have no entry for this yet; the English text is
        // the one the log shows.
        constexpr std::string_view english =
            "INFORMATION: Unknown character set \"%s\" named in the header. The file was read as "
            "ANSI (Windows-1252).\n\n";
        log->LogText(FormatChecked(english, english, tree->CharValue()),
                     GedcomEntryKind::Characters);
    }
    if (log && !decodeNotes.empty())
        log->LogText(decodeNotes, GedcomEntryKind::Characters);
    result.Tree = std::move(tree);
    return result;
}

std::string GedcomTreeBuilder::LineOfText(const GedcomTree& tree, int32_t line)
{
    // A line ends with LF, CR LF or CR; a log quotes at most this much.
    constexpr size_t quoted = 255;
    const std::string_view text = tree.text_;
    size_t at = 0;
    for (int32_t n = 1; n < line; ++n) {
        const size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            return {};
        at = end + 1;
        if (text[end] == '\r' && at < text.size() && text[at] == '\n')
            ++at;
    }
    if (line < 1 || at >= text.size())
        return {};
    std::string_view found = text.substr(at, text.find_first_of("\r\n", at) - at);
    while (!found.empty() && static_cast<unsigned char>(found.front()) <= ' ')
        found.remove_prefix(1);
    if (found.size() <= quoted)
        return std::string(found);
    return std::string(found.substr(0, quoted)) + "...";
}

std::optional<std::string> ReadGedcomFileBytes(const std::filesystem::path& path, bool wholeFile,
                                               size_t threads)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0 || uint64_t(end) > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    const auto size = size_t(end);
    // The file is read in parts of at least 8 MiB, each on a thread of its
    // own that first touches the pages its part goes to (see
    // PrefaultAndTouchLargeMemory); sizing the string between the two steps
    // only writes zeros to pages already touched.
    constexpr size_t minPartBytes = size_t(8) << 20;
    constexpr size_t pageBytes = 4096;
    const size_t parts = std::clamp<size_t>(size / minPartBytes, 1, std::max<size_t>(threads, 1));
    const size_t partBytes = (size / parts + pageBytes - 1) & ~(pageBytes - 1);
    std::string bytes = ReserveLargeString(size);
    auto partOf = [&](size_t j) {
        const size_t begin = std::min(size, j * partBytes);
        return std::pair(begin, j + 1 == parts ? size : std::min(size, begin + partBytes));
    };
    RunOnThreads(parts, [&](size_t j) {
        const auto [begin, partEnd] = partOf(j);
        PrefaultAndTouchLargeMemory(bytes.data() + begin, partEnd - begin);
    });
    bytes.resize(size);
    // Each part goes through a small buffer that stays in the cache: the
    // system copies into it several times faster than into the string.
    constexpr size_t pieceBytes = size_t(256) * 1024;
    std::atomic<bool> ok{true};
    RunOnThreads(parts, [&](size_t j) {
        auto [at, partEnd] = partOf(j);
        const auto piece = std::make_unique_for_overwrite<char[]>(pieceBytes);
        while (at < partEnd) {
            const ssize_t got =
                ::pread(fd, piece.get(), std::min(pieceBytes, partEnd - at), off_t(at));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = false; // an error, or the file became shorter
                return;
            }
            std::memcpy(bytes.data() + at, piece.get(), size_t(got));
            at += size_t(got);
        }
    });
    if (!ok)
        return std::nullopt;
    if (wholeFile) {
        char more = 0;
        if (::pread(fd, &more, 1, off_t(size)) != 0)
            return std::nullopt;
    }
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
