#include "reports/print_choice_dialog.h"

#include "common/form_conventions.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ravaru {

namespace {

struct Item {
    const char* name;
    const char16_t* text;
    QStyle::StandardPixmap picture;
};

const Item kItems[] = {
    {"rbNyomtatasiKep", u"Nyomtatási kép", QStyle::SP_FileDialogContentsView},
    {"rbNyomtatas", u"Nyomtatás", QStyle::SP_DialogApplyButton},
    {"rbExcel", u"Excelbe (CSV)", QStyle::SP_FileDialogDetailedView},
};

} // namespace

Tfrm_NyomValaszt::Tfrm_NyomValaszt(QWidget* parent, bool offerDelimited)
    : QDialog(parent), m_items(new QButtonGroup(this)), m_picture(new QLabel(this)) {
    setObjectName(QStringLiteral("frm_NyomValaszt"));
    setWindowTitle(QStringLiteral("Nyomtatás típusa"));

    auto* group = new QGroupBox(QStringLiteral("Nyomtatás típusa"), this);
    group->setObjectName(QStringLiteral("rgNyomtatasTipusa"));
    auto* groupLayout = new QVBoxLayout(group);
    int index = 0;
    for (const Item& item : kItems) {
        auto* button = new QRadioButton(QString::fromUtf16(item.text), group);
        button->setObjectName(QString::fromLatin1(item.name));
        m_items->addButton(button, index++);
        groupLayout->addWidget(button);
    }
    m_items->button(static_cast<int>(PrintChoice::Delimited))->setEnabled(offerDelimited);
    m_items->button(0)->setChecked(true);

    m_picture->setObjectName(QStringLiteral("imgTipus"));
    m_picture->setFixedSize(48, 48);
    m_picture->setAlignment(Qt::AlignCenter);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addWidget(m_picture);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    connect(m_items, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            showPicture(id);
    });
    showPicture(0);
    new FormConventions(this);
}

void Tfrm_NyomValaszt::showPicture(int index) {
    m_picture->setPixmap(style()->standardIcon(kItems[index].picture).pixmap(40, 40));
}

int Tfrm_NyomValaszt::choice() const {
    return result() == QDialog::Accepted ? m_items->checkedId() : -1;
}

PrintChoice choosePrintOutput(QWidget* parent, bool offerDelimited) {
    Tfrm_NyomValaszt dialog(parent, offerDelimited);
    dialog.exec();
    return static_cast<PrintChoice>(dialog.choice());
}

} // namespace ravaru
