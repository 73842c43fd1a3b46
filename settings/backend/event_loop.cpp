#include "settings/backend/event_loop.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace wexen::settings {

void ResumeFromEventLoop(std::coroutine_handle<> handle) {
    // The coroutine's promise keeps whatever the resumed code throws.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace wexen::settings
