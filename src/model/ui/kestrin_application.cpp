/*
 * Wraps Qt's event delivery so that, once a database is set, an exception from a handler ends in a
 * message instead of leaving notify().
 */
#include "model/ui/kestrin_application.h"

#include "model/command_result.h"
#include "model/database.h"
#include "model/message_box.h"

#include <cstdint>
#include <exception>
#include <new>

namespace kestrin {

KestrinApplication::KestrinApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void KestrinApplication::TellFailuresThrough(const Database* database)
{
    database_ = database;
}

bool KestrinApplication::notify(QObject* receiver, QEvent* event)
{
    if (database_ == nullptr)
        return QApplication::notify(receiver, event);
    // As RunCatchingOutOfMemory: a change the handler kept before it failed
    // stands, and the message says so.
    const std::uint64_t kept = database_->KeptChanges();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // A count of 4 before the event and 5 now means a change was kept.
        TellCurrentFailure(database_->KeptChanges() != kept);
    }
    return false;
}

void KestrinApplication::TellCurrentFailure(bool changeKept) noexcept
{
    if (telling_)
        return;
    telling_ = true;
    MessageSink& messages = database_->Services().Messages();
    try {
        // Rethrows the exception notify() is handling to sort it by type; bad_alloc comes first
        // because it is also a std::exception.
        throw;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(messages, changeKept);
    } catch (const std::exception& error) {
        // Showing the box can throw too, and an exception leaving this noexcept function would
        // terminate the program.
        try {
            messages.ShowMessageBox(error.what(), MkError);
        } catch (...) {
        }
    } catch (...) {
    }
    telling_ = false;
}

} // namespace kestrin
