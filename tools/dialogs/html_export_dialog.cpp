/*
 * Asks for a target path, writes the rows of a grid's model as an HTML page with writeHtml, and
 * then either opens the page or attaches it to a mail. Columns follow the grid as shown: hidden
 * and unbound columns are left out. Each kept column gets its header, a width share of the visible
 * grid and the alignment of its first row. The page goes through a QSaveFile, so an error before
 * commit leaves any existing file untouched. A successful OK stores the folder in
 * beall().htmlPath, which the next dialog proposes.
 */
#include "tools/dialogs/html_export_dialog.h"

#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/form_conventions.h"
#include "common/text_routines.h"
#include "common/user_interaction.h"
#include "data/model_row_source.h"
#include "tools/html_writer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// Returns one entry per column that is neither hidden nor listed in unbound, in model order, each
// keeping its model column index.
QVector<HtmlColumn> gridColumns(const QTableView& grid, const QList<int>& unbound) {
    const QAbstractItemModel* model = grid.model();
    QVector<HtmlColumn> columns;
    int total = 0;
    // A column that shows no field (the registry list's reminder picture) is left out of the
    // page, but its width counts in the grid's width.
    const auto shown = [&](int c) { return !grid.isColumnHidden(c) && !unbound.contains(c); };
    // The width total includes unbound columns, so their share stays unused. For example, widths
    // 100, 300 and 100 with the last one unbound give a total of 500, and widthPercent is asked
    // for 100 of 500 and 300 of 500.
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!grid.isColumnHidden(c))
            total += grid.columnWidth(c);
    }
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!shown(c))
            continue;
        // Alignment comes from the first row only and is used for the whole column. An empty model
        // or a missing alignment value gives left alignment.
        const QVariant align =
            model->rowCount() > 0 ? model->data(model->index(0, c), Qt::TextAlignmentRole) : QVariant();
        columns.append({c, model->headerData(c, Qt::Horizontal).toString(),
                        widthPercent(grid.columnWidth(c), total),
                        align.isValid() ? Qt::Alignment(align.toInt()) : Qt::Alignment(Qt::AlignLeft)});
    }
    return columns;
}

} // namespace

HtmlExportDialog::HtmlExportDialog(QTableView& grid, const QString& title, const QList<int>& unboundColumns,
                                   QWidget* parent)
    : QDialog(parent), m_grid(grid), m_title(title), m_unbound(unboundColumns) {
    setObjectName(QStringLiteral("frm_Doza2Ziru"));
    setWindowTitle(QStringLiteral("HTML export"));
    auto* layout = new QVBoxLayout(this);
    auto* pathRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Mentés helye"), this);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("edMentesHelye"));
    label->setBuddy(m_path);
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("btnTalloz"));
    browseButton->setText(QStringLiteral("..."));
    pathRow->addWidget(label);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browseButton);
    layout->addLayout(pathRow);
    m_openAfter = new QCheckBox(QStringLiteral("Mentés után megnyitás"), this);
    m_openAfter->setObjectName(QStringLiteral("chkMegnyit"));
    m_openAfter->setChecked(true);
    layout->addWidget(m_openAfter);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    auto* mail = new QPushButton(QStringLiteral("E-Mail"), this);
    mail->setObjectName(QStringLiteral("btnEMail"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(mail);
    layout->addLayout(buttons);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbHtml"));
    m_progress->setValue(0);
    layout->addWidget(m_progress);

    // An empty stored folder falls back to the settings folder. The title goes through
    // fileNameSafe before it becomes the file name.
    const QString folder = beall().htmlPath.isEmpty() ? appPaths().settingsFolder : beall().htmlPath;
    m_path->setText(QDir(folder).filePath(fileNameSafe(title + QStringLiteral(".htm"))));

    connect(browseButton, &QToolButton::clicked, this, &HtmlExportDialog::browse);
    connect(ok, &QPushButton::clicked, this, &HtmlExportDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mail, &QPushButton::clicked, this, &HtmlExportDialog::mailPage);
    new FormConventions(this);
}

void HtmlExportDialog::browse() {
    QString chosen = ui().saveFileName(QStringLiteral("HTML export"),
                                       QStringLiteral("HTML dokumentum (*.htm *.html)"), m_path->text());
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".htm");
    m_path->setText(chosen);
}

bool HtmlExportDialog::writePage() {
    const QString path = m_path->text().trimmed();
    try {
        // A grid without a model is reported like any other error, and nothing is written.
        if (!m_grid.model())
            throw AppError(QStringLiteral("Nincs exportálható lista."));
        HtmlPage page;
        page.title = m_title;
        page.columns = gridColumns(m_grid, m_unbound);
        page.stamp = Clock::now();
        ModelRowSource rows(*m_grid.model());
        // The bar range is the model's row count. The callback below sets the done count and lets
        // events through on every call, and it always returns true, so the write cannot be stopped
        // from here.
        m_progress->setRange(0, m_grid.model()->rowCount());
        m_progress->setValue(0);
        // The target folder is created first, because a typed path may name a folder that does not
        // exist yet.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw AppError(QStringLiteral("A mappa nem hozható létre: ") + QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(file.errorString());
        writeHtml(rows, file, page, [this](qint64 done) {
            m_progress->setValue(static_cast<int>(done));
            QApplication::processEvents();
            return true;
        });
        // Only commit replaces the target file; an error thrown earlier discards the temporary
        // one.
        if (!file.commit())
            throw AppError(file.errorString());
        m_progress->setValue(0);
    } catch (const AppError& e) {
        // Any failure resets the bar, shows the message and returns false, so confirm keeps the
        // dialog open and mailPage sends nothing.
        m_progress->setValue(0);
        ui().showError(e.message());
        return false;
    }
    // The page is opened only after a successful write.
    if (m_openAfter->isChecked())
        ui().shellOpen(path);
    return true;
}

void HtmlExportDialog::confirm() {
    if (!writePage())
        return;
    // The folder of the written file becomes the proposed folder for the next export.
    beall().htmlPath = QFileInfo(m_path->text().trimmed()).absolutePath();
    accept();
}

void HtmlExportDialog::mailPage() {
    // The page is written without being opened, and the box stays cleared afterwards. The
    // attachment is the absolute path of the file just written.
    m_openAfter->setChecked(false);
    if (!writePage())
        return;
    MailMessage message;
    message.subject = QStringLiteral("Html küldés");
    message.body = QStringLiteral("Html küldés");
    message.attachments = {QFileInfo(m_path->text().trimmed()).absoluteFilePath()};
    ui().sendMail(message);
}

// The grid's top-level window is the parent. The dialog is modal, and the call returns when it
// closes.
void exportGridToHtml(QTableView& grid, const QString& title, const QList<int>& unboundColumns) {
    HtmlExportDialog dialog(grid, title, unboundColumns, grid.window());
    dialog.exec();
}

} // namespace ravaru
