/*
 * Owns the Qt GUI runtime and answers questions about installed fonts. EnsureGuiRuntime creates
 * the application once, and each query calls it first, so callers need no set-up order. The
 * queries read the font database afresh every time and keep no cache. FontCatalog builds on
 * FamilyWeights and always lists the bundled family first.
 */
#include "devhost/settings_host/fonts.h"

#include "devhost/settings_host/diagnostics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace wexen::devhost {
namespace {

// QGuiApplication keeps references to these for its whole life.
int guiArgc = 1;
char guiProgram[] = "wexen";
// Qt takes argv as char**, so the program name is a writable array and not a literal; the list
// ends with the usual null pointer.
char* guiArgv[] = {guiProgram, nullptr};
// Stays null when the application was created elsewhere, so that one is not destroyed from here.
std::unique_ptr<QGuiApplication> application;

void QtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    Diagnostic("Qt: " + message.toStdString());
}

} // namespace

void EnsureGuiRuntime() {
    if (application || QGuiApplication::instance()) return;
    // No display is needed: fonts and images are drawn into memory. A platform
    // inherited from the editor is kept while a display exists for it;
    // without one Qt would abort the host.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // An inherited xcb without a display is replaced by offscreen. The search for offscreen also
    // accepts a value with options after the name, while minimal must match exactly.
    if (!platform || !*platform || (!display && std::string_view(platform).find("offscreen") == std::string_view::npos &&
                                    std::string_view(platform) != "minimal"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Installed before the application is built so that messages from its start-up reach the
    // diagnostics too.
    qInstallMessageHandler(QtMessage);
    application = std::make_unique<QGuiApplication>(guiArgc, guiArgv);
}

void ShutdownGuiRuntime() { application.reset(); }

std::vector<int> FamilyWeights(const std::string& family) {
    EnsureGuiRuntime();
    const QString name = QString::fromStdString(family);
    std::vector<int> weights;
    for (const QString& style : QFontDatabase::styles(name)) {
        // Italic styles are left out, so a family with nothing but italics returns an empty list.
        if (QFontDatabase::italic(name, style)) continue;
        int weight = QFontDatabase::weight(name, style);
        if (weight > 0 && std::find(weights.begin(), weights.end(), weight) == weights.end()) weights.push_back(weight);
    }
    std::sort(weights.begin(), weights.end());
    return weights;
}

// Ignores case and returns the installed spelling. An empty string means that the family is
// missing or not fixed pitch.
std::string InstalledMonospaceFamily(const std::string& family) {
    EnsureGuiRuntime();
    const QString wanted = QString::fromStdString(family);
    for (const QString& installed : QFontDatabase::families())
        if (installed.compare(wanted, Qt::CaseInsensitive) == 0 && QFontDatabase::isFixedPitch(installed))
            return installed.toStdString();
    return {};
}

std::vector<FontFamily> FontCatalog() {
    EnsureGuiRuntime();
    std::vector<FontFamily> catalog;
    // The bundled entry has a fixed list of weights and does not depend on the font database.
    FontFamily bundled{kBundledFamily, kBundledLabel, {100, 200, 300, 400, 500, 600, 700, 800}, true};
    catalog.push_back(bundled);
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    for (const QString& family : families) {
        if (!QFontDatabase::isFixedPitch(family) || QFontDatabase::isPrivateFamily(family)) continue;
        // Already added at the top, so it would otherwise appear twice.
        if (family.compare(QString(kBundledFamily), Qt::CaseInsensitive) == 0) continue;
        // Aliases such as "Monospace" resolve to a family that is listed itself.
        if (QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) != 0) continue;
        // Families without an upright face have no weight to offer and are skipped.
        auto weights = FamilyWeights(family.toStdString());
        if (weights.empty() || family.trimmed().isEmpty()) continue;
        catalog.push_back({family.toStdString(), family.toStdString(), std::move(weights), false});
    }
    return catalog;
}

} // namespace wexen::devhost
