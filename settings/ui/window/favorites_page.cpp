// SettingsWindow: the favorites page of picker-page mode. The favorites
// editor takes over the navigation pane and the heading, builds its cards
// with the window's CreateCard, and opens another favorites file through the
// window's switch.
#include "settings/ui/window/settings_window.h"

#include "settings/backend/backend_client.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/controls/glyph_icon.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/favorites/picker_favorites_editor.h"
#include "settings/ui/favorites/picker_file_switch.h"
#include "settings/ui/controls/plain_text.h"

#include <QLineEdit>

namespace wexen::settings {

// The page's list items carry the navigation view's data roles.
static_assert(PickerFavoritesEditor::kTagRole == NavigationView::kTagRole);
static_assert(PickerFavoritesEditor::kAutomationIdRole == NavigationView::kAutomationIdRole);
static_assert(PickerFavoritesEditor::kGlyphRole == NavigationView::kGlyphRole);
static_assert(PickerFavoritesEditor::kLabelRole == NavigationView::kLabelRole);

void SettingsWindow::BuildFavoritesPage() {
    PickerFavoritesEditor::Host host;
    host.FieldEditor = [this](const std::shared_ptr<SettingsField>& field) { return CreateCard(field); };
    host.StatusChanged = [this] { RefreshStatus(); };
    host.ClearSearch = [this] { searchBox_->setText({}); }; // from code: no re-render
    host.SwitchFile = [this](std::string path) { Launch(SwitchPickerFileAsync(std::move(path))); };
    host.RunHandler = [this](const std::function<void()>& handler) { RunHandler(handler); };
    host.ApplyStyle = [](QWidget& widget, std::string_view key) { ApplyStyle(widget, ThemeStyle(key)); };
    host.GlyphIcon = [](char32_t glyph, int size) { return GlyphIcon(glyph, size); };
    host.TrimmedText = [](const QString& text) -> QLabel* { return new ElidedLabel(text); };
    host.PlainToolTip = [](const QString& text) { return PlainToolTip(text); };

    PickerFavoritesEditor::Navigation navigation{
        navigation_,
        navigation_->MenuItems(),
        [this](QWidget* header) { navigation_->SetPaneHeader(header); },
        [this](QWidget* footer) { navigation_->SetPaneFooter(footer); },
        [this] { return navigation_->CurrentDisplayMode() == NavigationView::DisplayMode::Expanded; },
        [this] { navigation_->SetPaneOpen(false); }};
    favorites_ = std::make_unique<PickerFavoritesEditor>(std::move(host), std::move(navigation), heading_);
}

QCoro::Task<> SettingsWindow::SwitchPickerFileAsync(std::string path) {
    PickerFileSwitchHost host;
    host.busy = &busy_;
    host.dialogOpen = &dialogOpen_;
    host.Closed = [this] { return closed_; };
    host.RefreshStatus = [this] { RefreshStatus(); };
    host.Confirm = [this](QString title, QString content, QString primary) -> QCoro::Task<bool> {
        co_return co_await AskAsync(Dialog(title, content, primary)) == DialogResult::Primary;
    };
    // A close meanwhile disposes the client that is still starting.
    host.NewClient = [this] { return startingClient_ = NewClient(); };
    host.AdoptClient = [this](std::shared_ptr<BackendClient> client) {
        startingClient_.reset();
        const auto old = std::exchange(client_, std::move(client));
        clientHasBackend_ = true;
        started_ = true;
        old->Dispose();
    };
    host.CloseNotice = [this] { noticeBar_->SetOpen(false); };
    host.RenderFields = [this] { RenderFields(); };
    host.ShowError = [this](std::exception_ptr error) { ShowError(error); };
    host.IsOperationalError = IsOperationalError;

    // A client that was not adopted has been disposed by the switch.
    struct ForgetStarting {
        std::shared_ptr<BackendClient>& starting;
        ~ForgetStarting() { starting.reset(); }
    } forget{startingClient_};
    co_await settings::SwitchPickerFileAsync(std::move(host), Favorites(), std::move(path));
}

} // namespace wexen::settings
