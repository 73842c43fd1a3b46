#include "settings/ui/appearance/shared_catalog.h"

#include <qcoro/qcorosignal.h>

namespace wexen::settings {

std::shared_ptr<SharedCatalog> SharedCatalog::Start(Fetch fetch) {
    auto request = std::make_shared<SharedCatalog>();
    Run(request, std::move(fetch)); // runs on; its frame frees itself at the end
    return request;
}

QCoro::Task<> SharedCatalog::Run(std::shared_ptr<SharedCatalog> request, Fetch fetch) {
    try {
        if (!fetch)
            throw std::bad_function_call();
        auto task = fetch();
        request->value_ = co_await std::move(task);
    } catch (...) {
        request->error_ = std::current_exception();
    }
    request->done_ = true;
    emit request->Finished();
}

QCoro::Task<> SharedCatalog::WaitAsync() {
    // The caller holds the request, so it outlives this wait.
    while (!done_)
        co_await qCoro(this, &SharedCatalog::Finished);
}

} // namespace wexen::settings
