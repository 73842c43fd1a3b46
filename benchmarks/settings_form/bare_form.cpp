// settings-bare-form ROWS: the yardstick of the settings benchmark. A plain Qt
// Widgets window of the settings window's size with ROWS label and QLineEdit
// rows in a scroll area, a search box in a left pane that hides the rows it
// does not match, and nothing else: no style sheet, no backend.
#include "benchmarks/settings_form/generated_fields.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::stoi(argv[1]) : 0;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);

    QWidget window;
    auto* columns = new QHBoxLayout(&window);
    auto* pane = new QWidget;
    pane->setFixedWidth(220);
    auto* paneLayout = new QVBoxLayout(pane);
    auto* search = new QLineEdit;
    search->setPlaceholderText("Search settings");
    paneLayout->addWidget(search);
    paneLayout->addStretch(1);
    columns->addWidget(pane);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    auto* formLayout = new QFormLayout(form);
    std::vector<QString> texts;
    for (int i = 0; i < rows; ++i) {
        const auto field = wexen::bench::GeneratedField(i);
        formLayout->addRow(new QLabel(QString::fromStdString(field.label)),
                           new QLineEdit(QString::fromStdString(field.input)));
        texts.push_back(QString::fromStdString(field.searchText));
    }
    scroll->setWidget(form);
    columns->addWidget(scroll, 1);

    // The same search rule as the settings form: id, label and help, any case.
    // The form is hidden while its rows change: a row shown in a visible form
    // lays the whole form out again.
    QObject::connect(search, &QLineEdit::textEdited, &window, [&](const QString& text) {
        const QString query = text.trimmed();
        form->hide();
        for (int i = 0; i < rows; ++i)
            formLayout->setRowVisible(i, query.isEmpty() || texts[i].contains(query, Qt::CaseInsensitive));
        form->show();
    });
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &window);
    QObject::connect(find, &QShortcut::activated, search, [search] { search->setFocus(Qt::ShortcutFocusReason); });

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(std::min(1060, area.width() - 48), std::min(800, area.height() - 48));
    window.resize(size);
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    window.show();
    return app.exec();
}
