/*
 * Builds the modal export dialog and sends the chosen file to one of three writers by its
 * extension: ".xlsx" goes to writeXlsx, ".xls" to writeBiff2, and any other name to
 * writeDelimited. The ticks in the field list and the option controls are read only when an export
 * starts, through ticks() and delimitedOptions(). The delimited and workbook paths share m_running
 * with the "Megállít" button. They first count rows while letting events through, then write with
 * a progress callback that returns m_running, so a click stops the writer. The spreadsheet path
 * cannot be stopped, and its errors reach startExport, while the other two paths show their own
 * errors.
 */
#include "tools/dialogs/delimited_export_dialog.h"

#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/form_conventions.h"
#include "common/user_interaction.h"
#include "tools/biff2_writer.h"
#include "tools/delimited_writer.h"
#include "tools/xlsx_writer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// Filter list for the save dialog. A chosen name ending in .xls or .xlsx is what startExport
// routes to the spreadsheet or workbook writer.
const QString kSaveFilter = QStringLiteral(
    "CSV állományok (*.csv);;Text állományok (*.txt);;Excel munkalap (*.xls);;Excel munkafüzet (*.xlsx);;"
    "Minden állomány (*)");

// The match ignores case, so "DATA.XLS" counts. A name ending in ".xlsx" does not match here,
// because its last four characters are "lsx".
bool isSpreadsheetName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
}

bool isWorkbookName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

// Adds the button to the box's layout, so the box must have a layout before this call. Radio
// buttons with the same parent are auto-exclusive, which makes each group box a single choice.
QRadioButton* radio(const QString& text, const char* name, QWidget* box) {
    auto* button = new QRadioButton(text, box);
    button->setObjectName(QLatin1String(name));
    box->layout()->addWidget(button);
    return button;
}

// Only creates the check box; the caller places it in a layout.
QCheckBox* option(const QString& text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

DelimitedExportDialog::DelimitedExportDialog(RowSource& source, const QString& proposedName, QWidget* parent)
    : QDialog(parent), m_source(source) {
    setObjectName(QStringLiteral("frm_Hatarolt"));
    setWindowTitle(QStringLiteral("Határolt szöveg export"));
    buildControls();
    // Adds one checkable item per source field, all ticked, in the source's field order. ticks()
    // relies on this order to line up its flags with the fields.
    for (const RowField& field : source.fields()) {
        auto* item = new QListWidgetItem(field.name, m_fields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // An empty proposal becomes File001.csv in the documents folder. Any other text is kept
    // exactly as given, whether relative or not.
    m_fileName->setText(proposedName.isEmpty() ? documentsFolder() + QStringLiteral("/File001.csv")
                                               : proposedName);
    new FormConventions(this);
}

void DelimitedExportDialog::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* fieldColumn = new QVBoxLayout;
    m_fields = new QListWidget(this);
    m_fields->setObjectName(QStringLiteral("lstMezok"));
    fieldColumn->addWidget(m_fields);
    auto* tickRow = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("összes"), this);
    all->setObjectName(QStringLiteral("btnOsszes"));
    auto* none = new QPushButton(QStringLiteral("egyik sem"), this);
    none->setObjectName(QStringLiteral("btnEgyikSem"));
    tickRow->addWidget(all);
    tickRow->addWidget(none);
    fieldColumn->addLayout(tickRow);
    top->addLayout(fieldColumn);
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });

    auto* optionColumn = new QVBoxLayout;
    top->addLayout(optionColumn);
    auto* separators = new QGroupBox(QStringLiteral("Határoló karakter"), this);
    separators->setObjectName(QStringLiteral("rgHatarolo"));
    separators->setLayout(new QVBoxLayout);
    m_semicolon = radio(QStringLiteral("Pontosvessző (;)"), "rbPontosvesszo", separators);
    m_tab = radio(QStringLiteral("Tabulátor"), "rbTabulator", separators);
    m_comma = radio(QStringLiteral("Vessző (,)"), "rbVesszo", separators);
    m_pipe = radio(QStringLiteral("Cső (|)"), "rbCso", separators);
    // Semicolon and no qualifier are the starting choices, matching the defaults of
    // DelimitedOptions.
    m_semicolon->setChecked(true);
    optionColumn->addWidget(separators);

    auto* qualifiers = new QGroupBox(QStringLiteral("Szövegjelölő"), this);
    qualifiers->setObjectName(QStringLiteral("rgSzovegjelolo"));
    qualifiers->setLayout(new QVBoxLayout);
    m_doubleQuote = radio(QStringLiteral("Idézőjel (\")"), "rbIdezojel", qualifiers);
    m_apostrophe = radio(QStringLiteral("Aposztróf (')"), "rbAposztrof", qualifiers);
    m_noQualifier = radio(QStringLiteral("Semmi"), "rbSemmi", qualifiers);
    m_noQualifier->setChecked(true);
    optionColumn->addWidget(qualifiers);
    optionColumn->addStretch();

    m_memo = option(QStringLiteral("Többsoros mezőket is kiírja (egy sorba cső karakter választással)"),
                    "chkMemo", this);
    m_fieldNames = option(QStringLiteral("Eredeti mezőneveket használja (nem a megjelenített neveket)"),
                          "chkMezonev", this);
    m_noHeader = option(QStringLiteral("Fejléc nem kell (az első sorban)"), "chkNincsFejlec", this);
    m_openAfter = option(QStringLiteral("Export után megnyitás"), "chkMegnyit", this);
    for (QCheckBox* box : {m_memo, m_fieldNames, m_noHeader, m_openAfter})
        layout->addWidget(box);

    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(QStringLiteral("Filenév"), this);
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("edFilenev"));
    fileLabel->setBuddy(m_fileName);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("btnTalloz"));
    browse->setText(QStringLiteral("..."));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    connect(browse, &QToolButton::clicked, this, [this] { chooseFile(); });

    auto* buttons = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("Export indítás"), this);
    m_start->setObjectName(QStringLiteral("btnExport"));
    m_start->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("btnBezar"));
    m_stop = new QPushButton(QStringLiteral("Megállít"), this);
    m_stop->setObjectName(QStringLiteral("btnMegallit"));
    // The stop button is enabled only while a delimited or workbook export runs.
    m_stop->setEnabled(false);
    buttons->addWidget(m_start);
    buttons->addWidget(close);
    buttons->addWidget(m_stop);
    layout->addLayout(buttons);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbExport"));
    m_progress->setValue(0);
    layout->addWidget(m_progress);

    connect(m_start, &QPushButton::clicked, this, &DelimitedExportDialog::startExport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The stop click only clears m_running. The running export sees this at its next progress call
    // or counting pause.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_running = false; });
}

void DelimitedExportDialog::tickAll(bool on) {
    for (int i = 0; i < m_fields->count(); ++i)
        m_fields->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Returns false when the save dialog is cancelled. A chosen name without a suffix gets ".csv", so
// "report" becomes "report.csv" and goes to the delimited writer, while "report.xls" stays as
// chosen.
bool DelimitedExportDialog::chooseFile() {
    QString chosen =
        ui().saveFileName(QStringLiteral("Határolt szöveg export"), kSaveFilter, m_fileName->text());
    if (chosen.isEmpty())
        return false;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".csv");
    m_fileName->setText(chosen);
    return true;
}

// Holds one flag per list item, in list order, true only for checked items. With no fields the
// vector is empty.
QVector<bool> DelimitedExportDialog::ticks() const {
    QVector<bool> ticked;
    for (int i = 0; i < m_fields->count(); ++i)
        ticked.append(m_fields->item(i)->checkState() == Qt::Checked);
    return ticked;
}

DelimitedOptions DelimitedExportDialog::delimitedOptions() const {
    DelimitedOptions options;
    // The checks run in the order tab, comma, pipe; when none of them is checked, the semicolon is
    // used.
    options.separator = m_tab->isChecked()     ? QChar(u'\t')
                        : m_comma->isChecked() ? QChar(u',')
                        : m_pipe->isChecked()  ? QChar(u'|')
                                               : QChar(u';');
    // No qualifier is passed as an empty string, so values are written bare.
    options.qualifier = m_doubleQuote->isChecked()  ? QStringLiteral("\"")
                        : m_apostrophe->isChecked() ? QStringLiteral("'")
                                                    : QString();
    options.memoFields = m_memo->isChecked();
    options.fieldNamesInHeader = m_fieldNames->isChecked();
    options.header = !m_noHeader->isChecked();
    options.ticked = ticks();
    return options;
}

void DelimitedExportDialog::startExport() {
    // An empty or blank name opens the save dialog first. Cancelling it ends the export before
    // anything is written.
    if (m_fileName->text().trimmed().isEmpty() && !chooseFile())
        return;
    const QString fileName = m_fileName->text().trimmed();
    // Routing by suffix: ".xlsx" is checked first, then ".xls", and every other name is written as
    // delimited text. Only the spreadsheet path lets AppError escape, so only its failure skips
    // the opening below.
    if (isWorkbookName(fileName)) {
        exportWorkbook(fileName);
    } else if (isSpreadsheetName(fileName)) {
        try {
            exportSpreadsheet(fileName);
        } catch (const AppError& e) {
            ui().showError(e.message());
            return;
        }
    } else {
        exportDelimited(fileName);
    }
    // The file is opened and the dialog closed only when the option is ticked. Otherwise the
    // dialog stays open for another export.
    if (m_openAfter->isChecked()) {
        ui().shellOpen(fileName);
        accept();
    }
}

void DelimitedExportDialog::exportDelimited(const QString& fileName) {
    // The stop button and m_running are set before counting, so a click during the count already
    // shortens it and also stops the write.
    m_stop->setEnabled(true);
    m_running = true;
    try {
        const qint64 total = countRowsResponsively();
        // The range is capped at INT_MAX because QProgressBar takes an int; showProgress clamps
        // its values to the same cap.
        m_progress->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
        m_progress->setValue(0);
        // QSaveFile writes to a temporary file and replaces the target only on commit. An
        // exception before commit therefore leaves any earlier file as it was, while a stopped
        // export still reaches commit and keeps its partial lines.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(file.errorString());
        const ExportOutcome outcome = writeDelimited(m_source, file, delimitedOptions(),
                                                     [this](qint64 rows) { return showProgress(rows); });
        if (!file.commit())
            throw AppError(file.errorString());
        // The bar is reset only after success; after an error it keeps its last value.
        m_progress->setValue(0);
        ui().showMessage(fileName + QStringLiteral(" file kész."));
        reportReplaced(outcome.replacedCharacters);
    } catch (const AppError& e) {
        ui().showError(QStringLiteral("Hiba: ") + e.message());
    }
    m_running = false;
    m_stop->setEnabled(false);
}

void DelimitedExportDialog::exportSpreadsheet(const QString& fileName) {
    // countRows lets no events through and the stop button stays disabled, so this path cannot be
    // interrupted.
    const qint64 total = countRows(m_source);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(file.errorString());
    if (total == 0) {
        file.commit(); // the file of the empty dataset stays, empty
        throw AppError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    }
    m_progress->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
    m_progress->setValue(0);
    // Moves the bar every 64 rows without processing events. Because the callback always returns
    // true, the writer runs to the end.
    const ExportOutcome outcome = writeBiff2(m_source, file, ticks(), total, [this](qint64 rows) {
        if (rows % 64 == 0)
            m_progress->setValue(static_cast<int>(rows));
        return true;
    });
    if (!file.commit())
        throw AppError(file.errorString());
    m_progress->setValue(0);
    reportReplaced(outcome.replacedCharacters);
}

void DelimitedExportDialog::exportWorkbook(const QString& fileName) {
    m_stop->setEnabled(true);
    m_running = true;
    try {
        // Counting works as in the delimited path. A stop pressed during the count makes
        // showProgress return false on its first call.
        const qint64 total = countRowsResponsively();
        m_progress->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
        m_progress->setValue(0);
        // writeXlsx takes the file name itself rather than a device. When it reports a stop, the
        // message says the file was not made.
        const ExportOutcome outcome =
            writeXlsx(m_source, fileName, ticks(), total, [this](qint64 rows) { return showProgress(rows); });
        m_progress->setValue(0);
        ui().showMessage(
            outcome.stopped
                ? QStringLiteral("Az export leállítva, a(z) %1 fájl nem készült el.").arg(fileName)
                : fileName + QStringLiteral(" file kész."));
    } catch (const AppError& e) {
        ui().showError(QStringLiteral("Hiba: ") + e.message());
    }
    m_running = false;
    m_stop->setEnabled(false);
}

// Walks the whole source once to count rows, letting events through every 256 rows so the stop
// button can be clicked. Example: 1000 rows give pauses at 256, 512 and 768. The source is rewound
// before and after, so the writer starts from its first row.
qint64 DelimitedExportDialog::countRowsResponsively() {
    m_source.rewind();
    qint64 rows = 0;
    while (m_source.next()) {
        if (++rows % 256 == 0) {
            QApplication::processEvents();
            if (!m_running)
                break; // the export that follows stops at once
        }
    }
    m_source.rewind();
    return rows;
}

bool DelimitedExportDialog::showProgress(qint64 rows) {
    // The bar and event processing run only on multiples of 64, for example rows 64 and 128 of
    // 150. m_running is returned on every call, but it can change only inside processEvents.
    if (rows % 64 == 0) {
        m_progress->setValue(static_cast<int>(std::min<qint64>(rows, INT_MAX)));
        QApplication::processEvents();
    }
    return m_running;
}

// Shows a message only when some characters could not be stored in Windows-1250. %L1 formats the
// count with the locale's digit grouping.
void DelimitedExportDialog::reportReplaced(qint64 replaced) const {
    if (replaced > 0)
        ui().showMessage(
            QStringLiteral("%L1 karaktert a Windows-1250 kódlap nem tud tárolni; ezek helyén \"?\" áll "
                           "a fájlban.")
                .arg(replaced));
}

// Blocks until the dialog closes. The dialog lives on the stack and keeps only a reference to the
// source, so the source must outlive this call.
void exportRows(RowSource& source, const QString& proposedName, QWidget* parent) {
    DelimitedExportDialog dialog(source, proposedName, parent);
    dialog.exec();
}

} // namespace ravaru
