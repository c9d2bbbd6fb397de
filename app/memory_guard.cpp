#include "memory_guard.h"

#include <QWidget>

namespace bmf {
namespace {

TOutOfMemoryReporter* gMainReporter = nullptr;

// The receiver's own window, or the object that owns it, if it reports.
TOutOfMemoryReporter* ReporterOf(QObject* receiver) {
    for (QObject* object = receiver; object != nullptr; object = object->parent()) {
        if (auto* reporter = dynamic_cast<TOutOfMemoryReporter*>(object)) return reporter;
    }
    return gMainReporter;
}

}  // namespace

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TGuardedApplication::SetMainReporter(TOutOfMemoryReporter* reporter) { gMainReporter = reporter; }

TOutOfMemoryReporter* TGuardedApplication::MainReporter() { return gMainReporter; }

// The event counts as handled: what its handler did before the failure stays, and the
// rest of it is not done.
bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        try {
            if (TOutOfMemoryReporter* reporter = ReporterOf(receiver)) reporter->ShowOutOfMemory();
        } catch (const std::bad_alloc&) {
        }
        return true;
    }
}

}  // namespace bmf
