#pragma once
// Shared pieces of the editor tests: the offscreen application, a host that
// records what the editors write, and field construction.

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/backend/errors.h"
#include "settings/backend/records.h"
#include "settings/ui/editors/editor_host.h"

namespace wexen::settings::testing {

inline QApplication& Application() {
    static int argc = 1;
    static char name[] = "settings_editors_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* application = new QApplication(argc, argv); // lives until the process ends
    return *application;
}

// Stands in for the window: stores inputs as its UpdateField does, ignores them
// while suppressed, and keeps every write and every error shown.
class RecordingHost : public EditorHost {
public:
    struct Write {
        std::string id;
        NullableText input;
    };

    void UpdateField(SettingsField& field, NullableText input) override {
        if (suppressed) return;
        field.Input = input;
        writes.push_back({field.Id(), std::move(input)});
    }
    bool ChangesSuppressed() const override { return suppressed; }
    void ShowError(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    }

    bool suppressed = false;
    std::vector<Write> writes;
    std::vector<std::string> errors;
};

// A field described member by member: Field().Type("integer").Input("5").
class Field {
public:
    Field& Section(std::string value) { section_ = std::move(value); return *this; }
    Field& Key(std::string value) { key_ = std::move(value); return *this; }
    Field& Type(NullableText value) { type_ = std::move(value); return *this; }
    Field& Input(NullableText value) { input_ = std::move(value); return *this; }
    Field& Items(std::optional<TextArray> value) { items_ = std::move(value); return *this; }
    Field& MaximumItems(std::optional<std::int32_t> value) { maximumItems_ = value; return *this; }
    Field& Range(std::optional<NumericRange> value) { range_.reset(); if (value) range_.emplace(*value); return *this; }
    Field& Choices(std::optional<TextArray> value) { choices_ = std::move(value); return *this; }

    std::shared_ptr<SettingsField> Make() const {
        auto kind = std::make_shared<SettingsKind>(type_, choices_);
        return std::make_shared<SettingsField>(section_, key_, kind, std::string("Help text."), input_, items_,
                                               maximumItems_, range_);
    }

private:
    std::string section_ = "terminal";
    std::string key_ = "value";
    NullableText type_;
    NullableText input_ = std::string();
    std::optional<TextArray> items_;
    std::optional<std::int32_t> maximumItems_;
    std::optional<NumericRange> range_;
    std::optional<TextArray> choices_;
};

inline TextArray Texts(std::initializer_list<const char*> texts) {
    TextArray out;
    for (const char* text : texts) out.emplace_back(text);
    return out;
}

// Each test owns its root widget; rows and popups that editors drop with
// deleteLater are deleted before the next test starts.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override { Application(); }
    void TearDown() override {
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Takes ownership of an editor's root widget.
    template <typename W>
    W* Own(W* widget) {
        root.reset(widget);
        return widget;
    }

    template <typename T = QWidget>
    T* Find(const QString& id) const {
        T* found = root->findChild<T*>(id);
        EXPECT_NE(found, nullptr) << id.toStdString();
        return found;
    }

    void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    RecordingHost host;
    std::unique_ptr<QWidget> root;
};

// The message of the InvalidDataError that `build` throws, or "" when it does not.
template <typename Build>
std::string InvalidDataMessage(Build&& build) {
    try {
        std::unique_ptr<QWidget> built(build());
    } catch (const InvalidDataError& error) {
        return error.what();
    }
    return "";
}

} // namespace wexen::settings::testing
