// SettingsWindow: the status line, title marker, command enablement and
// tooltips, and the window's size and place on the desktop.
#include "settings/ui/window/settings_window.h"

#include "settings/ui/controls/content_host.h"
#include "settings/backend/settings_path.h"
#include "settings/ui/controls/plain_text.h"
#include "settings/ui/window/focus_keeper.h"
#include "settings/ui/window/window_geometry.h"
#include "settings/ui/window/window_status.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace wexen::settings {

void SettingsWindow::RefreshStatus() {
    if (closed_)
        return;
    const StatusOutputs status = ComputeStatus({.busy = busy_,
                                                .dialogOpen = dialogOpen_,
                                                .started = started_,
                                                .faulted = ClientFaulted(),
                                                .dirtyCount = DirtyCount()});
    setWindowTitle(status.titleMarked ? WindowTitle() + " *" : WindowTitle());
    statusText_->setText(QString::fromStdString(status.statusText));
    focusKeeper_->Apply(status.pageEnabled, [&] {
        navigation_->setEnabled(status.pageEnabled);
        contentHost_->setEnabled(status.pageEnabled);
        searchBox_->setEnabled(status.pageEnabled);
        saveButton_->setEnabled(status.saveEnabled);
        reloadButton_->setEnabled(status.reloadEnabled);
        openButton_->setEnabled(status.openEnabled);
    });

    const auto snapshot = ActiveSnapshot();
    const std::string path = snapshot ? snapshot->Path.value_or(std::string()) : launchPath_;
    openButton_->setToolTip(PlainToolTip(QString::fromStdString(SettingsPath::ForDisplay(path))));
    saveButton_->setToolTip(pickerPage_ ? "Save favorites" : "Save terminal settings");
}

void SettingsWindow::ResizeToDesktop() {
    QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const double scale = display->devicePixelRatio();
    const QRect logical = display->availableGeometry();
    const auto physical = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const PixelRect placed =
        DesktopPlacement({physical(logical.x()), physical(logical.y()), physical(logical.width()),
                          physical(logical.height())},
                         scale);
    const auto toLogical = [scale](int v) { return static_cast<int>(std::lround(v / scale)); };
    resize(std::max(1, toLogical(placed.width)), std::max(1, toLogical(placed.height)));
    move(toLogical(placed.x), toLogical(placed.y));
}

} // namespace wexen::settings
