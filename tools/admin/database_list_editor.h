#pragma once

#include "tools/admin/database_list_rows.h"

#include <QDialog>

class QStandardItemModel;
class QSortFilterProxyModel;
class QTableView;
class QLabel;
class QLineEdit;

namespace ravaru {

// Edit dialog of one Database-list entry: display name and folder (or server address).
class DatabaseEntryDialog : public QDialog {
    Q_OBJECT

public:
    DatabaseEntryDialog(const DatabaseListRow& row, QWidget* parent = nullptr);
    DatabaseListRow row() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void browse();

    DatabaseListRow m_row;
    QLineEdit* m_name;
    QLineEdit* m_folder;
};

// The Database list editor: the entries of the settings file in a grid, with commands to add,
// edit, remove, test, back up and restore them. The list is written back, renumbered in the
// order shown, when the window closes.
class DatabaseListEditor : public QDialog {
    Q_OBJECT

public:
    explicit DatabaseListEditor(QWidget* parent = nullptr);

    // The rows in the order shown.
    QVector<DatabaseListRow> shownRows() const;

    void done(int result) override;

private:
    void addRow();
    void editCurrentRow();
    void deleteCurrentRow();
    void testCurrentRow();
    void backUpCurrentRow();
    void restoreCurrentRow();
    void sortBy(int column);
    void updateCounter();
    void fitColumns();
    int currentSourceRow() const;
    void setRow(int sourceRow, const DatabaseListRow& row);
    DatabaseListRow rowAt(int sourceRow) const;

    void resizeEvent(QResizeEvent* event) override;

    QStandardItemModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_grid;
    QLabel* m_counter;
    bool m_written = false;
};

// Backs up a store into a ZIP file chosen in the archive folder of the settings; true when an
// archive was written (its date is then kept under LastArchive of section Archive).
bool backUpStore(const QString& location, QWidget* parent);

// Restores a chosen archive into a store after a confirmation naming both, keeping the replaced
// data as an archive of its own first. True when the store was restored.
bool restoreStore(const QString& name, const QString& location, QWidget* parent);

} // namespace ravaru
