#pragma once

#include "common/connection.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace ravaru {

// "Napló" (frm_Naplo): the change history of the whole store for the administrator, newest
// first, filtered by period ("Időszak" from dtTol to dtIg, both days included), user
// (cbFelhasznalo) and kind (cbFajta); "Szűr" (btnSzur) reads it again, "Export" (btnExport)
// hands the lines shown to the delimited export, "Bezár" (btnBezar) closes. The grid
// (grdNaplo) shows one line per history row with its changes in one column.
class Tfrm_Naplo : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_Naplo(QString connection = kRavaruConnection, QWidget* parent = nullptr);

    // Reads the history lines that pass the filter; throws DbError when the store refuses.
    void refresh();
    QTableView* grid() const { return m_grid; }
    QStandardItemModel* lines() const { return m_model; }

private:
    void exportLines();

    QString m_connection;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_user = nullptr;
    QComboBox* m_kind = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
};

// The command "Napló": administrators only ("Nincs jogosultság a művelethez." otherwise).
void showHistoryJournal(const QString& connection, QWidget* parent);

} // namespace ravaru
