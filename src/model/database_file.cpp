#include "model/database_file.h"

#include "model/atomic_file.h"
#include "model/large_memory.h"
#include "model/family_lists.h"
#include "model/xml_elements.h"
#include "model/xml_writer.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace kestrin {

namespace {

// Nesting deeper than this is not a database file.
constexpr size_t MaxDepth = 64;
// Items are parsed in pieces of about this size, so that no document tree of
// the whole file is ever built.
constexpr size_t BatchSize = size_t{4} << 20;
constexpr unsigned ParseOptions =
    (pugi::parse_default & ~pugi::parse_escapes & ~pugi::parse_wconv_attribute) | pugi::parse_fragment;

// Reading the bytes.

bool LooksPlain(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[100];
    if (!in.read(head, sizeof head)) {
        return true;
    }
    std::string text(head + 1, head + 100);
    text.resize(std::strlen(text.c_str()));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
    return text.find("<?XML") != std::string::npos;
}

// The bytes of the document as the loader needs them: all of them for a
// document already in memory, or a window over a file that moves on as the
// items are read, so that a large file is never held whole.
class DocumentWindow {
public:
    // Reads at most max bytes into out: how many, 0 at the end, -1 on error.
    using Reader = std::function<long(char* out, size_t max)>;

    explicit DocumentWindow(std::string& whole) : text_(&whole) {}
    // readError is the message for a read that fails.
    DocumentWindow(Reader reader, size_t chunk, std::string readError)
        : text_(&own_), reader_(std::move(reader)), chunk_(std::max<size_t>(chunk, 1)), atEnd_(false),
          readError_(std::move(readError))
    {
    }

    std::string& Text() { return *text_; }
    const std::string& Error() const { return error_; }

    // Drops the bytes before keep (dropped tells how many) and reads more
    // after the rest. False when nothing more came: the end of the file, or
    // an error.
    bool Refill(size_t keep, size_t& dropped)
    {
        dropped = 0;
        if (atEnd_) {
            return false;
        }
        own_.erase(0, keep);
        dropped = keep;
        const size_t used = own_.size();
        if (total_ + chunk_ > MaxDatabaseDocumentSize) {
            return Stop("the file is too large");
        }
        own_.resize(used + chunk_);
        const long got = reader_(own_.data() + used, chunk_);
        own_.resize(used + static_cast<size_t>(std::max<long>(got, 0)));
        if (got < 0) {
            return Stop(readError_);
        }
        if (got == 0) {
            atEnd_ = true;
            return false;
        }
        total_ += static_cast<size_t>(got);
        return true;
    }

    // After the document: reads what is left of the file, so that an error
    // further on (a damaged end of a compressed stream) is still found.
    bool Drain()
    {
        size_t dropped = 0;
        while (Refill(own_.size(), dropped)) {
        }
        return error_.empty();
    }

private:
    bool Stop(std::string error)
    {
        error_ = std::move(error);
        atEnd_ = true;
        return false;
    }

    std::string own_;
    std::string* text_;
    Reader reader_;
    size_t chunk_ = 0;
    size_t total_ = 0;
    bool atEnd_ = true;
    std::string readError_;
    std::string error_;
};

// Finding the pieces of the document without building a tree of it.

class DocumentScanner {
public:
    explicit DocumentScanner(std::string_view text) : text_(text) {}

    // Skips the declaration, comments, processing instructions and a
    // document type (never interpreted) up to the root's start tag.
    bool SkipProlog()
    {
        if (text_.substr(pos_).starts_with("\xEF\xBB\xBF")) {
            pos_ += 3;
        }
        while (true) {
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '<') {
                return false;
            }
            if (Starts("<?")) {
                if (!SkipPast("?>")) {
                    return false;
                }
            } else if (Starts("<!--")) {
                if (!SkipPast("-->")) {
                    return false;
                }
            } else if (Starts("<!DOCTYPE")) {
                if (!SkipDoctype()) {
                    return false;
                }
            } else {
                return true;
            }
        }
    }

    struct Tag {
        std::string_view Name;
        size_t Start = 0;      // the '<'
        size_t ContentStart = 0;
        bool Empty = false;    // closed by "/>"
    };

    // Reads the start tag at the current position.
    bool ReadStartTag(Tag& tag)
    {
        if (pos_ >= text_.size() || text_[pos_] != '<') {
            return false;
        }
        tag.Start = pos_;
        size_t p = pos_ + 1;
        const size_t nameStart = p;
        while (p < text_.size() && !IsNameEnd(text_[p])) {
            ++p;
        }
        if (p == nameStart || p >= text_.size()) {
            return false;
        }
        tag.Name = text_.substr(nameStart, p - nameStart);
        char quote = 0;
        for (; p < text_.size(); ++p) {
            const char c = text_[p];
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                tag.Empty = text_[p - 1] == '/';
                pos_ = p + 1;
                tag.ContentStart = pos_;
                return true;
            } else if (c == '<') {
                return false;
            }
        }
        return false;
    }

    enum class Next { StartTag, EndTag, End, Error };

    // Moves over text, comments, CDATA and processing instructions to the
    // next start or end tag.
    Next Advance()
    {
        while (true) {
            const size_t lt = text_.find('<', pos_);
            if (lt == std::string_view::npos) {
                pos_ = text_.size();
                return Next::End;
            }
            pos_ = lt;
            if (Starts("<!--")) {
                if (!SkipPast("-->")) {
                    return Next::Error;
                }
            } else if (Starts("<![CDATA[")) {
                if (!SkipPast("]]>")) {
                    return Next::Error;
                }
            } else if (Starts("<?")) {
                if (!SkipPast("?>")) {
                    return Next::Error;
                }
            } else if (Starts("<!")) {
                return Next::Error;
            } else if (Starts("</")) {
                return Next::EndTag;
            } else {
                return Next::StartTag;
            }
        }
    }

    // Reads the end tag at the current position; true when it closes name.
    bool ReadEndTag(std::string_view name)
    {
        const size_t gt = text_.find('>', pos_);
        if (gt == std::string_view::npos) {
            return false;
        }
        std::string_view found = text_.substr(pos_ + 2, gt - pos_ - 2);
        while (!found.empty() && IsSpace(found.back())) {
            found.remove_suffix(1);
        }
        pos_ = gt + 1;
        return found == name;
    }

    // Moves past the end of the element whose start tag was just read.
    bool SkipElementContent(const Tag& tag)
    {
        if (tag.Empty) {
            return true;
        }
        std::vector<std::string_view> open{tag.Name};
        while (!open.empty()) {
            switch (Advance()) {
            case Next::StartTag: {
                Tag inner;
                if (!ReadStartTag(inner)) {
                    return false;
                }
                if (!inner.Empty) {
                    if (open.size() >= MaxDepth) {
                        return false;
                    }
                    open.push_back(inner.Name);
                }
                break;
            }
            case Next::EndTag:
                if (!ReadEndTag(open.back())) {
                    return false;
                }
                open.pop_back();
                break;
            default:
                return false;
            }
        }
        return true;
    }

    size_t Position() const { return pos_; }

    // Goes on over another text (a window that has moved) from pos.
    void Rebind(std::string_view text, size_t pos)
    {
        text_ = text;
        pos_ = pos;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool IsNameEnd(char c) { return IsSpace(c) || c == '/' || c == '>' || c == '<'; }
    bool Starts(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }
    void SkipSpace()
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            ++pos_;
        }
    }
    bool SkipPast(std::string_view end)
    {
        const size_t found = text_.find(end, pos_);
        if (found == std::string_view::npos) {
            return false;
        }
        pos_ = found + end.size();
        return true;
    }
    bool SkipDoctype()
    {
        int brackets = 0;
        for (size_t p = pos_; p < text_.size(); ++p) {
            if (text_[p] == '[') {
                ++brackets;
            } else if (text_[p] == ']') {
                --brackets;
            } else if (text_[p] == '>' && brackets <= 0) {
                pos_ = p + 1;
                return true;
            }
        }
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// The sections of the database file and what their items are.
enum class Section {
    Header,
    Names,
    PersonalFacts,
    FamilyFacts,
    People,
    Families,
    Children,
    Notes,
    Sources,
    PersonalAttachments,
    FamilyAttachments,
    Repositories,
    Unknown
};

struct SectionInfo {
    std::string_view Name;
    const char* Item;
    Section Kind;
};

constexpr SectionInfo Sections[] = {
    {"Header", "", Section::Header},
    {"Names", "Name", Section::Names},
    {"PersonalFacts", "Fact", Section::PersonalFacts},
    {"FamilyFacts", "Fact", Section::FamilyFacts},
    {"People", "Person", Section::People},
    {"Families", "Family", Section::Families},
    {"Children", "Child", Section::Children},
    {"Notes", "Note", Section::Notes},
    {"Sources", "Source", Section::Sources},
    {"PersonalAttachments", "Attachment", Section::PersonalAttachments},
    {"FamilyAttachments", "Attachment", Section::FamilyAttachments},
    {"Repositories", "Holder", Section::Repositories},
};

const SectionInfo* FindSection(std::string_view name)
{
    for (const SectionInfo& info : Sections) {
        if (info.Name == name) {
            return &info;
        }
    }
    return nullptr;
}

class DocumentLoader {
public:
    DocumentLoader(RecordStore& store, GenHeader& header, DatabaseLoadResult& result)
        : store_(store), header_(header), result_(result)
    {
    }

    bool Load(DocumentWindow& window)
    {
        window_ = &window;
        DocumentScanner scanner(window.Text());
        scanner_ = &scanner;
        keep_ = 0;
        DocumentScanner::Tag root;
        if (!Step([&] { return scanner.SkipProlog() && scanner.ReadStartTag(root); })) {
            return Fail("the file is not an XML document");
        }
        if (root.Name != "Kestrin") {
            return Fail("the file is not a Kestrin database");
        }
        if (root.Empty) {
            return true;
        }
        while (true) {
            keep_ = scanner.Position();
            DocumentScanner::Next next = DocumentScanner::Next::Error;
            bool rootEnd = false;
            const bool stepped = Step([&] {
                next = scanner.Advance();
                if (next == DocumentScanner::Next::EndTag) {
                    rootEnd = scanner.ReadEndTag("Kestrin");
                    return rootEnd;
                }
                if (next != DocumentScanner::Next::StartTag) {
                    return false;
                }
                // A "<" at the end of the window may yet turn out to be an
                // end tag: only a whole start tag counts, and the section
                // reads it again from its "<".
                const size_t at = scanner.Position();
                DocumentScanner::Tag section;
                const bool whole = scanner.ReadStartTag(section);
                scanner.Rebind(window.Text(), at);
                return whole;
            });
            if (next == DocumentScanner::Next::EndTag) {
                if (!rootEnd) {
                    return Fail("the file is damaged: elements are not properly nested");
                }
                return true;
            }
            if (!stepped) {
                return Fail("the file is cut short or damaged");
            }
            if (!ReadSection(scanner)) {
                return false;
            }
        }
    }

private:
    bool Fail(std::string message)
    {
        result_.Error = window_ != nullptr && !window_->Error().empty() ? window_->Error() : std::move(message);
        return false;
    }

    // Runs attempt from the scanner's position; when it fails and the file
    // has more, the window moves on (keeping everything from keep_) and it
    // runs again from the same place. An attempt only reads the window.
    template <class Attempt>
    bool Step(Attempt attempt)
    {
        while (true) {
            const size_t start = scanner_->Position();
            if (attempt()) {
                return true;
            }
            size_t dropped = 0;
            const bool more = window_->Refill(keep_, dropped);
            keep_ -= dropped;
            if (batchStart_ != std::string::npos) {
                batchStart_ -= dropped;
                batchEnd_ -= dropped;
            }
            scanner_->Rebind(window_->Text(), start - dropped);
            if (!more) {
                return false;
            }
        }
    }

    bool ReadSection(DocumentScanner& scanner)
    {
        DocumentScanner::Tag tag;
        if (!Step([&] { return scanner.ReadStartTag(tag); })) {
            return Fail("the file is damaged: a tag is malformed");
        }
        const SectionInfo* info = FindSection(tag.Name);
        if (info == nullptr || info->Kind == Section::Header) {
            size_t start = tag.Start;
            keep_ = start;
            // The whole section in the window at once; the tag is read
            // again on each try, since a moved window leaves its name behind.
            scanner.Rebind(window_->Text(), start);
            if (!Step([&] {
                    start = scanner.Position();
                    DocumentScanner::Tag again;
                    return scanner.ReadStartTag(again) && scanner.SkipElementContent(again);
                })) {
                return Fail("the file is cut short or damaged");
            }
            if (info != nullptr) {
                return ParseBatch(start, scanner.Position(), *info, true);
            }
            return true;
        }
        if (tag.Empty) {
            return true;
        }
        // Collect consecutive items into batches and parse each in place.
        batchStart_ = std::string::npos;
        batchEnd_ = 0;
        while (true) {
            keep_ = batchStart_ != std::string::npos ? batchStart_ : scanner.Position();
            DocumentScanner::Next next = DocumentScanner::Next::Error;
            bool sectionEnd = false;
            size_t itemStart = 0;
            const bool stepped = Step([&] {
                next = scanner.Advance();
                if (next == DocumentScanner::Next::EndTag) {
                    sectionEnd = scanner.ReadEndTag(info->Name);
                    return sectionEnd;
                }
                if (next != DocumentScanner::Next::StartTag) {
                    return false;
                }
                DocumentScanner::Tag item;
                itemStart = scanner.Position();
                return scanner.ReadStartTag(item) && scanner.SkipElementContent(item);
            });
            if (next == DocumentScanner::Next::EndTag) {
                if (!sectionEnd) {
                    return Fail("the file is damaged: elements are not properly nested");
                }
                break;
            }
            if (!stepped) {
                return Fail("the file is cut short or damaged");
            }
            if (batchStart_ == std::string::npos) {
                batchStart_ = itemStart;
            }
            batchEnd_ = scanner.Position();
            if (batchEnd_ - batchStart_ >= BatchSize) {
                if (!ParseBatch(batchStart_, batchEnd_, *info, false)) {
                    return false;
                }
                batchStart_ = std::string::npos;
            }
        }
        if (batchStart_ != std::string::npos) {
            const size_t start = batchStart_;
            batchStart_ = std::string::npos;
            return ParseBatch(start, batchEnd_, *info, false);
        }
        return true;
    }

    bool ParseBatch(size_t start, size_t end, const SectionInfo& info, bool whole)
    {
        std::string& bytes = window_->Text();
        const pugi::xml_parse_result parsed =
            document_.load_buffer_inplace(bytes.data() + start, end - start, ParseOptions, pugi::encoding_utf8);
        if (!parsed) {
            return Fail("the file is damaged: " + std::string(parsed.description()));
        }
        if (whole) {
            ReadHeaderElement(document_.first_child(), header_);
            return true;
        }
        for (pugi::xml_node item : document_.children(info.Item)) {
            ReadItem(item, info.Kind);
        }
        return true;
    }

    template <class T>
    void NoteDuplicate(const T* inserted, std::string_view prefix, RecordId id)
    {
        if (inserted == nullptr) {
            result_.DuplicateIds.push_back(std::string(prefix) + std::to_string(id));
        }
    }

    void ReadItem(pugi::xml_node item, Section kind)
    {
        switch (kind) {
        case Section::Names:
            if (auto name = ReadNameElement(item)) {
                store_.InsertName(std::move(*name));
            }
            break;
        case Section::PersonalFacts:
        case Section::FamilyFacts:
            if (auto fact = ReadFactElement(item)) {
                // The section, not the id's prefix, says whose fact it is.
                if (kind == Section::FamilyFacts) {
                    fact->Flags |= GenFact::FamilyFactFlag;
                } else {
                    fact->Flags &= static_cast<uint16_t>(~GenFact::FamilyFactFlag);
                }
                store_.InsertFact(std::move(*fact));
            }
            break;
        case Section::People:
            if (auto person = ReadPersonElement(item)) {
                const RecordId id = person->ID;
                NoteDuplicate(store_.InsertPerson(std::move(*person)), "PERS", id);
            }
            break;
        case Section::Families:
            if (auto family = ReadFamilyElement(item)) {
                const RecordId id = family->ID;
                NoteDuplicate(store_.InsertFamily(std::move(*family)), "FAMY", id);
            }
            break;
        case Section::Children:
            if (auto link = ReadChildElement(item)) {
                store_.InsertChildLink(std::move(*link));
            }
            break;
        case Section::Notes:
            if (auto note = ReadNoteElement(item)) {
                const RecordId id = note->ID;
                NoteDuplicate(store_.InsertNote(std::move(*note)), "NOTE", id);
            }
            break;
        case Section::Sources:
            if (auto source = ReadSourceElement(item)) {
                const RecordId id = source->ID;
                NoteDuplicate(store_.InsertSource(std::move(*source)), "SRCE", id);
            }
            break;
        case Section::PersonalAttachments:
        case Section::FamilyAttachments:
            if (auto attachment = ReadAttachmentElement(item)) {
                if (kind == Section::FamilyAttachments) {
                    attachment->Flags |= GenAttach::FamilyAttachFlag;
                } else {
                    attachment->Flags &= static_cast<uint16_t>(~GenAttach::FamilyAttachFlag);
                }
                store_.InsertAttachment(std::move(*attachment));
            }
            break;
        case Section::Repositories:
            if (auto holder = ReadHolderElement(item)) {
                const RecordId id = holder->ID;
                NoteDuplicate(store_.InsertRepository(std::move(*holder)), "REPO", id);
            }
            break;
        default:
            break;
        }
    }

    RecordStore& store_;
    GenHeader& header_;
    DatabaseLoadResult& result_;
    pugi::xml_document document_;
    DocumentWindow* window_ = nullptr;
    DocumentScanner* scanner_ = nullptr;
    // Window positions: the first byte still needed, and the items of the
    // batch being collected (npos when none).
    size_t keep_ = 0;
    size_t batchStart_ = std::string::npos;
    size_t batchEnd_ = 0;
};

// Writing.

// Compresses into the gzip format (RFC 1952) as zlib's gzip file functions
// write it, and hands the compressed bytes to the file.
class GzipSink {
public:
    explicit GzipSink(AtomicFileWriter& file) : file_(file)
    {
        // Level 3: about half the time of the default level for a file a
        // quarter larger, which matters more for a database saved often.
        ok_ = deflateInit2(&stream_, 3, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~GzipSink() { deflateEnd(&stream_); }
    GzipSink(const GzipSink&) = delete;
    GzipSink& operator=(const GzipSink&) = delete;

    bool Write(std::string_view data) { return Pump(data, Z_NO_FLUSH); }
    bool Finish() { return Pump({}, Z_FINISH); }

private:
    bool Pump(std::string_view data, int flush)
    {
        if (!ok_) {
            return false;
        }
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream_.avail_in = static_cast<uInt>(data.size());
        char out[1 << 16];
        while (true) {
            stream_.next_out = reinterpret_cast<Bytef*>(out);
            stream_.avail_out = sizeof out;
            const int rc = deflate(&stream_, flush);
            if (rc == Z_STREAM_ERROR) {
                return ok_ = false;
            }
            const size_t produced = sizeof out - stream_.avail_out;
            if (produced > 0 && !file_.Write(std::string_view(out, produced))) {
                return ok_ = false;
            }
            if (flush == Z_FINISH ? rc == Z_STREAM_END : (stream_.avail_in == 0 && stream_.avail_out != 0)) {
                return true;
            }
        }
    }

    AtomicFileWriter& file_;
    z_stream stream_{};
    bool ok_ = false;
};

void WriteDocument(XmlWriter& out, const RecordStore& store, GenHeader& header)
{
    out.Declaration("1.0", "UTF-8", "yes");
    out.StartElement("Kestrin");
    out.Attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    out.Attribute("xsi:noNamespaceSchemaLocation", "KestrinSchema.xsd");

    out.StartElement("Header");
    WriteHeaderElement(out, header, static_cast<int32_t>(store.People.size()),
                       static_cast<int32_t>(store.Families.size()));
    out.EndElement();

    auto section = [&out](const char* name, const auto& container, auto write) {
        out.StartElement(name);
        for (const auto& [key, record] : container) {
            write(record);
        }
        out.EndElement();
    };
    section("Names", store.Names, [&](const GenName& r) { WriteNameElement(out, r); });
    section("PersonalFacts", store.PersonalFacts, [&](const GenFact& r) { WriteFactElement(out, r, false); });
    section("FamilyFacts", store.FamilyFacts, [&](const GenFact& r) { WriteFactElement(out, r, true); });
    section("People", store.People, [&](const GenPerson& r) { WritePersonElement(out, r); });
    section("Families", store.Families, [&](const GenFamily& r) { WriteFamilyElement(out, r); });
    section("Children", store.ChildLinks, [&](const GenChild& r) { WriteChildElement(out, r); });
    section("Notes", store.Notes, [&](const GenNote& r) { WriteNoteElement(out, r); });
    section("Sources", store.Sources, [&](const GenSource& r) { WriteSourceElement(out, r); });
    section("PersonalAttachments", store.PersonalAttachments,
            [&](const GenAttach& r) { WriteAttachmentElement(out, r, false); });
    section("FamilyAttachments", store.FamilyAttachments,
            [&](const GenAttach& r) { WriteAttachmentElement(out, r, true); });
    if (!store.Repositories.empty()) {
        section("Repositories", store.Repositories, [&](const GenHolder& r) { WriteHolderElement(out, r); });
    }
    out.EndElement();
}

} // namespace

bool IsCompressedDatabaseName(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return extension == ".kvc";
}

namespace {

bool LoadWindow(DocumentWindow& window, RecordStore& store, GenHeader& header, DatabaseLoadResult& report)
{
    // Read into a store of its own, so that a file that fails half-way
    // leaves the open database untouched.
    RecordStore loaded;
    GenHeader loadedHeader = header;
    DocumentLoader loader(loaded, loadedHeader, report);
    if (!loader.Load(window)) {
        return false;
    }
    // The rest of the file is read too: a damaged end of a compressed stream
    // fails the load as before.
    if (!window.Drain()) {
        report.Error = window.Error();
        return false;
    }
    store.Swap(loaded);
    header = std::move(loadedHeader);
    return true;
}

} // namespace

bool LoadDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     DatabaseLoadResult* result, size_t readChunk)
{
    DatabaseLoadResult local;
    DatabaseLoadResult& report = result != nullptr ? *result : local;
    report = DatabaseLoadResult{};

    if (LooksPlain(path)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            report.Error = "cannot open the file";
            return false;
        }
        const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* f) {
            ::close(*f);
            delete f;
        });
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            report.Error = "not a readable file";
            return false;
        }
        DocumentWindow window(
            [fd](char* out, size_t max) -> long {
                while (true) {
                    const ssize_t got = ::read(fd, out, max);
                    if (got >= 0 || errno != EINTR) {
                        return static_cast<long>(got);
                    }
                }
            },
            readChunk, "cannot read the file");
        return LoadWindow(window, store, header, report);
    }
    // zlib reads a file that is not gzip as it stands, so a plain document
    // that arrives here still loads.
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        report.Error = "cannot open the file";
        return false;
    }
    // Closed and checked below; closed alone when the load throws.
    std::unique_ptr<gzFile_s, int (*)(gzFile)> closer(file, gzclose);
    gzbuffer(file, 1 << 17);
    DocumentWindow window(
        [file](char* out, size_t max) -> long {
            const int got = gzread(file, out, static_cast<unsigned>(std::min<size_t>(max, 1u << 30)));
            if (got < 0) {
                return -1;
            }
            if (got == 0) {
                int errnum = Z_OK;
                gzerror(file, &errnum);
                if (errnum != Z_OK && errnum != Z_STREAM_END) {
                    return -1;
                }
            }
            return got;
        },
        readChunk, "the compressed data is damaged or cut short");
    bool ok = LoadWindow(window, store, header, report);
    if (gzclose(closer.release()) != Z_OK && ok) {
        report.Error = "the compressed data is damaged or cut short";
        ok = false;
    }
    return ok;
}

bool LoadDatabaseDocument(std::string& bytes, RecordStore& store, GenHeader& header,
                          DatabaseLoadResult* result)
{
    DatabaseLoadResult local;
    DatabaseLoadResult& report = result != nullptr ? *result : local;
    DocumentWindow window(bytes);
    return LoadWindow(window, store, header, report);
}

bool SaveDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     bool compress, std::string* error)
{
    AssignSequentialIds(store);
    NormaliseChildOrders(store);
    if (header.DBInfo.empty()) {
        header.DBInfo = path.stem().string();
    }

    AtomicFileWriter file(path);
    if (!file.Open()) {
        if (error != nullptr) {
            *error = file.Error();
        }
        return false;
    }
    bool ok = false;
    if (compress) {
        GzipSink gzip(file);
        XmlWriter out(XmlWriter::Layout::Compact, [&gzip](std::string_view data) { return gzip.Write(data); });
        WriteDocument(out, store, header);
        ok = out.Finish() && gzip.Finish();
    } else {
        XmlWriter out(XmlWriter::Layout::Plain, [&file](std::string_view data) { return file.Write(data); });
        WriteDocument(out, store, header);
        ok = out.Finish();
    }
    ok = ok && file.Commit();
    if (!ok && error != nullptr) {
        *error = file.Error().empty() ? "cannot write " + path.string() : file.Error();
    }
    return ok;
}

} // namespace kestrin
