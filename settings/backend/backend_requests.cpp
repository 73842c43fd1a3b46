// The request operations of BackendClient: what each request carries and
// what each requires of its response.
#include "settings/backend/backend_client.h"

#include "settings/backend/backend_client_core.h"

namespace wexen::settings {

namespace {

using Core = BackendClient::Core;

// Requests are built here, outside coroutines, and reach them as named
// objects: g++ 12 miscompiles an aggregate built in parentheses from a string
// literal when it is a coroutine's argument or lives in a co_await expression.
BackendRequest ActionRequest(std::string action) {
    BackendRequest request(std::move(action));
    return request;
}

std::vector<FieldInput> SaveForms(const std::optional<SettingsFieldList>& fields) {
    std::vector<FieldInput> inputs;
    if (fields) {
        inputs.reserve(fields->size());
        for (const auto& field : *fields)
            if (field)
                inputs.push_back(field->ToInput());
    }
    return inputs;
}

BackendRequest SaveRequest(const SettingsSnapshot& snapshot) {
    BackendRequest request = ActionRequest("save");
    if (snapshot.Document == "terminal") {
        request.Fields = SaveForms(snapshot.Fields);
        return request;
    }
    if (snapshot.Document == "picker") {
        if (!snapshot.Favorites)
            throw InvalidDataError("The settings backend omitted its favorites.");
        std::vector<FavoriteInput> favorites;
        favorites.reserve(snapshot.Favorites->size());
        for (const auto& favorite : *snapshot.Favorites) {
            if (!favorite)
                continue;
            std::optional<std::vector<FieldInput>> fields;
            if (favorite->Fields)
                fields = SaveForms(favorite->Fields);
            favorites.emplace_back(favorite->Id, std::move(fields));
        }
        request.Favorites = std::move(favorites);
    }
    return request;
}

QCoro::Task<std::shared_ptr<SettingsSnapshot>> SnapshotExchange(std::shared_ptr<Core> core, BackendRequest request) {
    const BackendResponse response = co_await Core::SendAsync(core, std::move(request));
    co_return core->RequireSnapshot(response);
}

QCoro::Task<void> OpenFile(std::shared_ptr<Core> core, BackendRequest request) {
    co_await Core::SendAsync(core, std::move(request));
}

QCoro::Task<std::vector<FontFamilyInfo>> FontCatalog(std::shared_ptr<Core> core, BackendRequest request) {
    const BackendResponse response = co_await Core::SendAsync(core, std::move(request));
    if (!response.FontCatalog)
        throw core->InvalidResponse("The settings backend omitted its font catalog.");
    co_return std::vector<FontFamilyInfo>(*response.FontCatalog);
}

QCoro::Task<FontPreviewImage> FontPreview(std::shared_ptr<Core> core, BackendRequest request) {
    const BackendResponse response = co_await Core::SendAsync(core, std::move(request));
    if (!response.FontPreview)
        throw core->InvalidResponse("The settings backend omitted its font preview.");
    co_return FontPreviewImage(*response.FontPreview);
}

} // namespace

QCoro::Task<std::shared_ptr<SettingsSnapshot>> BackendClient::SaveAsync(const SettingsSnapshot& snapshot) {
    // Everything this coroutine needs is taken before it first suspends: the
    // caller's snapshot, and the client itself, may go while it runs.
    auto core = core_;
    BackendRequest request = SaveRequest(snapshot);
    co_return co_await SnapshotExchange(std::move(core), std::move(request));
}

QCoro::Task<std::shared_ptr<SettingsSnapshot>> BackendClient::ReloadAsync() {
    BackendRequest request = ActionRequest("reload");
    return SnapshotExchange(core_, std::move(request));
}

QCoro::Task<void> BackendClient::OpenFileAsync() {
    BackendRequest request = ActionRequest("open-file");
    return OpenFile(core_, std::move(request));
}

QCoro::Task<std::vector<FontFamilyInfo>> BackendClient::FontCatalogAsync() {
    BackendRequest request = ActionRequest("font-catalog");
    return FontCatalog(core_, std::move(request));
}

QCoro::Task<FontPreviewImage> BackendClient::FontPreviewAsync(FontPreviewInput input) {
    BackendRequest request = ActionRequest("font-preview");
    request.Preview = std::move(input);
    return FontPreview(core_, std::move(request));
}

} // namespace wexen::settings
