#include <QCheckBox>
#include <QHBoxLayout>

#include <algorithm>
#include <array>

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"
#include "settings/ui/editors/editor_widgets.h"
#include "settings/ui/editors/list_inputs.h"

namespace wexen::settings {
namespace {

struct Platform {
    const char* name;
    const char* text;
};
// The platforms the favorites file knows, in the order they are stored.
constexpr std::array<Platform, 3> kPlatforms{{{"windows", "Windows"}, {"linux", "Linux"}, {"macos", "macOS"}}};

const TextArray& Selection(const SettingsField& field) {
    if (!field.Kind || !field.Kind->Choices) throw InvalidDataError("Missing platform selection metadata.");
    return *field.Kind->Choices;
}

bool Contains(const TextArray& selection, const char* name) {
    return std::find(selection.begin(), selection.end(), NullableText(name)) != selection.end();
}

bool IsKnown(const NullableText& name) {
    return name && std::any_of(kPlatforms.begin(), kPlatforms.end(),
                               [&](const Platform& p) { return *name == p.name; });
}

// The selection's names that are none of the known ones, each once, in order.
QStringList UnknownNames(const TextArray& selection) {
    QStringList names;
    for (const NullableText& name : selection) {
        if (!name || IsKnown(name)) continue;
        QString text = ToQString(*name);
        if (!names.contains(text)) names.append(text);
    }
    return names;
}

void OnToggled(EditorHost& host, SettingsField& field, const std::vector<QCheckBox*>& boxes) {
    const TextArray& selection = Selection(field);
    bool agrees = true;
    for (std::size_t i = 0; i < kPlatforms.size(); ++i)
        agrees = agrees && boxes[i]->isChecked() == Contains(selection, kPlatforms[i].name);
    if (agrees) return;
    TextArray checked; // unknown names are dropped here
    for (std::size_t i = 0; i < kPlatforms.size(); ++i)
        if (boxes[i]->isChecked()) checked.emplace_back(kPlatforms[i].name);
    field.Kind->Choices = checked;
    host.UpdateField(field, BackendJsonContext::EncodeStringArray(checked));
}

} // namespace

QWidget* CreatePlatformsInput(EditorHost& host, std::shared_ptr<SettingsField> field) {
    const TextArray& selection = Selection(*field);
    const QString id = ToQString(field->Id());
    auto* root = new QWidget();
    auto* layout = new QHBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    std::vector<QCheckBox*> boxes;
    for (const Platform& platform : kPlatforms) {
        auto* box = new QCheckBox(QString::fromLatin1(platform.text), root);
        box->setProperty("platform", QString::fromLatin1(platform.name));
        box->setChecked(Contains(selection, platform.name));
        box->setMinimumWidth(0);
        box->setObjectName(id + "." + platform.name);
        layout->addWidget(box);
        boxes.push_back(box);
    }
    for (QCheckBox* box : boxes)
        QObject::connect(box, &QCheckBox::toggled, root, [&host, field, boxes] {
            RunHandler(host, [&] { OnToggled(host, *field, boxes); });
        });

    QStringList unknown = UnknownNames(selection);
    if (!unknown.isEmpty()) {
        auto* notice = NewTextLine("Unknown platforms: " + unknown.join(", ") + ". Select platforms to repair.",
                                   "SettingsValidationTextStyle", 0, root);
        notice->setWordWrap(true);
        layout->addWidget(notice, 1);
    }
    layout->addStretch(0);
    return root;
}

} // namespace wexen::settings
