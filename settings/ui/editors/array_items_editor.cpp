/*
 * Edits a list of texts as numbered rows, each with a box, a validation line and a remove button.
 * items_ is the source of truth: adding or removing changes it, rebuilds the rows and then reports
 * the whole list, while typing changes one item and keeps the rows. A row's handlers know their
 * item by position, so rows_ and items_ must keep the same order and length.
 */
#include "settings/ui/editors/array_items_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "settings/ui/editors/editor_widgets.h"
#include "settings/ui/editors/invariant_text.h"

namespace wexen::settings {
namespace {

// The glyph code point of the remove button's icon (a cross).
constexpr int kRemoveGlyph = 0xE711;

// A wrapping multi-line box that grows with its text instead of scrolling.
class GrowingTextBox : public QPlainTextEdit {
public:
    explicit GrowingTextBox(QWidget* parent) : QPlainTextEdit(parent) {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabChangesFocus(true);
        setMinimumWidth(0);
        // Every change of the document's size refits the box, which has its scroll bar switched
        // off and would otherwise cut off new lines.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { FitHeight(); });
        FitHeight();
    }

private:
    void FitHeight() {
        // For a plain text edit the document height counts lines, not pixels. Three lines at a
        // spacing of 16, with a document margin of 4 and contents margins of 1, give 48 + 8 + 2 =
        // 58 pixels.
        int lines = std::max(1, static_cast<int>(document()->size().height()));
        QMargins margins = contentsMargins();
        setFixedHeight(lines * fontMetrics().lineSpacing() + static_cast<int>(2 * document()->documentMargin()) +
                       margins.top() + margins.bottom());
    }
};

} // namespace

// lowerLabel_ reads the member, as the parameter has been moved from by then; itemLabel_ must
// therefore be declared before it.
ArrayItemsEditor::ArrayItemsEditor(QString id, QString itemLabel, TextArray items, int maximumItems, bool exitCodes,
                                   ChangeCallback onChange, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), itemLabel_(std::move(itemLabel)), lowerLabel_(itemLabel_.toLower()),
      items_(std::move(items)), maximumItems_(maximumItems), exitCodes_(exitCodes), onChange_(std::move(onChange)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    rowsPanel_ = new QWidget(this);
    auto* rowsLayout = new QVBoxLayout(rowsPanel_);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(6);
    layout->addWidget(rowsPanel_);

    emptyText_ = NewTextLine("No " + lowerLabel_ + "s. Add one below.", "SettingsSecondaryTextStyle", 12, this);
    layout->addWidget(emptyText_);

    addButton_ = new QPushButton("Add " + lowerLabel_, this);
    addButton_->setObjectName(id_ + ".AddItem");
    layout->addWidget(addButton_, 0, Qt::AlignLeft);
    connect(addButton_, &QPushButton::clicked, this, [this] { Add(); });

    // Comes last because it uses the rows panel, the empty text and the add button.
    RenderRows();
}

// Rebuilds all rows, because names, numbers and handlers are tied to positions. After removing
// item 0 of three, the former items 1 and 2 need rows for positions 0 and 1.
void ArrayItemsEditor::RenderRows() {
    // The old rows go at once from the tree (so their ids are free again) but
    // are deleted later: a row's own remove button may be the caller.
    for (const Row& row : rows_) {
        row.widget->hide();
        row.widget->setParent(nullptr);
        row.widget->deleteLater();
    }
    rows_.clear();
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        rows_.push_back(BuildRow(i));
        rowsPanel_->layout()->addWidget(rows_.back().widget);
    }
    emptyText_->setVisible(items_.empty());
    addButton_->setEnabled(static_cast<int>(items_.size()) < maximumItems_);
}

// Object names count from 0 and what the user sees or hears counts from 1: position 0 gives
// ".Item.0" but "Argument 1".
ArrayItemsEditor::Row ArrayItemsEditor::BuildRow(int position) {
    const QString index = QString::number(position);
    const QString number = QString::number(position + 1);
    auto* row = new QWidget(rowsPanel_);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnStretch(1, 1);

    auto* numberLine = NewTextLine(number, "SettingsSecondaryTextStyle", 12, row);
    numberLine->setFixedWidth(20);
    grid->addWidget(numberLine, 0, 0, Qt::AlignVCenter);

    const QString text = ToQString(items_[static_cast<std::size_t>(position)]);
    QWidget* textBox = nullptr;
    if (exitCodes_) {
        auto* line = new QLineEdit(row);
        // Filled before textChanged is connected. Otherwise Edit() would run for a row that is not
        // yet in rows_ and index past its end. The same holds for the multi-line box below.
        line->setText(text);
        line->setPlaceholderText("Exit code");
        line->setMinimumWidth(0);
        connect(line, &QLineEdit::textChanged, this, [this, position](const QString& t) { Edit(position, t); });
        textBox = line;
    } else {
        auto* box = new GrowingTextBox(row);
        box->setPlainText(text);
        box->setPlaceholderText("Empty item");
        connect(box, &QPlainTextEdit::textChanged, this,
                [this, position, box] { Edit(position, box->toPlainText()); });
        textBox = box;
    }
    textBox->setObjectName(id_ + ".Item." + index);
    textBox->setAccessibleName(itemLabel_ + " " + number);
    grid->addWidget(textBox, 0, 1);

    auto* validation = NewTextLine(QString(), "SettingsValidationTextStyle", 12, row);
    validation->setWordWrap(true);
    validation->setObjectName(id_ + ".Item." + index + ".Validation");
    validation->hide();
    grid->addWidget(validation, 1, 1);

    auto* remove = new QToolButton(row);
    remove->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    remove->setIconSize(QSize(12, 12));
    remove->setProperty("glyph", kRemoveGlyph);
    remove->setMinimumWidth(32);
    remove->setObjectName(id_ + ".Remove." + index);
    remove->setAccessibleName("Remove " + lowerLabel_ + " " + number);
    remove->setToolTip("Remove " + lowerLabel_);
    grid->addWidget(remove, 0, 2, Qt::AlignTop);

    Row built{row, textBox, validation};
    // The row is passed directly because RenderRows() adds it to rows_ only after this returns.
    CheckRow(built, items_[static_cast<std::size_t>(position)]);
    connect(remove, &QToolButton::clicked, this, [this, position] { Remove(position); });
    return built;
}

// Only exit codes are checked; other items are always valid. A null item is checked as empty text.
void ArrayItemsEditor::CheckRow(const Row& row, const NullableText& item) const {
    bool valid = !exitCodes_ || ReadExitCode(item.value_or(""));
    row.validation->setText(valid ? QString() : QStringLiteral("Enter a whole number from 0 to 4294967295."));
    row.validation->setVisible(!valid);
}

// An invalid exit code is still stored and reported; the check only shows the message. The rows
// are not rebuilt, so the box being typed in keeps its focus and cursor.
void ArrayItemsEditor::Edit(int position, const QString& text) {
    auto& item = items_[static_cast<std::size_t>(position)];
    item = ToUtf8(text);
    CheckRow(rows_[static_cast<std::size_t>(position)], item);
    Changed();
}

// The position is still right at this point because each add or remove gives the rows fresh
// handlers.
void ArrayItemsEditor::Remove(int position) {
    items_.erase(items_.begin() + position);
    RenderRows();
    Changed();
}

void ArrayItemsEditor::Add() {
    // Repeats the limit that disables the button, so the list cannot grow past it by another call
    // either.
    if (static_cast<int>(items_.size()) >= maximumItems_) return;
    items_.emplace_back(std::string());
    RenderRows();
    Changed();
    // The new item was appended, so its row is the last one, and the user can type at once.
    rows_.back().textBox->setFocus(Qt::OtherFocusReason);
}

// An exception leaving the callback would end the program because of noexcept, so the callback has
// to deal with its own errors. An unset callback is skipped.
void ArrayItemsEditor::Changed() noexcept {
    if (onChange_) onChange_(items_);
}

} // namespace wexen::settings
