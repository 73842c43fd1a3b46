#pragma once
// Shared pieces of the appearance card's widget tests: the offscreen
// application, a draft with the appearance fields and two themes, and a
// stand-in for the window and its backend client whose font requests can be
// held, answered or failed.

#include "settings/backend/errors.h"
#include "settings/backend/records.h"
#include "settings/ui/appearance/appearance_card.h"
#include "settings/ui/appearance/appearance_host.h"
#include "settings/ui/editors/editor_host.h"
#include "settings/ui/editors/numeric_input.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace wexen::settings::testing {

inline QApplication& Application() {
    static int argc = 1;
    static char name[] = "settings_appearance_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* application = new QApplication(argc, argv); // lives until the process ends
    return *application;
}

// Runs the event loop until `done` holds or the generous limit has passed.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs a task to its end on the event loop; rethrows what it threw.
template <typename T>
T RunTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto collect = [](QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error,
                      bool& done) -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto running = collect(std::move(task), result, error, done);
    if (!WaitUntil([&] { return done; }, limit))
        throw std::runtime_error("The task did not finish.");
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

// Runs the event loop for a while, only to see that something does not
// happen; what a test waits for is awaited with WaitUntil. At least one pass
// runs, however late the thread gets its turn.
inline void RunFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

// Delivers every call queued so far (QueuedConnection), as the event loop's
// next pass does.
inline void DeliverQueuedCalls() { QCoreApplication::sendPostedEvents(); }

inline std::shared_ptr<SettingsField> NumberField(std::string key, std::string type, std::string input,
                                                  std::optional<NumericRange> range) {
    return std::make_shared<SettingsField>("terminal", std::move(key), std::make_shared<SettingsKind>(type, std::nullopt),
                                           "Help.", std::move(input), std::nullopt, std::nullopt, range);
}

inline std::shared_ptr<SettingsField> TextField(std::string key, std::string type, NullableText input,
                                                std::optional<TextArray> choices = std::nullopt) {
    return std::make_shared<SettingsField>("terminal", std::move(key), std::make_shared<SettingsKind>(type, choices),
                                           "Help.", std::move(input), std::nullopt, std::nullopt, std::nullopt);
}

inline ThemePreview Theme(std::string id, std::string name, std::string foreground, std::string background) {
    TextArray ansi;
    for (int i = 0; i < 16; ++i) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", i * 16, 255 - i * 16, (i * 37) % 256);
        ansi.emplace_back(colour);
    }
    return ThemePreview(std::move(id), std::move(name), std::move(foreground), std::move(background), "#F5E0DC",
                        std::move(ansi));
}

inline std::vector<ThemePreview> Themes() {
    return {Theme("wexen-dark", "Wexen Dark", "#CDD6F4", "#1E1E2E"),
            Theme("wexen-light", "Wexen Light", "#4C4F69", "#EFF1F5")};
}

// The appearance fields of a terminal document with the second theme chosen.
inline std::shared_ptr<SettingsSnapshot> AppearanceSnapshot() {
    SettingsFieldList fields = {
        TextField("font_family", "text", "JetBrains Mono"),
        NumberField("font_weight", "integer", "400", NumericRange(100, 900, 1, false)),
        NumberField("font_size", "float", "14", NumericRange(6, 72, 0.5, true)),
        NumberField("line_height", "float", "20", NumericRange(8, 96, 0.5, true)),
        TextField("theme", "choice", "wexen-light", TextArray{"wexen-dark", "wexen-light"}),
        TextField("foreground", "color", ""),
        TextField("background", "color", ""),
    };
    return std::make_shared<SettingsSnapshot>(6, "/tmp/terminal.wexen.toml", TextArray{"terminal"}, std::move(fields),
                                              "terminal", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              Themes());
}

inline std::shared_ptr<SettingsField> FieldOf(const SettingsSnapshot& snapshot, const std::string& id) {
    for (const auto& field : *snapshot.Fields)
        if (field->Id() == id)
            return field;
    throw std::runtime_error("no field " + id);
}

inline std::vector<FontFamilyInfo> SampleCatalog() {
    return {FontFamilyInfo("JetBrains Mono", "Bundled (JetBrains Mono)", Int32Array{100, 400, 700}, true),
            FontFamilyInfo("DejaVu Sans Mono", "DejaVu Sans Mono", Int32Array{400, 700}, false),
            FontFamilyInfo("Fira Code", "Fira Code (Retina)", Int32Array{300, 400, 500}, false)};
}

// A PNG of the given size as base64 text.
inline std::string PngBase64(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 30, 46));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
}

// The backend client's font requests, answered after `hold` is released.
class FakeFonts {
public:
    int catalogRequests = 0;
    std::vector<FontPreviewInput> previewRequests;
    bool holdCatalog = false;
    bool holdPreviews = false;
    int pending = 0;
    std::function<std::vector<FontFamilyInfo>()> catalog = [] { return SampleCatalog(); };
    // The default draws what was asked: width × scale by 40 × scale pixels.
    std::function<FontPreviewImage(const FontPreviewInput&)> render = [](const FontPreviewInput& input) {
        const int width = static_cast<int>(input.Width * input.Scale);
        const int height = static_cast<int>((input.Thumbnail ? 24 : 40) * input.Scale);
        return FontPreviewImage(input.Family, true, input.Weight, width, height, false, PngBase64(width, height));
    };

    // Each answer comes from the event loop, as the client's do: after the
    // test has released its hold, on a later pass.
    static QCoro::Task<std::vector<FontFamilyInfo>> Catalog(std::shared_ptr<FakeFonts> fake) {
        ++fake->catalogRequests;
        ++fake->pending;
        co_await Released(fake->holdCatalog);
        --fake->pending;
        co_return fake->catalog();
    }
    static QCoro::Task<FontPreviewImage> Preview(std::shared_ptr<FakeFonts> fake, FontPreviewInput input) {
        fake->previewRequests.push_back(input);
        ++fake->pending;
        co_await Released(fake->holdPreviews);
        --fake->pending;
        co_return fake->render(input);
    }
    // Returns on a pass of the event loop after `hold` is cleared (looked at
    // every few milliseconds while it is set).
    static QCoro::Task<> Released(const bool& hold) {
        while (hold)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
};

// Stands in for the window: its draft write path (which refreshes the
// appearance controls as the form does), its error display and the numeric
// editors.
class FakeWindow : public EditorHost {
public:
    struct Write {
        std::string id;
        NullableText input;
    };

    FakeWindow() : fonts(std::make_shared<FakeFonts>()) {}

    AppearanceHost Host() {
        AppearanceHost host;
        host.FontCatalogAsync = [fake = fonts] { return FakeFonts::Catalog(fake); };
        host.FontPreviewAsync = [fake = fonts](FontPreviewInput input) {
            return FakeFonts::Preview(fake, std::move(input));
        };
        host.CreateNumericInput = [this](std::shared_ptr<SettingsField> field) -> QWidget* {
            if (plainEditors)
                return new QWidget;
            return settings::CreateNumericInput(*this, field, QString::fromStdString(field->Key.value_or("")));
        };
        host.UpdateField = [this](SettingsField& field, NullableText input) { UpdateField(field, std::move(input)); };
        host.ShowError = [this](std::exception_ptr error) { ShowError(error); };
        host.LogError = [this](std::exception_ptr error) { logged.push_back(MessageOf(error)); };
        host.IsOperationalError = IsOperational;
        host.ReportUnhandledError = [this](std::exception_ptr error) { unhandled.push_back(MessageOf(error)); };
        host.ApplyStyle = [this](QWidget& widget, std::string_view key) {
            widget.setProperty("styleKey", QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
            ++styled;
        };
        if (customize)
            customize(host);
        return host;
    }

    void UpdateField(SettingsField& field, NullableText input) override {
        field.Input = input;
        writes.push_back({field.Id(), std::move(input)});
        if (card) {
            if (field.Id() == "terminal.foreground" || field.Id() == "terminal.background")
                card->RefreshThemePreview(FieldOf(*snapshot, "terminal.foreground")->Input,
                                          FieldOf(*snapshot, "terminal.background")->Input);
            card->Refresh();
        }
    }
    bool ChangesSuppressed() const override { return false; }
    void ShowError(std::exception_ptr error) override { errors.push_back(MessageOf(error)); }

    static std::string MessageOf(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "?";
        }
    }

    // Makes the appearance controls as the form does.
    void MakeCard() {
        card = std::make_unique<AppearanceCard>(snapshot, FieldOf(*snapshot, "terminal.theme"), Host());
        card->RefreshThemePreview(FieldOf(*snapshot, "terminal.foreground")->Input,
                                  FieldOf(*snapshot, "terminal.background")->Input);
    }

    // Lets every held request end and waits for them. Their answers'
    // continuations have run when the count drops; what they queued runs here.
    void Drain() {
        fonts->holdCatalog = false;
        fonts->holdPreviews = false;
        EXPECT_TRUE(WaitUntil([&] { return fonts->pending == 0; })) << fonts->pending << " font requests unanswered";
        DeliverQueuedCalls();
    }

    std::shared_ptr<SettingsSnapshot> snapshot = AppearanceSnapshot();
    std::shared_ptr<FakeFonts> fonts;
    std::unique_ptr<AppearanceCard> card;
    std::vector<Write> writes;
    std::vector<std::string> errors; // shown
    std::vector<std::string> logged; // only logged
    std::vector<std::string> unhandled;
    int styled = 0;
    bool plainEditors = false; // empty widgets instead of the numeric editors
    std::function<void(AppearanceHost&)> customize; // changes the host before it is handed out
};

} // namespace wexen::settings::testing
