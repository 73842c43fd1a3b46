#include "settings/ui/appearance/theme_preview_control.h"

#include "settings/backend/errors.h"
#include "settings/ui/appearance/appearance_widgets.h"
#include "settings/ui/appearance/font_texts.h"
#include "settings/ui/appearance/theme_box.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/editors/color_input.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include <set>

namespace wexen::settings {

namespace {

QString ToQ(const NullableText& text) { return QString::fromStdString(text.value_or("")); }

void CheckPreviews(const SettingsField& field, const std::vector<ThemePreview>& previews) {
    if (!field.Kind || !field.Kind->Choices)
        throw InvalidDataError("The settings backend omitted its theme choices.");
    const TextArray& choices = *field.Kind->Choices;
    bool consistent = !previews.empty() && previews.size() == choices.size();
    std::set<std::string> seen;
    for (std::size_t i = 0; consistent && i < previews.size(); ++i)
        consistent = previews[i].Id == choices[i] && seen.insert(previews[i].Id.value_or("")).second;
    if (!consistent)
        throw InvalidDataError("The settings backend returned inconsistent theme previews.");
}

void CheckMetadata(const ThemePreview& preview) {
    if (!preview.Name || TrimBlanks(*preview.Name).empty() || !preview.Ansi || preview.Ansi->size() != 16)
        throw InvalidDataError("Invalid preview metadata for theme " + preview.Id.value_or("") + ".");
    ParseColor(preview.Cursor.value_or(""));
}

} // namespace

ThemePreviewControl::ThemePreviewControl(std::shared_ptr<SettingsField> themeField,
                                         const std::vector<ThemePreview>& previews, SelectHandler select,
                                         StyleSetter applyStyle, ErrorReporter reportError)
    : previews_(previews), select_(std::move(select)), reportError_(std::move(reportError)) {
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The closed box pictures the selected theme; its own copy of the
    // previews, since the view may outlive this control.
    auto* box = new settings::ThemeBox([previews](int index) { return Thumbnail(previews[static_cast<std::size_t>(index)]); },
                             view.get());
    auto* rows = new QListWidget(box);
    box->setModel(rows->model());
    box->setView(rows);
    auto* note = NewPlainText(QString());
    note->setParent(view.get());

    CheckPreviews(*themeField, previews_);
    box->setObjectName(QStringLiteral("terminal.theme"));
    box->setAccessibleName(QStringLiteral("Theme"));
    box->setAccessibleDescription(
        QStringLiteral("Choose a theme by name and ANSI palette. Changes apply after restarting Wexen."));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setMaximumWidth(420);

    int selected = -1;
    for (std::size_t i = 0; i < previews_.size(); ++i) {
        const ThemePreview& preview = previews_[i];
        CheckMetadata(preview);
        QWidget* thumbnail = Thumbnail(preview);
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(4, 4, 4, 4);
        rowLayout->addWidget(thumbnail);
        row->setAutoFillBackground(true);

        auto* item = new QListWidgetItem(ToQ(preview.Name));
        item->setData(Qt::UserRole, static_cast<int>(i));
        item->setData(kRowAutomationIdRole, QStringLiteral("Theme-") + ToQ(preview.Id));
        item->setData(Qt::AccessibleTextRole, ToQ(preview.Name));
        item->setToolTip(ToQ(preview.Id));
        item->setSizeHint(row->sizeHint());
        rows->addItem(item);
        rows->setItemWidget(item, row);
        if (selected < 0 && preview.Id == themeField->Input)
            selected = static_cast<int>(i);
    }
    box->setCurrentIndex(selected);

    layout->addWidget(box);
    // A stored theme that the backend does not preview (renamed or removed)
    // leaves the box without a selection and says so under it; the rest of
    // the card stays editable and choosing a theme writes the draft.
    auto* validation = NewPlainText(QString());
    validation->setParent(view.get());
    validation->setWordWrap(true);
    validation->setObjectName(QStringLiteral("terminal.theme.Validation"));
    if (applyStyle)
        applyStyle(*validation, "SettingsValidationTextStyle");
    validation->hide();
    layout->addWidget(validation);
    if (selected < 0) {
        const std::string unknown = "No preview exists for theme " + themeField->Input.value_or("") + ".";
        validation->setText(QString::fromStdString(unknown));
        validation->show();
        // Reported once, after the form that builds this card has finished.
        QMetaObject::invokeMethod(
            this,
            [this, unknown] {
                if (reportError_)
                    reportError_(std::make_exception_ptr(InvalidDataError(unknown)));
            },
            Qt::QueuedConnection);
    }
    note->setWordWrap(true);
    note->setObjectName(QStringLiteral("ThemePreviewOverrides"));
    if (applyStyle)
        applyStyle(*note, "SettingsSecondaryTextStyle");
    layout->addWidget(note);
    // Subscribed last: selecting the current theme above wrote nothing.
    connect(box, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelectionChanged(index); });

    themeBox_ = box;
    validationLine_ = validation;
    overridesNote_ = note;
    view_ = view.release();
    Refresh();
}

ThemePreviewControl::~ThemePreviewControl() {
    // The view is the card's once it has a parent.
    if (view_ && !view_->parent())
        delete view_.data();
}

void ThemePreviewControl::Refresh() {
    const bool overridden = !Foreground.empty() || !Background.empty();
    overridesNote_->setText(overridden ? QStringLiteral("Custom foreground/background colors override this theme.")
                                       : QString());
    overridesNote_->setVisible(!overridesNote_->text().isEmpty());
}

void ThemePreviewControl::OnSelectionChanged(int index) {
    const QVariant tag = themeBox_->itemData(index, Qt::UserRole);
    if (!tag.isValid() || tag.toInt() < 0 || tag.toInt() >= static_cast<int>(previews_.size()))
        return;
    const std::string id = previews_[static_cast<std::size_t>(tag.toInt())].Id.value_or("");
    validationLine_->clear();
    validationLine_->hide();
    try {
        Refresh();
        if (select_)
            select_(id);
    } catch (...) {
        if (reportError_)
            reportError_(std::current_exception());
    }
}

QWidget* ThemePreviewControl::Thumbnail(const ThemePreview& preview) {
    std::vector<QColor> ansi;
    if (preview.Ansi)
        for (const NullableText& colour : *preview.Ansi)
            ansi.push_back(ParseColor(colour.value_or("")));
    const QColor foreground = ParseColor(preview.Foreground.value_or(""));
    const QColor background = ParseColor(preview.Background.value_or(""));

    auto outer = std::make_unique<ColorBlock>(background, 4);
    auto* row = new QHBoxLayout(outer.get());
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);
    auto* swatches = new QWidget(outer.get());
    swatches->setObjectName(QStringLiteral("ThemeSwatches"));
    swatches->setFixedSize(94, 24);
    auto* grid = new QGridLayout(swatches);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (std::size_t i = 0; i < ansi.size(); ++i)
        grid->addWidget(new ColorBlock(ansi[i], 1, swatches), static_cast<int>(i / 8), static_cast<int>(i % 8));
    row->addWidget(swatches);

    auto* name = new ElidedLabel(ToQ(preview.Name), outer.get());
    name->setObjectName(QStringLiteral("ThemeName"));
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, foreground);
    name->setPalette(palette);
    // And a rule of its own: polished under the application's style sheet,
    // the label would take the style's text colour instead.
    name->setStyleSheet(QStringLiteral("color: %1;").arg(foreground.name()));
    row->addWidget(name, 1, Qt::AlignVCenter);
    return outer.release();
}

} // namespace wexen::settings
