#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QTableView;

namespace ravaru {

// "HTML export": the rows and columns of a grid written as one page, opened afterwards or
// handed to the user's mail program.
class HtmlExportDialog : public QDialog {
    Q_OBJECT

public:
    // `unboundColumns`: the grid's columns that show no field, left out of the page.
    HtmlExportDialog(QTableView& grid, const QString& title, const QList<int>& unboundColumns = {},
                     QWidget* parent = nullptr);

    // Writes the page to the path in the field; false, with the error shown, when it failed.
    bool writePage();
    // "E-Mail": writes the page without opening it and hands it to the mail program.
    void mailPage();

private:
    void confirm();
    void browse();

    QTableView& m_grid;
    QString m_title;
    QList<int> m_unbound;
    QLineEdit* m_path = nullptr;
    QCheckBox* m_openAfter = nullptr;
    QProgressBar* m_progress = nullptr;
};

// Opens the dialog modally on the grid and returns when it closes.
void exportGridToHtml(QTableView& grid, const QString& title, const QList<int>& unboundColumns = {});

} // namespace ravaru
