#include "common/dialog_parts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ravaru {

QDialogButtonBox* okCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void addRadioItems(QGroupBox& box, QButtonGroup& group, const QList<std::pair<const char*, QString>>& items) {
    auto* layout = new QVBoxLayout(&box);
    int index = 0;
    for (const auto& [name, caption] : items) {
        auto* button = new QRadioButton(caption, &box);
        button->setObjectName(QString::fromLatin1(name));
        group.addButton(button, index++);
        layout->addWidget(button);
    }
    if (QAbstractButton* first = group.button(0))
        first->setChecked(true);
}

} // namespace ravaru
