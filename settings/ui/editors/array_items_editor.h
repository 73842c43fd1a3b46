#pragma once
// The editor of a list of texts: one numbered row per item with a remove
// button, an add button up to the item limit and, for lists of exit codes, a
// check of every row. The editor works on its own copy of the items and hands a
// fresh copy of the whole list to its callback after every edit, addition and
// removal.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <vector>

#include "settings/backend/records.h"

namespace wexen::settings {

class ArrayItemsEditor : public QWidget {
public:
    // The callback must not throw: it runs inside the editor's event handlers.
    using ChangeCallback = std::function<void(TextArray)>;

    // `id` prefixes the automation ids of the controls; `itemLabel` names one
    // item ("Argument", "Tag", "Exit code"). In exit-code mode every row must be
    // a whole number from 0 to 4294967295.
    ArrayItemsEditor(QString id, QString itemLabel, TextArray items, int maximumItems, bool exitCodes,
                     ChangeCallback onChange, QWidget* parent = nullptr);

    // The root widget to place in the page (the editor itself).
    QWidget* View() { return this; }
    const TextArray& Items() const { return items_; }

private:
    struct Row {
        QWidget* widget;
        QWidget* textBox;
        QLabel* validation;
    };

    void RenderRows();
    Row BuildRow(int position);
    void CheckRow(const Row& row, const NullableText& item) const;
    void Edit(int position, const QString& text);
    void Remove(int position);
    void Add();
    void Changed() noexcept; // a throwing callback ends the process, never a Qt slot

    const QString id_;
    const QString itemLabel_;
    const QString lowerLabel_;
    TextArray items_;
    const int maximumItems_;
    const bool exitCodes_;
    ChangeCallback onChange_;
    QWidget* rowsPanel_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QPushButton* addButton_ = nullptr;
    std::vector<Row> rows_;
};

} // namespace wexen::settings
