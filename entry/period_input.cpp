/*
 * Runs the period dialog. The constructor presets both date pickers from the given period and
 * wires OK and cancel to accept and reject. It wires the four quick buttons to fill(), which asks
 * quickPeriod() for a span counted from Clock::today() and writes both ends into the pickers.
 * keyPressEvent turns a plain Enter into a move to the next control, while two window shortcuts
 * send Ctrl+Return and Ctrl+Enter to the OK button's click. inputPeriod() builds the dialog on the
 * stack, runs it modally and reads period() only when it was accepted.
 */
#include "entry/period_input.h"

#include "ui_period_input.h"

#include "common/clock.h"
#include "common/dialog_parent.h"
#include "common/form_conventions.h"
#include "entry/date_pickers.h"

#include <QKeyEvent>
#include <QShortcut>

namespace ravaru {

Tfrm_Idoszak::Tfrm_Idoszak(const Period& period, const QString& title, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Idoszak>()) {
    m_ui->setupUi(this);
    new FormConventions(this);
    // An empty title leaves whatever title the form design sets.
    if (!title.isEmpty())
        setWindowTitle(title);
    m_ui->imgKep->setPixmap(calendarPicture(this));
    preparePicker(m_ui->dtpTol, period.from);
    preparePicker(m_ui->dtpIg, period.to);
    // Focus starts on the start picker, so the first date can be typed at once.
    m_ui->dtpTol->setFocus();

    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnEzAHet, &QPushButton::clicked, this, [this] { fill(QuickPeriod::ThisWeek); });
    connect(m_ui->btnEzAHonap, &QPushButton::clicked, this, [this] { fill(QuickPeriod::ThisMonth); });
    connect(m_ui->btnMultHonap, &QPushButton::clicked, this, [this] { fill(QuickPeriod::LastMonth); });
    connect(m_ui->btnIden, &QPushButton::clicked, this, [this] { fill(QuickPeriod::ThisYear); });
    // A shortcut rather than a key handler, so that Ctrl+Enter accepts even on a focused button.
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, m_ui->btnOK,
                &QPushButton::click);
}

Tfrm_Idoszak::~Tfrm_Idoszak() = default;

Period Tfrm_Idoszak::period() const {
    // Read straight from the pickers, so the result is exactly what they show when the dialog
    // closes.
    return {m_ui->dtpTol->date(), m_ui->dtpIg->date()};
}

void Tfrm_Idoszak::keyPressEvent(QKeyEvent* event) {
    // Enter in a picker reaches the dialog; a focused button has taken it as a click already.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The key is consumed here, so QDialog never sees it and a plain Enter never accepts the
        // dialog.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrm_Idoszak::fill(QuickPeriod kind) {
    const Period period = quickPeriod(kind, Clock::today());
    m_ui->dtpTol->setDate(period.from);
    m_ui->dtpIg->setDate(period.to);
}

std::optional<Period> inputPeriod(const Period& period, const QString& title, QWidget* parent) {
    // The dialog lives only for this call; its parent goes through dialogParent() first.
    Tfrm_Idoszak dialog(period, title, dialogParent(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.period();
}

} // namespace ravaru
