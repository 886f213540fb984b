#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QListWidgetItem;

namespace Ui {
class Tfrm_Valaszt;
}

namespace ravaru {

// The choose-from-list dialog: a list of the given lines in their order, the first one selected,
// "OK" (Enter, or a double-click on a line) and "Mégsem" (Escape).
class Tfrm_Valaszt : public QDialog {
    Q_OBJECT

public:
    Tfrm_Valaszt(const QString& title, const QStringList& lines, QWidget* parent = nullptr);
    ~Tfrm_Valaszt() override;

    // Index of the selected line, or -1 when none is selected.
    int selectedIndex() const;

private:
    void acceptChoice();
    void chooseItem(QListWidgetItem* item);

    std::unique_ptr<Ui::Tfrm_Valaszt> m_ui;
};

// Shows the lines and returns the index of the chosen one, or -1 when the user cancelled or the
// list was empty. The caller takes the chosen text as lines.at(index).
int chooseFromList(const QString& title, const QStringList& lines, QWidget* parent = nullptr);

} // namespace ravaru
