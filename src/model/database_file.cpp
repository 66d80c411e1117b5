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

// Reads the whole file into one buffer on huge pages; the file is read
// straight into it, without a stream buffer between.
std::optional<std::string> ReadPlain(const std::filesystem::path& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the file";
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a readable file";
        return std::nullopt;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > MaxDatabaseDocumentSize) {
        ::close(fd);
        error = "the file is too large";
        return std::nullopt;
    }
    std::string bytes = ReserveLargeString(size);
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ::close(fd);
            error = "cannot read the file";
            return std::nullopt;
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return bytes;
}

// The size a gzip file says its content has (modulo 4 GiB), as a first guess.
uint64_t GzipSizeHint(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char head[2] = {};
    if (!in.read(reinterpret_cast<char*>(head), 2) || head[0] != 0x1F || head[1] != 0x8B) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        return ec ? 0 : size;
    }
    unsigned char tail[4] = {};
    in.seekg(-4, std::ios::end);
    if (!in.read(reinterpret_cast<char*>(tail), 4)) {
        return 0;
    }
    return uint64_t{tail[0]} | uint64_t{tail[1]} << 8 | uint64_t{tail[2]} << 16 | uint64_t{tail[3]} << 24;
}

// zlib reads a file that is not gzip as it stands, so a plain document that
// arrives here still loads.
std::optional<std::string> ReadCompressed(const std::filesystem::path& path, std::string& error)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open the file";
        return std::nullopt;
    }
    gzbuffer(file, 1 << 17);
    constexpr size_t Chunk = size_t{1} << 20;
    std::string bytes = ReserveLargeString(std::min<uint64_t>(GzipSizeHint(path), MaxDatabaseDocumentSize) + Chunk);
    size_t used = 0;
    while (true) {
        if (used + Chunk > MaxDatabaseDocumentSize) {
            error = "the file is too large";
            gzclose(file);
            return std::nullopt;
        }
        if (bytes.size() < used + Chunk) {
            bytes.resize(std::max(bytes.capacity(), used + Chunk));
        }
        const int got = gzread(file, bytes.data() + used, static_cast<unsigned>(Chunk));
        if (got < 0) {
            error = "the compressed data is damaged";
            gzclose(file);
            return std::nullopt;
        }
        used += static_cast<size_t>(got);
        if (got == 0) {
            break;
        }
    }
    bytes.resize(used);
    int errnum = Z_OK;
    gzerror(file, &errnum);
    if (gzclose(file) != Z_OK || (errnum != Z_OK && errnum != Z_STREAM_END)) {
        error = "the compressed data is damaged or cut short";
        return std::nullopt;
    }
    return bytes;
}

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

    bool Load(std::string& bytes)
    {
        DocumentScanner scanner(bytes);
        DocumentScanner::Tag root;
        if (!scanner.SkipProlog() || !scanner.ReadStartTag(root)) {
            return Fail("the file is not an XML document");
        }
        if (root.Name != "Kestrin") {
            return Fail("the file is not a Kestrin database");
        }
        if (root.Empty) {
            return true;
        }
        while (true) {
            switch (scanner.Advance()) {
            case DocumentScanner::Next::EndTag:
                if (!scanner.ReadEndTag("Kestrin")) {
                    return Fail("the file is damaged: elements are not properly nested");
                }
                return true;
            case DocumentScanner::Next::StartTag:
                if (!ReadSection(scanner, bytes)) {
                    return false;
                }
                break;
            default:
                return Fail("the file is cut short or damaged");
            }
        }
    }

private:
    bool Fail(std::string message)
    {
        result_.Error = std::move(message);
        return false;
    }

    bool ReadSection(DocumentScanner& scanner, std::string& bytes)
    {
        DocumentScanner::Tag tag;
        if (!scanner.ReadStartTag(tag)) {
            return Fail("the file is damaged: a tag is malformed");
        }
        const SectionInfo* info = FindSection(tag.Name);
        if (info == nullptr || info->Kind == Section::Header) {
            const size_t start = tag.Start;
            if (!scanner.SkipElementContent(tag)) {
                return Fail("the file is cut short or damaged");
            }
            if (info != nullptr) {
                return ParseBatch(bytes, start, scanner.Position(), *info, true);
            }
            return true;
        }
        if (tag.Empty) {
            return true;
        }
        // Collect consecutive items into batches and parse each in place.
        size_t batchStart = std::string::npos;
        size_t batchEnd = 0;
        while (true) {
            const auto next = scanner.Advance();
            if (next == DocumentScanner::Next::EndTag) {
                const size_t endTag = scanner.Position();
                if (!scanner.ReadEndTag(tag.Name)) {
                    return Fail("the file is damaged: elements are not properly nested");
                }
                (void)endTag;
                break;
            }
            if (next != DocumentScanner::Next::StartTag) {
                return Fail("the file is cut short or damaged");
            }
            DocumentScanner::Tag item;
            if (!scanner.ReadStartTag(item) || !scanner.SkipElementContent(item)) {
                return Fail("the file is cut short or damaged");
            }
            if (batchStart == std::string::npos) {
                batchStart = item.Start;
            }
            batchEnd = scanner.Position();
            if (batchEnd - batchStart >= BatchSize) {
                if (!ParseBatch(bytes, batchStart, batchEnd, *info, false)) {
                    return false;
                }
                batchStart = std::string::npos;
            }
        }
        if (batchStart != std::string::npos) {
            return ParseBatch(bytes, batchStart, batchEnd, *info, false);
        }
        return true;
    }

    bool ParseBatch(std::string& bytes, size_t start, size_t end, const SectionInfo& info, bool whole)
    {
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
};

// Writing.

// Compresses into the gzip format (RFC 1952) as zlib's gzip file functions
// write it, and hands the compressed bytes to the file.
class GzipSink {
public:
    explicit GzipSink(AtomicFileWriter& file) : file_(file)
    {
        ok_ = deflateInit2(&stream_, 3, Z_DEFLATED, 15 + 16, 8,
                           Z_DEFAULT_STRATEGY) == Z_OK;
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

bool LoadDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     DatabaseLoadResult* result)
{
    DatabaseLoadResult local;
    DatabaseLoadResult& report = result != nullptr ? *result : local;
    report = DatabaseLoadResult{};

    std::optional<std::string> bytes =
        LooksPlain(path) ? ReadPlain(path, report.Error) : ReadCompressed(path, report.Error);
    return bytes && LoadDatabaseDocument(*bytes, store, header, &report);
}

bool LoadDatabaseDocument(std::string& bytes, RecordStore& store, GenHeader& header,
                          DatabaseLoadResult* result)
{
    DatabaseLoadResult local;
    DatabaseLoadResult& report = result != nullptr ? *result : local;
    // Read into a store of its own, so that a file that fails half-way
    // leaves the open database untouched.
    RecordStore loaded;
    GenHeader loadedHeader = header;
    DocumentLoader loader(loaded, loadedHeader, report);
    if (!loader.Load(bytes)) {
        return false;
    }
    store.Swap(loaded);
    header = std::move(loadedHeader);
    return true;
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
