#pragma once

#include "entry/quick_period.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class Tfrm_Idoszak;
}

namespace ravaru {

// The period dialog: a start and an end picker, "OK" and "Mégsem", and four buttons that fill
// both pickers with this week, this month, last month or this year (counted from Clock::today()).
// Enter moves to the next control, Ctrl+Enter accepts, Escape cancels. Nothing checks that the
// start is not later than the end.
class Tfrm_Idoszak : public QDialog {
    Q_OBJECT

public:
    Tfrm_Idoszak(const Period& period, const QString& title, QWidget* parent = nullptr);
    ~Tfrm_Idoszak() override;

    Period period() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill(QuickPeriod kind);

    std::unique_ptr<Ui::Tfrm_Idoszak> m_ui;
};

// Shows the period dialog preset with `period`; both dates on "OK", nothing when cancelled.
// The title is "Időszak megadása" unless the caller gives one.
std::optional<Period> inputPeriod(const Period& period, const QString& title = {}, QWidget* parent = nullptr);

} // namespace ravaru
