// Shared set-up of the master-data window tests: a store of the backend under test open as the
// connection "Ravaru" and small helpers to read a list window. The settings file and the dialog
// driver come from tests/fixtures (ProgramFixture, onModalDialog).
#pragma once

#include "common/connection.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace ravaru::test {

// A store of the backend under test, open as the connection "Ravaru" while it lives.
class MasterStore {
public:
    MasterStore() : m_store(std::make_unique<TestStore>()) {
        openStore(kRavaruConnection, m_store->location());
    }
    ~MasterStore() { Connection::close(kRavaruConnection); }
    MasterStore(const MasterStore&) = delete;
    MasterStore& operator=(const MasterStore&) = delete;

private:
    std::unique_ptr<TestStore> m_store;
};

template <typename T> T* child(const QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Reads a list window's widgets.
class ListReader {
public:
    explicit ListReader(const QWidget* window) : m_window(window) {}

    QTableView* grid() const { return child<QTableView>(m_window, "grdLista"); }
    QLineEdit* search() const { return child<QLineEdit>(m_window, "Edit1"); }
    QAction* action(const char* name) const { return child<QAction>(m_window, name); }
    QString counter() const { return child<QLabel>(m_window, "lblSzamlalo")->text(); }
    QString cell(int row, int column) const { return grid()->model()->index(row, column).data().toString(); }
    int rows() const { return grid()->model()->rowCount(); }
    QStringList column(int column) const {
        QStringList out;
        for (int row = 0; row < rows(); ++row)
            out.append(cell(row, column));
        return out;
    }
    // The text of column `column` in the current row; empty when no row is current.
    QString current(int column) const {
        const QModelIndex index = grid()->currentIndex();
        return index.isValid() ? cell(index.row(), column) : QString();
    }
    QStringList headerTitles() const {
        QStringList out;
        for (int column = 0; column < grid()->model()->columnCount(); ++column)
            out.append(grid()->model()->headerData(column, Qt::Horizontal).toString());
        return out;
    }
    // The entries of the grid's context menu, "-" for a separator.
    QStringList contextMenu() const {
        QStringList out;
        for (const QAction* entry : grid()->actions())
            out.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
        return out;
    }
    // Puts row `row` current with the focus in the grid.
    void select(int row) const {
        grid()->setCurrentIndex(grid()->model()->index(row, 0));
        grid()->setFocus();
    }
    void selectText(int column, const QString& text) const {
        select(static_cast<int>(this->column(column).indexOf(text)));
    }
    // Clicks the title of a column.
    void clickTitle(int column) const {
        QHeaderView* header = grid()->horizontalHeader();
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    }

private:
    const QWidget* m_window;
};

} // namespace ravaru::test
