#pragma once

#include "tools/dialogs/recorded_statements.h"

#include <QDialog>

class QAction;
class QProgressBar;
class QSqlQueryModel;
class QSqlTableModel;
class QTabWidget;
class QTableView;

namespace ravaru {

class SqlEditor;

// "SQL lekérdezés": statements typed or loaded from files run unchanged on a connection; a
// query's result or a whole table ("TABLE:<name>", editable) is shown in the result grid.
class SqlWindow : public QDialog {
    Q_OBJECT

public:
    explicit SqlWindow(const QString& connection, QWidget* parent = nullptr);
    ~SqlWindow() override;

    SqlEditor* editor() const { return m_editor; }
    QTableView* resultGrid() const { return m_grid; }

    // "Futtat": the selection, or the whole text when nothing is selected.
    void run();

private:
    void buildCommands();
    void closeResults();
    void openTable(const QString& text);
    void openQuery(const QString& text);
    void runScript(const QString& text);
    void showResult();
    void openFile();
    void saveFile();
    void exportResult();

    QString m_connection;
    QString m_fileName;
    // Kept while the window is open: the administrator's own transaction may span runs.
    RecordedStatements m_statements;
    SqlEditor* m_editor = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableView* m_grid = nullptr;
    QProgressBar* m_progress = nullptr;
    QSqlQueryModel* m_query = nullptr;
    QSqlTableModel* m_table = nullptr;
    QAction* m_export = nullptr;
};

// Opens the window modally on the connection.
void showSqlWindow(const QString& connection, QWidget* parent);

} // namespace ravaru
