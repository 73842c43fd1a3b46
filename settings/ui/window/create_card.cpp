// SettingsWindow: the form that renders the snapshot's fields, the cards of
// the fields with their editors, and the favorites window behind "Manage
// favorites...".
#include "settings/ui/window/settings_window.h"

#include "settings/backend/backend_client.h"
#include "settings/backend/diagnostics.h"
#include "settings/ui/appearance/appearance_card.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/controls/toggle_switch.h"
#include "settings/ui/editors/array_items_editor.h"
#include "settings/ui/editors/color_input.h"
#include "settings/ui/editors/editor_host.h"
#include "settings/ui/editors/list_inputs.h"
#include "settings/ui/editors/numeric_input.h"
#include "settings/ui/window/error_log.h"
#include "settings/ui/favorites/picker_favorites_editor.h"
#include "settings/ui/form/settings_form.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

namespace wexen::settings {

namespace {

// The window as the editors see it.
class WindowEditorHost : public EditorHost {
public:
    WindowEditorHost(std::function<void(SettingsField&, NullableText)> update, const bool& suppressChanges,
                     std::function<void(std::exception_ptr)> showError)
        : update_(std::move(update)), suppressChanges_(suppressChanges), showError_(std::move(showError)) {}

    void UpdateField(SettingsField& field, NullableText input) override { update_(field, std::move(input)); }
    bool ChangesSuppressed() const override { return suppressChanges_; }
    void ShowError(std::exception_ptr error) override { showError_(error); }

private:
    std::function<void(SettingsField&, NullableText)> update_;
    const bool& suppressChanges_;
    std::function<void(std::exception_ptr)> showError_;
};

} // namespace

// The font selection and theme chooser ask the current client when they make a
// request, so after a reconnect they use the new one.
AppearanceHost SettingsWindow::AppearanceHostFor(EditorHost& editors) {
    AppearanceHost appearance;
    appearance.FontCatalogAsync = [this] { return client_->FontCatalogAsync(); };
    appearance.FontPreviewAsync = [this](FontPreviewInput input) { return client_->FontPreviewAsync(std::move(input)); };
    appearance.CreateNumericInput = [&editors](std::shared_ptr<SettingsField> field) {
        const QString label = QString::fromStdString(Label(field->Key.value_or("")));
        return CreateNumericInput(editors, std::move(field), label);
    };
    appearance.UpdateField = [this](SettingsField& field, NullableText input) { form_->UpdateField(field, std::move(input)); };
    appearance.ShowError = [this](std::exception_ptr error) { ShowError(error); };
    appearance.LogError = [](std::exception_ptr error) { SettingsDiagnostics::Write(error); };
    appearance.IsOperationalError = [](std::exception_ptr error) { return IsOperationalError(error); };
    appearance.ReportUnhandledError = [](std::exception_ptr error) { ReportUnhandledError(error); };
    appearance.ApplyStyle = [](QWidget& widget, std::string_view key) { ApplyStyle(widget, ThemeStyle(key)); };
    return appearance;
}

void SettingsWindow::BuildForm() {
    auto host = std::make_unique<WindowEditorHost>(
        [this](SettingsField& field, NullableText input) { form_->UpdateField(field, std::move(input)); },
        suppressChanges_, [this](std::exception_ptr error) { ShowError(error); });
    EditorHost& editors = *host;
    editorHost_ = std::move(host);

    SettingsForm::Host formHost;
    formHost.Label = [](const std::string& key) { return Label(key); };
    formHost.SectionDescription = [](const std::string& key) { return SectionDescription(key); };
    formHost.ApplyStyle = [](QWidget& widget, std::string_view key) { ApplyStyle(widget, ThemeStyle(key)); };
    formHost.editors.CreateToggle = [](const QString& onContent, const QString& offContent) -> QAbstractButton* {
        auto* toggle = new ToggleSwitch;
        toggle->SetOnContent(onContent);
        toggle->SetOffContent(offContent);
        return toggle;
    };
    formHost.editors.CreateNumericInput = [&editors](std::shared_ptr<SettingsField> field, const QString& label) {
        return CreateNumericInput(editors, std::move(field), label);
    };
    formHost.editors.CreateColorInput = [&editors](std::shared_ptr<SettingsField> field, const QString& label) {
        return CreateColorInput(editors, std::move(field), label);
    };
    formHost.editors.CreateArrayItemsEditor = [&editors](const CardHost::ListEditorRequest& request) -> QWidget* {
        return new ArrayItemsEditor(request.id, request.itemLabel, request.items, request.maximumItems,
                                    request.exitCodes, ItemsWriter(editors, request.field));
    };
    formHost.editors.CreatePlatformsInput = [&editors](std::shared_ptr<SettingsField> field, const QString&) {
        return CreatePlatformsInput(editors, std::move(field));
    };
    formHost.editors.CreateWaitInput = [&editors](std::shared_ptr<SettingsField> field, const QString&) {
        return CreateWaitInput(editors, std::move(field));
    };
    formHost.ShowPreviewRow = [this](bool show) {
        previewBorder_->setVisible(show);
        contentGridLayout_->setStretch(0, show ? 1 : 0);
        contentGridLayout_->setSpacing(show ? 8 : 0);
    };
    formHost.CloseSuccessNotice = [this] {
        if (noticeBar_->IsOpen() && noticeBar_->Severity() == NoticeSeverity::Success)
            noticeBar_->SetOpen(false);
    };
    formHost.RefreshStatus = [this] { RefreshStatus(); };
    formHost.FavoriteFieldChanged = [this] {
        if (favorites_)
            favorites_->FieldChanged();
        else
            RefreshStatus();
    };
    formHost.ManageFavorites = [this] { ManageFavorites(); };
    formHost.CreateAppearance = MakeAppearanceFactory(AppearanceHostFor(editors));

    form_ = std::make_unique<SettingsForm>(
        SettingsForm::Elements{[this](const QString& text) { heading_->setText(text); },
                               [this](const QString& text) { pageDescription_->setText(text); }, fieldsPanel_,
                               previewBorder_},
        SettingsForm::State{&loadedSnapshot_, &baseline_, &suppressChanges_}, std::move(formHost));
}

QWidget* SettingsWindow::CreateCard(const std::shared_ptr<SettingsField>& field) {
    return settings::CreateCard(field, form_->Cards());
}

void SettingsWindow::ManageFavorites() {
    settings::ManageFavorites(favoritesProcess_, !busy_ && !dialogOpen_, pickerPath_, IsOperationalError,
                              [this](std::exception_ptr error) { ShowError(error); });
}

} // namespace wexen::settings
