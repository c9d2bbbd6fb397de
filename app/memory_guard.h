// An allocation failure inside an event handler must not cross Qt's event loop, where it
// would end the program: the application's event dispatch catches it, ends that one event
// there and has the window it was for say so. Event handlers therefore need no guard of
// their own.
#pragma once

#include <QApplication>
#include <new>

namespace bmf {

// A window that says on its own line that the last action ran out of memory.
class TOutOfMemoryReporter {
public:
    virtual void ShowOutOfMemory() = 0;

protected:
    ~TOutOfMemoryReporter() = default;
};

// The program's application object: every event goes through notify(), which catches an
// allocation failure of the event's handling. The report goes to the nearest reporter
// among the receiver and its parents, else to the main reporter (the main window); a
// second failure while reporting is dropped.
class TGuardedApplication final : public QApplication {
    Q_OBJECT

public:
    TGuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The reporter of events that belong to no window (timers, the document's signals).
    static void SetMainReporter(TOutOfMemoryReporter* reporter);
    static TOutOfMemoryReporter* MainReporter();
};

// Runs `body`; when it fails to allocate, ends it there and runs `failed` instead (which
// itself may not throw further: a second failure is dropped). For work that runs outside
// the event dispatch or under another window's event (the window's creation, a view that
// follows the document), for a handler that must also undo what it began (a stroke cut
// short) and for a paint that ends quietly.
template <typename TBody, typename TFailed>
void RunGuarded(TBody&& body, TFailed&& failed) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        try {
            failed();
        } catch (const std::bad_alloc&) {
        }
    }
}

}  // namespace bmf
