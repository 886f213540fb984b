#pragma once

#include "data/row_source.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace ravaru {

struct DelimitedOptions;

// "Határolt szöveg export": the records of a row source to delimited text, to an Excel 2.1 sheet
// when the file name ends in ".xls", or to an .xlsx workbook when it ends in ".xlsx". The source
// stays the caller's.
class DelimitedExportDialog : public QDialog {
    Q_OBJECT

public:
    // `proposedName` presets the file name unchanged; when empty the documents folder and
    // "File001.csv" stand there.
    DelimitedExportDialog(RowSource& source, const QString& proposedName, QWidget* parent = nullptr);

    // Runs the export chosen in the dialog ("Export indítás").
    void startExport();

private:
    void buildControls();
    void tickAll(bool on);
    bool chooseFile();
    QVector<bool> ticks() const;
    DelimitedOptions delimitedOptions() const;
    void exportDelimited(const QString& fileName);
    void exportSpreadsheet(const QString& fileName);
    void exportWorkbook(const QString& fileName);
    // Shows the records written so far now and then and lets pending input through; false once
    // "Megállít" was pressed.
    bool showProgress(qint64 rows);
    // The records of the source, counted while pending input goes through; fewer when
    // "Megállít" was pressed meanwhile.
    qint64 countRowsResponsively();
    void reportReplaced(qint64 replaced) const;

    RowSource& m_source;
    bool m_running = false;

    QListWidget* m_fields = nullptr;
    QRadioButton* m_semicolon = nullptr;
    QRadioButton* m_tab = nullptr;
    QRadioButton* m_comma = nullptr;
    QRadioButton* m_pipe = nullptr;
    QRadioButton* m_doubleQuote = nullptr;
    QRadioButton* m_apostrophe = nullptr;
    QRadioButton* m_noQualifier = nullptr;
    QCheckBox* m_memo = nullptr;
    QCheckBox* m_fieldNames = nullptr;
    QCheckBox* m_noHeader = nullptr;
    QCheckBox* m_openAfter = nullptr;
    QLineEdit* m_fileName = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QProgressBar* m_progress = nullptr;
};

// Opens the export dialog on the rows modally and returns when it closes.
void exportRows(RowSource& source, const QString& proposedName, QWidget* parent);

} // namespace ravaru
