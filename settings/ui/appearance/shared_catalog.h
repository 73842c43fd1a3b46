#pragma once
// One font catalog request whose outcome every caller awaits: the first
// caller starts it, later callers (another flyout opening, the preview
// loading) wait for the same outcome, and a finished request keeps it.

#include "settings/backend/records.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace wexen::settings {

class SharedCatalog : public QObject {
    Q_OBJECT
public:
    using Fetch = std::function<QCoro::Task<std::vector<FontFamilyInfo>>()>;

    // Starts `fetch` at once; Finished is emitted when it has ended.
    static std::shared_ptr<SharedCatalog> Start(Fetch fetch);

    // Waits until the request has ended (at once when it has).
    QCoro::Task<> WaitAsync();

    bool Done() const { return done_; }
    // The catalog as received, or nothing after a failure.
    const std::optional<std::vector<FontFamilyInfo>>& Value() const { return value_; }
    std::exception_ptr Error() const { return error_; }
    // True for the first caller that asks after a failure: each request's
    // failure is reported once, however many callers await it.
    bool TakeFailureReport() { return !std::exchange(failureReported_, true); }

signals:
    void Finished();

private:
    static QCoro::Task<> Run(std::shared_ptr<SharedCatalog> request, Fetch fetch);

    bool done_ = false;
    std::optional<std::vector<FontFamilyInfo>> value_;
    std::exception_ptr error_;
    bool failureReported_ = false;
};

} // namespace wexen::settings
