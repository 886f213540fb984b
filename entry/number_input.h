#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class Tfrm_Inp;
}

namespace ravaru {

// The number input dialog: the prompt, one right-aligned field taking only digits and the minus
// sign, "OK" (also Enter from anywhere) and "Mégsem" (also Escape). "OK" keeps the dialog open
// with an error message until the field holds an acceptable number.
class Tfrm_Inp : public QDialog {
    Q_OBJECT

public:
    Tfrm_Inp(const QString& title, const QString& prompt, int value, QWidget* parent = nullptr);
    ~Tfrm_Inp() override;

    // The accepted number; meaningful after "OK".
    int value() const { return m_value; }

private:
    void acceptNumber();

    std::unique_ptr<Ui::Tfrm_Inp> m_ui;
    int m_value = 0;
};

// Shows the number input dialog preset with `value`; the number on "OK", nothing when cancelled.
std::optional<int> inputNumber(const QString& title, const QString& prompt, int value,
                               QWidget* parent = nullptr);

} // namespace ravaru
