#pragma once

// The program's application object. Every event of every window is
// delivered through its notify(), so it is the one place where a failure
// leaving a window's handler stops: a button of a dialog or a picker, a page
// field, a drag, a list's double-click, the attachments tab, and any window
// added later without a word. Memory that runs out is told once and the
// window goes on, where the exception would otherwise unwind through the
// window's event loop and leave it half closed. The handler's edit scope has
// already put the store back on its way out.
//
// Commands that catch nearer their work (the main window's menu items and
// page buttons, through RunCatchingOutOfMemory) tell the user the same way,
// before the exception reaches Qt's own code; what they miss ends here.

#include <QApplication>

namespace kestrin {

class Database;

class KestrinApplication : public QApplication
{
  public:
    KestrinApplication(int& argc, char** argv);

    // Failures are told through the open database's messages, looked up
    // when one happens (a test hands in its own services after this). Until
    // a database is given, a failure leaves notify() as it would without
    // this object; null stops telling them (the database is going).
    void TellFailuresThrough(const Database* database);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    // Tells the failure being handled (called inside a catch block);
    // changeKept: the handler had kept a change before it failed.
    void TellCurrentFailure(bool changeKept) noexcept;

    const Database* database_ = nullptr;
    // While one failure is being told, a failure of the events of its box
    // (a list repainted behind it) is not told again.
    bool telling_ = false;
};

} // namespace kestrin
