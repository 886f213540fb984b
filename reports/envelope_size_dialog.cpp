#include "reports/envelope_size_dialog.h"

#include "common/form_conventions.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ravaru {

namespace {

struct Item {
    const char* name;
    const char16_t* text;
};

const Item kItems[] = {
    {"rbC6", u"C6 (114*162mm)"},
    {"rbDL", u"LA/4 (DL) (110*220 mm)"},
    {"rbLC5", u"LC5 (162*229 mm)"},
};

} // namespace

Tfrm_BoritekValaszt::Tfrm_BoritekValaszt(QWidget* parent) : QDialog(parent), m_items(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("frm_BoritekValaszt"));
    setWindowTitle(QStringLiteral("Boríték méret választás"));

    auto* group = new QGroupBox(QStringLiteral("Boríték méret"), this);
    group->setObjectName(QStringLiteral("rgBoritekMeret"));
    auto* groupLayout = new QVBoxLayout(group);
    int index = 0;
    for (const Item& item : kItems) {
        auto* button = new QRadioButton(QString::fromUtf16(item.text), group);
        button->setObjectName(QString::fromLatin1(item.name));
        m_items->addButton(button, index++);
        groupLayout->addWidget(button);
    }
    m_items->button(0)->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    new FormConventions(this);
}

int Tfrm_BoritekValaszt::choice() const {
    return result() == QDialog::Accepted ? m_items->checkedId() : -1;
}

std::optional<EnvelopeSize> chooseEnvelopeSize(QWidget* parent) {
    Tfrm_BoritekValaszt dialog(parent);
    dialog.exec();
    const int chosen = dialog.choice();
    if (chosen < 0)
        return std::nullopt;
    return static_cast<EnvelopeSize>(chosen);
}

} // namespace ravaru
