#pragma once

// The lexical layer of the GEDCOM reader: the file becomes a tree of its
// lines (one node per non-blank line, linked by level numbers) before any
// record is made. The tree is compact: the nodes refer to one UTF-8 copy of
// the file by offset, and tags are interned, so a file of millions of lines
// costs twenty bytes a line beside its own text.

#include "exchange/gedcom_charset.h"
#include "model/large_memory.h"

#include <cassert>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin {

class GedcomTree;
class GedcomImportLog;

// A line holds at most this many bytes of UTF-8 before its terminator. Real
// files carry long notes on one line; a longer line stops the reading.
constexpr size_t GedcomMaxLineBytes = size_t(16) * 1024 * 1024;
// GEDCOM levels stay below 100; a level token of 100 or more is read as this
// value, which the tree builder refuses as a level error.
constexpr int32_t GedcomLevelTooDeep = 100;

// Fatal reading errors (codes of the import log).
enum GedcomReadCode : int {
    GedcomReadOk = 0,
    GedcomLevelError = -100,
    GedcomReadError = -101,
    GedcomEofError = -102,
    GedcomLineTooLong = -110, // a line longer than GedcomMaxLineBytes
};

// One GEDCOM line split into its parts.
struct GedcomLine
{
    int32_t Level = -1;   // -1 when the first token is not a number
    std::string Xref;     // the line's own label such as @I12@, upper case
    std::string Tag;      // upper case
    std::string Value;    // "@@" turned into "@", trailing white space removed
    std::string Pointer;  // a leading @...@ token of the value, upper case
    std::string RawValue; // Value with its trailing white space kept
};

// Splits one line without its terminator and leading white space.
GedcomLine SplitGedcomLine(std::string_view line);

struct GedcomProbeResult
{
    int ByteOrderMark = 0;      // 0 none, 1 UTF-8, 2 UTF-16
    char LineTerminator = '\n'; // CR when the first line holds one
};

// Looks at the first line (at most 255 bytes) and leaves the stream at the
// start of the file. A stream that cannot be read answers no mark and LF.
GedcomProbeResult ProbeGedcomFile(std::istream& stream);
GedcomProbeResult ProbeGedcomBytes(std::string_view start);

// A handle to one line of a tree; empty (false) where the tree has no node.
// It stays valid as long as its tree lives.
class TagNode
{
  public:
    TagNode() = default;

    explicit operator bool() const { return tree_ != nullptr && index_ != 0; }
    friend bool operator==(const TagNode& a, const TagNode& b)
    {
        return a.index_ == b.index_ && (a.index_ == 0 || a.tree_ == b.tree_);
    }

    int32_t Level() const;
    std::string_view Xref() const;
    std::string_view Tag() const;
    std::string_view Value() const;
    std::string_view Pointer() const;
    // The value with the white space at its end, as a CONC join needs it.
    std::string_view RawValue() const;
    // The whole line as read, from its first token to the end of its value
    // (labels and pointer upper-cased, "@@" made single; the tag as written).
    std::string_view LineText() const;
    int32_t LineNumber() const;

    TagNode Parent() const;
    TagNode FirstChild() const;
    TagNode NextSibling() const;

  private:
    friend class GedcomTree;
    TagNode(const GedcomTree* tree, uint32_t index) : tree_(tree), index_(index) {}

    const GedcomTree* tree_ = nullptr;
    uint32_t index_ = 0;
};

class GedcomTree
{
  public:
    GedcomTree() = default;
    ~GedcomTree();
    GedcomTree(const GedcomTree&) = delete;
    GedcomTree& operator=(const GedcomTree&) = delete;

    // The node of the file's first line; its later siblings are the other
    // lines of its level (normally the level-0 records).
    TagNode First() const { return Node(nodes_.Size() > 1 ? 1 : 0); }
    // The node of the file's last line.
    TagNode Last() const { return Node(nodes_.Size() > 1 ? uint32_t(nodes_.Size() - 1) : 0); }
    size_t NodeCount() const { return nodes_.Size() > 0 ? nodes_.Size() - 1 : 0; }

    GedcomCharset Charset() const { return charset_; }
    std::string_view CharValue() const { return charValue_; }
    // The header named a character set this reader does not know; the file
    // was read as Windows-1252.
    bool UnknownCharValue() const { return unknownCharValue_; }

    // The interned id of a tag, 0 when no line of the file has it.
    uint32_t FindTagId(std::string_view tag) const;
    // A tree built in parts on several threads also lists its level-0
    // lines (the siblings of First(), in order), which a reader may then
    // take without walking from one to the next, and counts them by tag;
    // HasRecordList() says whether it does.
    bool HasRecordList() const { return !records_.empty(); }
    size_t RecordListSize() const { return records_.size(); }
    TagNode RecordAt(size_t k) const { return Node(records_[k]); }
    // Asks for the node of the listed record k, or for the start of its
    // line (once its node is at hand), when there is one.
    void PrefetchRecord(size_t k) const
    {
        if (k < records_.size())
            __builtin_prefetch(&nodes_[records_[k]]);
    }
    void PrefetchRecordText(size_t k) const
    {
        if (k < records_.size())
            __builtin_prefetch(text_.data() + nodes_[records_[k]].LineOffset);
    }
    // How many level-0 lines, and how many lines in all, have that tag
    // (with a record list only).
    size_t RecordsWithTag(std::string_view tag) const;
    size_t LinesWithTag(std::string_view tag) const;

    // Gives the memory of the lines from `from` up to `to` (not included)
    // back to the system, as far as it fills whole pages; nothing may read
    // those lines again. A reader that is done with the records before the
    // one it reads keeps the tree from holding the whole file to the end.
    void ReleaseLines(TagNode from, TagNode to);
    // From here on, the lines' memory that ReleaseLines gives up carries
    // record blocks next instead of going back (see LendLargeMemory).
    void LendReleasedLines();
    // The bytes of text of the lines from `from` up to `to` (not included).
    size_t TextBetween(TagNode from, TagNode to) const
    {
        return size_t(nodes_[to.index_].LineOffset) - nodes_[from.index_].LineOffset;
    }

  private:
    friend class TagNode;
    friend class GedcomTreeBuilder;
    friend class GedcomNodeSlots;
    friend struct GedcomTreePart;

    // 20 bytes a line. What a line's place in the file tells is not stored:
    // a node's first child, when it has one, is the next node; its line
    // number is its index plus the blank lines before it (blankRuns_). The
    // xref is the line's second token when that reads @...@, and a pointer
    // ends where the value starts, so both are found from the line.
    struct NodeData
    {
        uint32_t LineOffset = 0;
        uint32_t Parent = 0;
        uint32_t NextSibling = 0;
        uint32_t TagAndLevel = 0; // tag id in the low 24 bits, level + 1 above, HasPointer on top
        uint16_t ValueStart = 0;  // from LineOffset; LongLineMark for a long line
        uint16_t RawValueLength = 0;
    };
    static_assert(sizeof(NodeData) == 20);
    // A line whose value starts or ends beyond 16 bits keeps both in a
    // table of its own, by node.
    static constexpr uint16_t LongLineMark = 0xFFFF;
    struct LongLine
    {
        uint32_t Node = 0;
        uint32_t ValueStart = 0;
        uint32_t RawValueLength = 0;
    };
    const LongLine& LongLineOf(uint32_t index) const;
    size_t ValueBeginOf(uint32_t index) const;
    static constexpr uint32_t TagIdBits = 24;
    static constexpr uint32_t MaxTagId = (uint32_t(1) << TagIdBits) - 1;
    static constexpr uint32_t LevelMask = 0x7F; // levels stay below GedcomLevelTooDeep
    static constexpr uint32_t HasPointer = uint32_t(1) << 31;
    static_assert(GedcomLevelTooDeep <= int32_t(LevelMask));
    // The level no line has: checked builds mark the nodes given back.
    static constexpr uint32_t GivenBackMark = LevelMask << TagIdBits;
    static_assert(GedcomLevelTooDeep + 1 < int32_t(LevelMask));

    // The nodes from FirstNode on have BlankLines blank lines before them.
    struct BlankRun
    {
        uint32_t FirstNode = 0;
        uint32_t BlankLines = 0;
    };

    TagNode Node(uint32_t index) const { return TagNode(this, index); }
    const NodeData& Data(uint32_t index) const
    {
        assert(nodes_[index].TagAndLevel != GivenBackMark);
        return nodes_[index];
    }
    std::string_view XrefOf(uint32_t index) const;
    std::string_view PointerOf(uint32_t index) const;
    int32_t LineNumberOf(uint32_t index) const;
    uint32_t FirstChildOf(uint32_t index) const
    {
        const uint32_t next = index + 1;
        return index != 0 && next < nodes_.Size() && nodes_[next].Parent == index ? next : 0;
    }

    std::string text_;
    bool textLent_ = false;
    LargeArray<NodeData> nodes_; // nodes_[0] stands for "no node"
    std::vector<BlankRun> blankRuns_;
    std::vector<uint32_t> records_;      // the level-0 nodes, when listed
    std::vector<size_t> recordsByTag_;   // by tag id, when listed
    std::vector<size_t> linesByTag_;     // by tag id, when listed
    std::vector<LongLine> longLines_;    // by node
    std::vector<std::string_view> tags_; // tags_[0] is the empty tag
    std::unordered_map<std::string_view, uint32_t> tagIds_;
    std::deque<std::string> tagTexts_; // the tags, apart from the lines
    GedcomCharset charset_ = GedcomCharset::Ascii;
    std::string charValue_;
    bool unknownCharValue_ = false;
};

// The accessors that every walk over a tree calls, inline.

inline int32_t TagNode::Level() const
{
    return int32_t((tree_->Data(index_).TagAndLevel >> GedcomTree::TagIdBits) &
                   GedcomTree::LevelMask) -
           1;
}

inline std::string_view TagNode::Tag() const
{
    return tree_->tags_[tree_->Data(index_).TagAndLevel & GedcomTree::MaxTagId];
}

inline std::string_view TagNode::RawValue() const
{
    const auto& d = tree_->Data(index_);
    if (d.RawValueLength == GedcomTree::LongLineMark) [[unlikely]] {
        const GedcomTree::LongLine& line = tree_->LongLineOf(index_);
        return std::string_view(tree_->text_)
            .substr(size_t(d.LineOffset) + line.ValueStart, line.RawValueLength);
    }
    return std::string_view(tree_->text_)
        .substr(size_t(d.LineOffset) + d.ValueStart, d.RawValueLength);
}

inline std::string_view TagNode::Value() const
{
    std::string_view value = RawValue();
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ')
        value.remove_suffix(1);
    return value;
}

inline TagNode TagNode::Parent() const
{
    return tree_->Node(tree_->Data(index_).Parent);
}
inline TagNode TagNode::FirstChild() const
{
    return tree_->Node(tree_->FirstChildOf(index_));
}
inline TagNode TagNode::NextSibling() const
{
    return tree_->Node(tree_->Data(index_).NextSibling);
}

struct GedcomReadResult
{
    std::unique_ptr<GedcomTree> Tree; // null after a fatal error
    int ErrorCode = GedcomReadOk;
    int32_t ErrorLine = 0; // the line counter when the error struck
};

// Called now and then while a tree is built, with bytes done and total.
using GedcomReadProgress = std::function<void(uint64_t done, uint64_t total)>;

// How the tree of a large file is built on several threads: the text is cut
// at level-0 lines into parts whose trees are built at the same time and
// then joined, to the same tree one thread makes.
struct GedcomTreeSplit
{
    // Texts shorter than this are read on the calling thread alone.
    size_t MinBytes = size_t(8) << 20;
    // Threads in all, the calling one among them; 0 takes one fewer than the
    // processors, at most seven.
    size_t Threads = 0;
};
// The threads a split uses, the calling one among them.
size_t GedcomSplitThreads(const GedcomTreeSplit& split);

// Reads a whole GEDCOM file, given as its bytes in any of the character sets
// the header may name, into a tree; a UTF-8 file's bytes become the tree's
// text without a copy when they are moved in. A fatal error is written to the
// import log when one is given.
GedcomReadResult ReadGedcomTagTree(std::string&& fileBytes, GedcomImportLog* log = nullptr,
                                   const GedcomReadProgress& progress = {},
                                   const GedcomTreeSplit& split = {});
// The same from bytes the caller keeps: they are copied first.
GedcomReadResult ReadGedcomTagTree(std::string_view fileBytes, GedcomImportLog* log = nullptr,
                                   const GedcomReadProgress& progress = {},
                                   const GedcomTreeSplit& split = {});
inline GedcomReadResult ReadGedcomTagTree(const char* fileBytes, GedcomImportLog* log = nullptr,
                                          const GedcomReadProgress& progress = {})
{
    return ReadGedcomTagTree(std::string_view(fileBytes), log, progress);
}

// The bytes of a GEDCOM file, read in one piece into memory suited to a large
// tree; nothing when the file cannot be read or is too large for a tree
// (4 GiB and more). A file found longer than its size said when it was
// opened (one that grew meanwhile, or a kernel file of size 0) is refused
// when wholeFile is set; otherwise the bytes it had then are read. A large
// file is read on up to threads threads, the calling one among them.
std::optional<std::string> ReadGedcomFileBytes(const std::filesystem::path& path,
                                               bool wholeFile = true, size_t threads = 1);

// Frees a tree; nothing for null. Freeing never recurses, however deep or
// long the tree.
void FreeTagTree(std::unique_ptr<GedcomTree>& tree);

// The first node from first along its sibling chain whose tag is tag.
TagNode FindSiblingTag(TagNode first, std::string_view tag);

// The first node in document order among first, its later siblings and all
// their descendants whose tag is tag.
TagNode FindTagInTree(TagNode first, std::string_view tag);

// The node's value joined with its CONC and CONT child lines; separator goes
// before each CONT line's value.
std::string JoinContinuedValue(TagNode node, std::string_view separator);

} // namespace kestrin
