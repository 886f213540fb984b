#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class Tfrm_Datumbe;
}

namespace ravaru {

// The date input dialog: one date picker, "OK" (Enter) and "Mégsem" (Escape). Its title is
// "Dátum megadása" unless the caller gives one.
class Tfrm_Datumbe : public QDialog {
    Q_OBJECT

public:
    Tfrm_Datumbe(const QDate& date, const QString& title, QWidget* parent = nullptr);
    ~Tfrm_Datumbe() override;

    QDate date() const;

private:
    std::unique_ptr<Ui::Tfrm_Datumbe> m_ui;
};

// Shows the date input dialog preset with `date`; the picked date on "OK", nothing when cancelled.
std::optional<QDate> inputDate(const QDate& date, const QString& title = {}, QWidget* parent = nullptr);

} // namespace ravaru
