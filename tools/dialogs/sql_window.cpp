/*
 * Builds the SQL dialog and routes each run by the text's first word. TABLE:<name> opens an
 * editable QSqlTableModel, SELECT fills a read-only QSqlQueryModel, and any other text is cut at
 * semicolons and fed statement by statement to the RecordedStatements member. closeResults runs
 * before every run and on destruction: it detaches the grid, drops the previous result and
 * disables Export. Export is enabled again only when a query result is shown. Scripts are opened
 * from and saved to .sql files, by default in the program's SQL folder.
 */
#include "tools/dialogs/sql_window.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/form_conventions.h"
#include "common/nullable.h"
#include "common/user_interaction.h"
#include "data/model_row_source.h"
#include "tools/dialogs/delimited_export_dialog.h"
#include "tools/dialogs/recorded_statements.h"
#include "tools/dialogs/sql_editor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace ravaru {

namespace {

constexpr int kColumnWidth = 120;

QString sqlFolder() {
    return programFolder() + QStringLiteral("/SQL");
}

void showSqlError(const QSqlError& error) {
    ui().showError(QStringLiteral("SQL hiba:\r\n") + error.text());
}

} // namespace

SqlWindow::SqlWindow(const QString& connection, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_statements(connection) {
    setObjectName(QStringLiteral("frm_SQL"));
    setWindowTitle(QStringLiteral("SQL lekérdezés"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcLapok"));
    m_editor = new SqlEditor(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grEredmeny"));
    m_pages->addTab(m_editor, QStringLiteral("SQL"));
    m_pages->addTab(m_grid, QStringLiteral("Eredmény"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbFuttatas"));
    m_progress->hide();
    // buildCommands runs before the tabs and the progress bar go into the layout. It sets the menu
    // bar and adds the toolbar first, so the toolbar sits above the tabs.
    buildCommands();
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_progress);
    // One query model serves every SELECT for the window's whole life, while a table model is made
    // anew for each TABLE run.
    m_query = new QSqlQueryModel(this);
    m_editor->setFocus();
    new FormConventions(this);
}

SqlWindow::~SqlWindow() {
    // The grid is detached and any table model deleted before the dialog's children are destroyed.
    closeResults();
}

void SqlWindow::buildCommands() {
    // Each action is owned by and added to the dialog, so its shortcuts work anywhere in the
    // window, not only from a menu.
    const auto command = [this](const char* name, const QString& text, const QList<QKeySequence>& keys,
                                auto handler) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        return action;
    };
    QAction* create = command("aUj", QStringLiteral("Új SQL file"), {QKeySequence(Qt::CTRL | Qt::Key_N)},
                              [this] { m_editor->clear(); });
    QAction* open = command("aMegnyit", QStringLiteral("Megnyit"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
                            [this] { openFile(); });
    QAction* save = command("aMent", QStringLiteral("Mentés"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
                            [this] { saveFile(); });
    m_export = command("aExport", QStringLiteral("Export"), {QKeySequence(Qt::CTRL | Qt::Key_E)},
                       [this] { exportResult(); });
    m_export->setEnabled(false);
    QAction* close = command("aBezar", QStringLiteral("Bezár"), {}, [this] { reject(); });
    // F5 and Ctrl+Return both run. this->run names the member function because the local action is
    // also called run.
    QAction* run =
        command("aFuttat", QStringLiteral("Futtat"),
                {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return)}, [this] { this->run(); });
    run->setToolTip(QStringLiteral("SQL lekérdezés"));

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("Fájl"));
    file->addActions({create, open, save});
    file->addSeparator();
    file->addAction(m_export);
    file->addSeparator();
    file->addAction(close);
    menus->addMenu(QStringLiteral("SQL"))->addAction(run);
    auto* tools = new QToolBar(this);
    tools->addActions({create, open, save});
    tools->addSeparator();
    tools->addAction(m_export);
    tools->addSeparator();
    tools->addAction(run);
    tools->addSeparator();
    tools->addAction(close);
    // The layout's menu bar slot places the menus above every widget the layout holds.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menus);
    layout()->addWidget(tools);

    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew on each request from the same action objects, so their enabled states
    // always match the menu bar's. Export and Close are not offered here.
    connect(m_editor, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(run);
        menu.addSeparator();
        menu.addActions({create, open, save});
        menu.exec(m_editor->mapToGlobal(at));
    });
}

void SqlWindow::closeResults() {
    // The grid is detached before the models are cleared or deleted, so it never refers to a
    // destroyed model.
    m_grid->setModel(nullptr);
    if (m_query)
        m_query->clear();
    // Deleting a null m_table has no effect, so this also works when the last run showed no table.
    delete m_table;
    m_table = nullptr;
    m_export->setEnabled(false);
}

void SqlWindow::run() {
    closeResults();
    const QTextCursor cursor = m_editor->textCursor();
    // A selection's paragraph breaks arrive as U+2029.
    QString text = cursor.hasSelection()
                       ? cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                       : m_editor->toPlainText();
    // A NUL or a lone surrogate half from a pasted or loaded text would cut or swallow a part
    // of the statement in the driver.
    text = storableText(text).trimmed();
    // Only the start of the trimmed text decides, in any letter case: "select ..." and "Table:x"
    // are recognised, and text beginning with anything else, such as WITH, goes to runScript.
    const QString upper = text.toUpper();
    if (upper.startsWith(QLatin1String("TABLE")))
        openTable(text);
    else if (upper.startsWith(QLatin1String("SELECT")))
        openQuery(text);
    else
        runScript(text);
}

void SqlWindow::openTable(const QString& text) {
    // Only the first line is read, and the name is the part between the first and second colon:
    // "TABLE: clients\n..." gives "clients". "TABLE clients" has no colon and is refused.
    const QStringList parts = text.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(':'));
    if (parts.size() < 2) {
        ui().showError(QStringLiteral("SQL hiba:\r\nHiányzik a tábla neve (TABLE:név)."));
        return;
    }
    // The connection is looked up without being opened. OnFieldChange writes each edited cell back
    // to the table as soon as that field is changed.
    m_table = new QSqlTableModel(this, QSqlDatabase::database(m_connection, false));
    m_table->setEditStrategy(QSqlTableModel::OnFieldChange);
    m_table->setTable(parts.at(1).trimmed());
    if (!m_table->select()) {
        const QSqlError error = m_table->lastError();
        delete m_table;
        m_table = nullptr;
        // When the driver gives no text, the message names the missing table instead of showing an
        // empty error.
        ui().showError(error.text().trimmed().isEmpty()
                           ? QStringLiteral("SQL hiba:\r\nNincs ilyen tábla: ") + parts.at(1).trimmed()
                           : QStringLiteral("SQL hiba:\r\n") + error.text());
        return;
    }
    m_grid->setModel(m_table);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    showResult();
}

void SqlWindow::openQuery(const QString& text) {
    // The query runs as soon as it is set. On error the model is cleared, and the grid stays
    // detached because closeResults already ran.
    m_query->setQuery(text, QSqlDatabase::database(m_connection, false));
    if (m_query->lastError().isValid()) {
        showSqlError(m_query->lastError());
        m_query->clear();
        return;
    }
    m_grid->setModel(m_query);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only query results can be exported, and exportResult checks again that the grid still shows
    // m_query.
    m_export->setEnabled(true);
    showResult();
}

void SqlWindow::showResult() {
    m_pages->setCurrentWidget(m_grid);
    // Both the default width and every existing column are set to 120 pixels, so widths left from
    // an earlier result do not carry over.
    m_grid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    for (int c = 0; c < m_grid->model()->columnCount(); ++c)
        m_grid->setColumnWidth(c, kColumnWidth);
}

void SqlWindow::runScript(const QString& text) {
    // The range is the number of semicolons, and each statement that completes advances the bar by
    // one step.
    m_progress->setRange(0, static_cast<int>(text.count(QLatin1Char(';'))));
    m_progress->setValue(0);
    m_progress->show();
    QString statement;
    // Characters are gathered up to and including each ';', so a statement keeps its semicolon and
    // whatever whitespace precedes it.
    for (const QChar c : text) {
        statement += c;
        if (c != QLatin1Char(';'))
            continue;
        // Repaints and progress updates get through, but user input is held back, so no command
        // can start a second run in the middle of a script.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QSqlError error = m_statements.run(statement);
        // The first failing statement stops the script, and the statements before it stay as
        // RecordedStatements ran them.
        if (error.isValid()) {
            m_progress->hide();
            showSqlError(error);
            return;
        }
        m_progress->setValue(m_progress->value() + 1);
        statement.clear();
    }
    ui().showMessage(QStringLiteral("SQL futtatás kész."));
    m_progress->hide();
}

namespace {

// A script is UTF-8 as this window saves it; one that is not (written on Windows) is read as
// Windows-1250, so that its letters arrive instead of replacement marks.
QString scriptText(const QByteArray& bytes) {
    // The whole buffer is decoded at once. hasError is set by any invalid sequence, such as a
    // single byte above 0x7F followed by an ASCII character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // The fallback happens only when UTF-8 decoding failed, so a pure ASCII file reads the same
    // either way.
    return utf8.hasError() ? windows1250().decode(bytes) : text;
}

} // namespace

void SqlWindow::openFile() {
    const QString name = ui().openFileName(QStringLiteral("SQL megnyitás"),
                                           QStringLiteral("SQL állományok (*.sql)"), sqlFolder());
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        ui().showError(file.errorString());
        return;
    }
    // The editor's text is replaced whole. m_fileName changes only after a successful read, and it
    // becomes the suggestion for the next save.
    m_editor->setPlainText(scriptText(file.readAll()));
    m_fileName = name;
}

void SqlWindow::saveFile() {
    // The last opened or saved file is suggested, and the SQL folder when there is none.
    const QString suggested = m_fileName.isEmpty() ? sqlFolder() : m_fileName;
    QString name =
        ui().saveFileName(QStringLiteral("SQL mentése"), QStringLiteral("SQL file-ok (*.sql)"), suggested);
    if (name.isEmpty())
        return;
    // A name without an extension gets .sql: "query" becomes "query.sql", while "query.txt" is
    // kept.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".sql");
    QFile file(name);
    // WriteOnly truncates an existing file, and the text is always written as UTF-8, the encoding
    // scriptText tries first.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_editor->toPlainText().toUtf8()) < 0) {
        ui().showError(file.errorString());
        return;
    }
    m_fileName = name;
}

void SqlWindow::exportResult() {
    // Nothing is exported while the grid shows a table model or no model at all.
    if (m_grid->model() != m_query)
        return;
    ModelRowSource rows(*m_query, Qt::EditRole);
    exportRows(rows, {}, this);
}

void showSqlWindow(const QString& connection, QWidget* parent) {
    // The window lives on the stack and exec blocks until it closes, so its RecordedStatements and
    // its transaction flag end with it.
    SqlWindow window(connection, parent);
    window.exec();
}

} // namespace ravaru
