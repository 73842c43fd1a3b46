#pragma once
// What the appearance card needs from the settings window, handed over as
// function values: the backend client's font requests, the numeric editor,
// the one write path of the draft, error display, and the style lookup.

#include "settings/backend/records.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QWidget;

namespace wexen::settings {

struct AppearanceHost {
    // The window client's "font-catalog" and "font-preview" requests.
    std::function<QCoro::Task<std::vector<FontFamilyInfo>>()> FontCatalogAsync;
    std::function<QCoro::Task<FontPreviewImage>(FontPreviewInput input)> FontPreviewAsync;
    // The window's numeric editor for a field; the caller sets its
    // automation id.
    std::function<QWidget*(std::shared_ptr<SettingsField> field)> CreateNumericInput;
    // Stores a field's draft input and refreshes what follows it (the
    // window's UpdateField, which calls the controls' Refresh back).
    std::function<void(SettingsField& field, NullableText input)> UpdateField;
    // Logs and shows an operational error in the notice bar.
    std::function<void(std::exception_ptr error)> ShowError;
    // Only logs an error (a row's thumbnail that failed). May be empty.
    std::function<void(std::exception_ptr error)> LogError;
    // Whether an error is one that is shown to the user instead of escaping.
    std::function<bool(std::exception_ptr error)> IsOperationalError;
    // The application's handler of errors that nothing handled.
    std::function<void(std::exception_ptr error)> ReportUnhandledError;
    // Gives a widget the application style under `key`; throws for a key
    // the resources lack. May be empty (no styles).
    std::function<void(QWidget& widget, std::string_view key)> ApplyStyle;

    // What an event handler does with what it threw: operational errors are
    // shown, others go to the unhandled-error handler. Never throws.
    void ReportHandlerError(std::exception_ptr error) const noexcept;
};

} // namespace wexen::settings
