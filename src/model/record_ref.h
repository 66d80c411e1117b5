#pragma once

// How windows hand records of the open store to each other: RecordRef, the
// kind of a record and the record.

#include <variant>

namespace kestrin {

struct GenName;
struct GenFact;
struct GenNote;
struct GenSource;
struct GenAttach;
struct GenPerson;
struct GenFamily;
struct GenChild;
struct GenHolder;

enum GoToKind : int {
    NoGoToKind = 0,
    NameRecord = 1,
    PersonFactRecord = 2,
    FamilyFactRecord = 3,
    NoteRecord = 4,
    SourceRecord = 5,
    PersonAttachRecord = 6,
    FamilyAttachRecord = 7,
    PersonRecord = 8,
    FamilyRecord = 9,
    ChildLinkRecord = 10,
    RepositoryRecord = 11,
};

// One record of the store and its kind. The record is borrowed from the
// store, so a reference is used at once and not kept across edits.
// Names, facts, attachments and child links take their ids only when the
// database is saved, so an id cannot find them while a window is open; the
// reference therefore holds the record itself, typed, and a caller asks for
// the type it expects with As<T>() (null when the reference holds another
// kind). A kind that does not fit the record's type makes an empty
// reference.
class RecordRef
{
  public:
    RecordRef() = default;
    RecordRef(GoToKind kind, const GenName* r) { Set(kind, r, kind == NameRecord); }
    RecordRef(GoToKind kind, const GenFact* r)
    {
        Set(kind, r, kind == PersonFactRecord || kind == FamilyFactRecord);
    }
    RecordRef(GoToKind kind, const GenNote* r) { Set(kind, r, kind == NoteRecord); }
    RecordRef(GoToKind kind, const GenSource* r) { Set(kind, r, kind == SourceRecord); }
    RecordRef(GoToKind kind, const GenAttach* r)
    {
        Set(kind, r, kind == PersonAttachRecord || kind == FamilyAttachRecord);
    }
    RecordRef(GoToKind kind, const GenPerson* r) { Set(kind, r, kind == PersonRecord); }
    RecordRef(GoToKind kind, const GenFamily* r) { Set(kind, r, kind == FamilyRecord); }
    RecordRef(GoToKind kind, const GenChild* r) { Set(kind, r, kind == ChildLinkRecord); }
    RecordRef(GoToKind kind, const GenHolder* r) { Set(kind, r, kind == RepositoryRecord); }

    GoToKind Kind() const { return kind_; }
    bool Empty() const { return kind_ == NoGoToKind; }
    explicit operator bool() const { return !Empty(); }

    template <class T> const T* As() const
    {
        const auto* held = std::get_if<const T*>(&record_);
        return held == nullptr ? nullptr : *held;
    }

    friend bool operator==(const RecordRef&, const RecordRef&) = default;

  private:
    template <class T> void Set(GoToKind kind, const T* record, bool fits)
    {
        if (record == nullptr || !fits)
            return;
        kind_ = kind;
        record_ = record;
    }

    GoToKind kind_ = NoGoToKind;
    std::variant<std::monostate, const GenName*, const GenFact*, const GenNote*, const GenSource*,
                 const GenAttach*, const GenPerson*, const GenFamily*, const GenChild*,
                 const GenHolder*>
        record_;
};

} // namespace kestrin
