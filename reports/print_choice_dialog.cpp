/*
 * Builds a dialog with three radio choices and a 48-pixel picture that follows the checked choice.
 * choice() turns the dialog's result into the checked button id, and choosePrintOutput casts that
 * id straight to PrintChoice, so the button ids must equal the enum values 0 to 2. Cancelling
 * gives -1, which is PrintChoice::Cancelled.
 */
#include "reports/print_choice_dialog.h"

#include "common/dialog_parts.h"
#include "common/form_conventions.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// The picture beside each choice, in the order of the choices.
const QStyle::StandardPixmap kPictures[] = {QStyle::SP_FileDialogContentsView, QStyle::SP_DialogApplyButton,
                                            QStyle::SP_FileDialogDetailedView};

} // namespace

Tfrm_NyomValaszt::Tfrm_NyomValaszt(QWidget* parent, bool offerDelimited)
    : QDialog(parent), m_items(new QButtonGroup(this)), m_picture(new QLabel(this)) {
    setObjectName(QStringLiteral("frm_NyomValaszt"));
    setWindowTitle(QStringLiteral("Nyomtatás típusa"));

    auto* group = new QGroupBox(QStringLiteral("Nyomtatás típusa"), this);
    group->setObjectName(QStringLiteral("rgNyomtatasTipusa"));
    addRadioItems(*group, *m_items,
                  {{"rbNyomtatasiKep", QStringLiteral("Nyomtatási kép")},
                   {"rbNyomtatas", QStringLiteral("Nyomtatás")},
                   {"rbExcel", QStringLiteral("Excelbe (CSV)")}});
    // The delimited choice is still shown when it is not offered, only disabled.
    m_items->button(static_cast<int>(PrintChoice::Delimited))->setEnabled(offerDelimited);

    m_picture->setObjectName(QStringLiteral("imgTipus"));
    m_picture->setFixedSize(48, 48);
    m_picture->setAlignment(Qt::AlignCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addWidget(m_picture);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(okCancelButtons(*this));

    // idToggled fires both for the button being switched off and for the one switched on; only the
    // one switched on changes the picture.
    connect(m_items, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            showPicture(id);
    });
    showPicture(0);
    new FormConventions(this);
}

void Tfrm_NyomValaszt::showPicture(int index) {
    // kPictures is indexed by button id and holds one entry for each of the ids 0, 1 and 2.
    m_picture->setPixmap(style()->standardIcon(kPictures[index]).pixmap(40, 40));
}

int Tfrm_NyomValaszt::choice() const {
    // Cancel or Escape gives -1; after OK with no button checked, checkedId also returns -1.
    return result() == QDialog::Accepted ? m_items->checkedId() : -1;
}

PrintChoice choosePrintOutput(QWidget* parent, bool offerDelimited) {
    Tfrm_NyomValaszt dialog(parent, offerDelimited);
    // The return value of exec is ignored, because choice() reads the same result from the dialog.
    dialog.exec();
    return static_cast<PrintChoice>(dialog.choice());
}

} // namespace ravaru
