#pragma once

#include "app/registry_list_model.h"
#include "common/settings_io.h"
#include "data/command_host.h"
#include "data/list_query.h"
#include "data/record_key.h"

#include <QHash>
#include <QMainWindow>
#include <QSqlRecord>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QTimer;
class QTableView;

namespace ravaru {

class DetailPanel;
class RegistryListDelegate;
class Tfrm_Szur;

// The main window of the registry program: commands, search bar, direction tabs, the
// registry list with its detail panel, and the status bar. Creating it runs the start-up
// sequence; closing it runs the shutdown.
class Tfrm_Main : public QMainWindow, public CommandHost {
    Q_OBJECT

public:
    // `choose` answers the database choice (the real dialog unless a test passes its own).
    explicit Tfrm_Main(const DatabaseChooser& choose = {}, QWidget* parent = nullptr);
    ~Tfrm_Main() override;

    // The start-up ended without a usable run (database choice cancelled, login refused):
    // the window is not to be shown, and closing it writes nothing.
    bool startAbandoned() const { return m_startAbandoned; }

    QAction* action(const QString& name) const;
    RegistryListModel* listModel() const { return m_model; }
    QTableView* list() const { return m_list; }

    // Reopens the list with the condition of year, direction, filter and the quick-search
    // text of filtering mode (empty: none).
    void refresh(const QString& quickSearch = {});
    int currentRow() const;

    // Typed quick-search text waits to be applied, or the list's rows are still being counted.
    // listIdle() is emitted when neither is so any more.
    bool listBusy() const;
    // Typed quick-search text waits to be applied.
    bool searchPending() const;
    void setYear(int year);

    // The commands' view of the window.
    void addCommand(const char* actionName, CommandHandler handler) override;
    QWidget* dialogParent() override { return this; }
    QSqlRecord currentRecord() const override;
    const ListQuery& listQuery() const override { return m_query; }
    void refreshAndReposition(const RecordKey& key) override;
    void moveToRecord(const RecordKey& key) override;
    void moveToNextRow() override;

    Direction direction() const { return m_query.direction; }
    QString sortField() const { return m_query.locateField(); }
    // Whether the filter dialog's "Nyomtatásra jelöltek szűrése" box is ticked.
    bool markedOnlyFilter() const { return m_query.markedOnly; }

signals:
    void listIdle();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createCentralArea();
    void createStatusBar();
    void addOwnCommands();
    void addLibraryCommands();
    void connectListSignals();
    void runStartup(const DatabaseChooser& choose);

    void setDirection(Direction direction);
    void sortByColumn(int column);
    void searchTextChanged(const QString& text);
    // Applies the text typed last: in filtering mode the list is reopened with it, and the row
    // of the first record it names is highlighted.
    void applySearchText();
    void applyTypedText(const QString& text);
    void showCounter();
    void emitIdleWhenIdle();
    void setSearchMode(bool filtering);
    void currentRowChanged();
    void fitColumns();
    void applyFontSize();
    void changeFontSize(int delta);
    void runFilter();
    void askYear();
    bool runLoginStep();
    void selectRow(int row);
    // Runs a command in the error boundary, once the store and the list are ready for it.
    void runOnStore(const CommandHandler& handler);
    // Before a command: a server session that was lost is opened again, and a list with a page
    // that could not be read is read again on the record shown. False when the command is not
    // to run: the list then shows another record.
    bool readyForCommand();
    // Opens the registry connection again when the server has ended its session, and tells
    // the user; true when it did. Throws DbError when the server still cannot be reached.
    bool restoreLostSession();
    // The row of the record that `find` names, checked against the list (read again when it
    // shows another record there); -1 when the record is not listed.
    int rowOfHit(const std::function<RegistryListModel::Hit()>& find);
    // Moves to that row; stays when the record is not listed.
    void moveToHit(const std::function<RegistryListModel::Hit()>& find);

    bool m_startAbandoned = false;
    bool m_started = false;
    bool m_archiveOffered = false;
    bool m_firstShow = true;
    ListQuery m_query;
    bool m_filtering = true;
    // Keystrokes are applied once the events waiting have been handled, so a text already
    // typed over never runs a statement.
    QTimer* m_searchTimer = nullptr;
    QString m_typedSearch;
    QString m_countedText; // the record counter as last shown with its count
    // The record of the highlighted row as the detail panel shows it (empty when its page could
    // not be read).
    int m_shownRow = -1;
    QSqlRecord m_shownRecord;

    QHash<QString, QAction*> m_actions;
    QActionGroup* m_directionGroup = nullptr;
    QActionGroup* m_searchModeGroup = nullptr;
    QMenu* m_markMenu = nullptr;
    QMenu* m_printMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchCaption = nullptr;
    QTabBar* m_tabs = nullptr;
    QTableView* m_list = nullptr;
    RegistryListModel* m_model = nullptr;
    RegistryListDelegate* m_delegate = nullptr;
    DetailPanel* m_detail = nullptr;
    Tfrm_Szur* m_filterDialog = nullptr; // lives as long as the window, keeping its boxes
    QLabel* m_statusCounter = nullptr;
    QLabel* m_statusHint = nullptr;
    QLabel* m_statusOrder = nullptr;
    QLabel* m_statusEmpty = nullptr;
};

} // namespace ravaru
