#pragma once

#include "master/list_description.h"
#include "master/master_rows_table.h"
#include "master/master_table.h"

#include <QDialog>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QTableView;
class QToolBar;

namespace Ui {
class MasterListWindow;
}

namespace ravaru {

class MasterEditDialog;
class MasterListModel;

// The list window of a master table (or of the clients), as its description tells: a tool
// bar, a search box with the caption beside it, the grid and a record counter. Commands: "Új
// sor" (Insert), "Szerkeszt" (F2; a double-click in browse mode), "Sor törlése" (Ctrl+Delete,
// after a question), "Kereső" (Ctrl+F), "Elfogad" (Enter or a double-click; choose mode only)
// and "Bezár" (Escape). Typing a letter or digit in the grid starts a search.
class MasterListWindow : public QDialog {
    Q_OBJECT

public:
    // Reads the rows in the initial order; throws DbError with the engine's text when the
    // table cannot be read.
    MasterListWindow(ListDescription description, bool choose, QWidget* parent = nullptr);
    ~MasterListWindow() override;

    // Makes current the row with the key; nothing moves when there is none (for example -1).
    void moveToKey(int key);
    // Makes current the first row whose name begins with the text, ignoring letter case;
    // nothing moves when none does.
    void moveToNameStarting(const QString& text);

    // The row accepted in choose mode; nothing when the window was closed any other way.
    std::optional<MasterChoice> choice() const { return m_choice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Called with every edit dialog before it is shown.
    virtual void prepareEditDialog(MasterEditDialog& dialog);

    QToolBar* toolBar() const;
    QTableView* grid() const;
    QAction* acceptAction() const;
    // The key of the current row; nothing when the list is empty.
    std::optional<int> currentKey() const;

private:
    void addRow();
    void editCurrentRow();
    void deleteCurrentRow();
    void acceptCurrentRow();
    void searchFor(const QString& text);
    void headerClicked(int column);
    void gridDoubleClicked();

    void runEditDialog(const QVariantMap& values, std::optional<int> originalKey);
    // Reads the rows again and makes current the row with `key`, or else row `fallbackRow`
    // (kept within the list).
    void reload(std::optional<int> key, int fallbackRow);
    // The same, showing an error of the engine instead of throwing it; false after an error.
    bool reloadReported(std::optional<int> key, int fallbackRow);
    void buildContextMenu();
    void setIcons();
    int currentRow() const;
    void setCurrentRow(int row);
    void updateCounter();
    void fitColumns();
    void showSortField();
    bool isNumberField(const QString& field) const;
    bool handleGridKey(const QKeyEvent* key);
    bool handleSearchKey(const QKeyEvent* key);

    ListDescription m_description;
    bool m_choose;
    std::unique_ptr<Ui::MasterListWindow> m_ui;
    MasterRowsTable m_table;
    MasterListModel* m_model = nullptr;
    QLabel* m_counter = nullptr;
    QString m_sortField;
    QString m_condition;
    std::optional<MasterChoice> m_choice;
};

} // namespace ravaru
