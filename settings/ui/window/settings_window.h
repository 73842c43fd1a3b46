#pragma once
// The one window of wexen-settings: navigation pane with the sections (or
// the favorites), search box, page header, notice bar, the form, and the
// footer with the unsaved-change status and the Open TOML, Reload and Save
// commands. The window owns its controls and its backend client; all of its
// state is touched only on the UI thread.

#include "settings/backend/records.h"
#include "settings/ui/controls/app_resources.h"
#include "settings/ui/controls/navigation_view.h"
#include "settings/ui/controls/question_dialog.h"
#include "settings/ui/form/favorites_launcher.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QBoxLayout;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace wexen::settings {

struct AppearanceHost;
class BackendClient;
class BusyIndicator;
class EditorHost;
class FocusKeeper;
class SettingsForm;
class ContentHost;
class ElidedLabel;
class NoticeBar;
class PickerFavoritesEditor;

class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    // Makes the backend client of the window (and of every reconnection).
    using ClientFactory = std::function<std::shared_ptr<BackendClient>()>;

    // Builds the window; it does not start the backend. `clientFactory`
    // defaults to a client with the default backend path and deadline.
    SettingsWindow(std::string launchPath, std::optional<std::string> pickerPath, bool pickerPage,
                   ClientFactory clientFactory = {});
    ~SettingsWindow() override;

    // ----- derived values
    QString WindowTitle() const;
    std::shared_ptr<SettingsSnapshot> ActiveSnapshot() const;
    // The favorites page; InvalidOperationError "This window does not edit
    // favorites." outside picker-page mode.
    PickerFavoritesEditor& Favorites() const;
    int DirtyCount() const;
    int MainDirtyCount() const;

    // ----- document operations
    QCoro::Task<> InitializeAsync();
    QCoro::Task<> LoadActiveAsync();
    QCoro::Task<bool> SaveAsync();
    QCoro::Task<> ReloadAsync();
    QCoro::Task<std::shared_ptr<SettingsSnapshot>> ReloadSnapshotAsync();
    QCoro::Task<> OpenFileAsync();
    // The favorites page opens another favorites file through a new client.
    QCoro::Task<> SwitchPickerFileAsync(std::string path);
    QCoro::Task<> ConfirmCloseAsync();
    // A question of the window, built but not shown; the caller shows it
    // with AskAsync. An empty secondary text means no secondary button.
    QuestionDialog* Dialog(const QString& title, const QString& content, const QString& primary,
                           const QString& secondary = {});
    QCoro::Task<DialogResult> AskAsync(QuestionDialog* dialog);
    void ShowError(std::exception_ptr error);
    static bool IsOperationalError(std::exception_ptr error);

    // ----- form (rendering and draft)
    // Adopts `snapshot` and renders its page. `adopted` runs once the
    // snapshot is the draft and before its page is built: an operation ends
    // its busy state there, so that the cards are made in an enabled page
    // (made in a disabled one, each would be disabled and enabled again).
    void LoadSnapshot(std::shared_ptr<SettingsSnapshot> snapshot, const std::function<void()>& adopted = {});
    void RenderFields();
    void PresentPreview(bool show);
    QWidget* CreateCard(const std::shared_ptr<SettingsField>& field);
    void UpdateField(const std::shared_ptr<SettingsField>& field, const std::string& value);
    // "Manage favorites...": opens the favorites window, or brings it to the front.
    void ManageFavorites();

    // ----- shell
    void RefreshStatus();
    void ResizeToDesktop();
    void AddAccelerator(Qt::Key key, std::function<QCoro::Task<>()> handler);
    static AppStyle ThemeStyle(std::string_view key);
    static std::string Label(std::string_view key);
    static std::string SectionDescription(std::string_view key);
    static QString SectionGlyph(std::string_view key);

    // Starts `operation` without waiting for it. The window stays alive until
    // it has ended; an error that escapes it goes to the unhandled-error log.
    void Launch(QCoro::Task<> operation);
    // Runs a synchronous event handler: an operational error it raises is
    // shown in the notice bar, any other goes to the unhandled-error log.
    void RunHandler(const std::function<void()>& handler);

    // The window has closed and every operation it started has ended.
    bool IsFinished() const { return closed_ && pendingOperations_ == 0; }

    // ----- state, read by tests and by the editors
    bool Busy() const { return busy_; }
    bool DialogIsOpen() const { return dialogOpen_; }
    bool Started() const { return started_; }
    bool Closed() const { return closed_; }
    bool ClientFaulted() const;
    const std::shared_ptr<BackendClient>& Client() const { return client_; }
    const std::string& CurrentSection() const { return currentSection_; }
    const std::optional<std::string>& PickerPath() const { return pickerPath_; }
    // The favorites window and the handle of the one started last; tests
    // replace the launcher to start another program.
    FavoritesLauncher& FavoritesWindow() { return favoritesProcess_; }

signals:
    // Emitted once, when IsFinished() becomes true.
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTitleBar();
    void BuildNavigation();
    void BuildPage();
    void BuildFooter();
    void AddSectionItems();
    void WireEvents();
    void OnSectionSelected(QListWidgetItem* item);
    void OnClosing(QCloseEvent& event);
    void OnClosed();
    void OperationEnded();
    void CheckFinished();
    void ShowLoadFailure();
    void AdoptSavedBaseline(const SettingsSnapshot& saved);
    void ClearFieldsPanel();
    void BuildForm();
    AppearanceHost AppearanceHostFor(EditorHost& editors);
    void BuildFavoritesPage();
    QCoro::Task<> Guarded(QCoro::Task<> operation);
    std::shared_ptr<BackendClient> NewClient() const;

    // State
    std::string launchPath_;
    std::optional<std::string> pickerPath_;
    bool pickerPage_;
    ClientFactory clientFactory_;
    std::shared_ptr<BackendClient> client_;
    std::shared_ptr<BackendClient> startingClient_; // a replacement still starting
    FavoritesLauncher favoritesProcess_;
    std::map<std::string, std::string> baseline_;
    std::shared_ptr<SettingsSnapshot> loadedSnapshot_;
    std::string currentSection_ = "window";
    bool started_ = false;
    bool clientHasBackend_ = false; // client_'s start succeeded or its backend answered
    bool busy_ = true;
    bool suppressChanges_ = false;
    bool dialogOpen_ = false;
    bool closeConfirmed_ = false;
    bool closed_ = false;
    int pendingOperations_ = 0;
    bool finishedSent_ = false;

    // Elements
    QWidget* rootGrid_ = nullptr;
    QWidget* titleBar_ = nullptr;
    NavigationView* navigation_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QWidget* headerPanel_ = nullptr;
    ElidedLabel* heading_ = nullptr;
    QLabel* pageDescription_ = nullptr;
    NoticeBar* noticeBar_ = nullptr;
    ContentHost* contentHost_ = nullptr;
    QWidget* contentGrid_ = nullptr;
    QBoxLayout* contentGridLayout_ = nullptr; // row 0 is the preview row
    QFrame* previewBorder_ = nullptr;
    QScrollArea* fieldsScroll_ = nullptr;
    QWidget* fieldsPanel_ = nullptr;
    QFrame* footer_ = nullptr;
    QLabel* statusText_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* reloadButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;

    // The form renders the fields of the loaded snapshot into the page.
    std::unique_ptr<EditorHost> editorHost_;
    std::unique_ptr<SettingsForm> form_;
    // The favorites page (picker-page mode only).
    std::unique_ptr<PickerFavoritesEditor> favorites_;
    // Gives the focus back once the content is enabled again.
    std::unique_ptr<FocusKeeper> focusKeeper_;
};

} // namespace wexen::settings
