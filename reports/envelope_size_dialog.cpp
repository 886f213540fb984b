/*
 * A modal dialog with three radio items for the envelope size. chooseEnvelopeSize runs it and
 * casts the checked item's id to EnvelopeSize, relying on the ids following the enum's order C6,
 * DL, LC5.
 */
#include "reports/envelope_size_dialog.h"

#include "common/dialog_parts.h"
#include "common/form_conventions.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace ravaru {

Tfrm_BoritekValaszt::Tfrm_BoritekValaszt(QWidget* parent) : QDialog(parent), m_items(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("frm_BoritekValaszt"));
    setWindowTitle(QStringLiteral("Boríték méret választás"));

    auto* group = new QGroupBox(QStringLiteral("Boríték méret"), this);
    group->setObjectName(QStringLiteral("rgBoritekMeret"));
    addRadioItems(*group, *m_items,
                  {{"rbC6", QStringLiteral("C6 (114*162mm)")},
                   {"rbDL", QStringLiteral("LA/4 (DL) (110*220 mm)")},
                   {"rbLC5", QStringLiteral("LC5 (162*229 mm)")}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(okCancelButtons(*this));
    new FormConventions(this);
}

int Tfrm_BoritekValaszt::choice() const {
    // Cancelling gives -1, and so does OK with no item checked, because checkedId is then -1.
    return result() == QDialog::Accepted ? m_items->checkedId() : -1;
}

std::optional<EnvelopeSize> chooseEnvelopeSize(QWidget* parent) {
    Tfrm_BoritekValaszt dialog(parent);
    dialog.exec();
    // The choice is read after exec returns, from the dialog object that is still on the stack.
    const int chosen = dialog.choice();
    if (chosen < 0)
        return std::nullopt;
    return static_cast<EnvelopeSize>(chosen);
}

} // namespace ravaru
