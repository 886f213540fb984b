/*
 * Shows and saves the settings dialog: the three tab pages are built first, then the constructor
 * fills the general and owner widgets from the first rows of beallit and tulajdonos. OK writes
 * those table rows in one transaction through save. Only when that succeeds does it copy the
 * checkbox mask, the full-screen flag and the two folders into the in-memory settings record.
 * Enter moves focus to the next widget instead of closing the dialog, unless a push button has
 * focus.
 */
#include "tools/admin/settings_dialog.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/form_conventions.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/schema.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// Position i here matches letter i of the mezok mask, so the order of captions and the order of
// mask letters go together.
const char* const kFieldCaptions[] = {
    "Csoport",     "Kitől",     "Kinek",        "Tároló",           "Beérkezett",
    "Határidő",    "Megőrzés",  "Intézkedésre", "Hivatkozási szám", "Tételszám",
    "Projekt",     "Munkaszám", "Típus",        "File-ban",         "File-ban 2.",
    "File-ban 3.", "Gyűjtős"};
// Equals the number of captions above; fieldsPage indexes the array up to it.
constexpr int kFieldCount = 17;

struct OwnerField {
    const char* name;
    const char* caption;
};
// This order fixes the SELECT column order, the order of the m_owner boxes and the order of values
// bound in save, which the constructor and save match by index.
const OwnerField kOwnerFields[] = {
    {"tulajdonos", "Név"}, {"irsz", "Irányítószám"}, {"varos", "Város"},
    {"cim", "Cím"},        {"telefon", "Telefon"},   {"mobil", "Mobil"},
    {"fax", "Fax"},        {"adoszam", "Adószám"},   {"bankszamlaszam", "Bankszámlaszám"}};

QString ownerColumns() {
    QStringList names;
    for (const OwnerField& f : kOwnerFields)
        names << QString::fromLatin1(f.name);
    return names.join(QLatin1Char(','));
}

// Empty text becomes a null QVariant, so a cleared box stores NULL rather than an empty string.
QVariant textValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Beallit"));
    setWindowTitle(QStringLiteral("Beállítások"));
    // The pages are built before the queries below because generalPage and ownerPage create
    // m_askPassword, m_separator and m_owner, which the query results fill.
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->addTab(generalPage(), QStringLiteral("Általános"));
    tabs->addTab(fieldsPage(), QStringLiteral("Megjelenő adatok"));
    tabs->addTab(ownerPage(), QStringLiteral("Tulajdonos"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    cancel->setObjectName(QStringLiteral("Megsem"));
    // With neither button auto-default, no button becomes the default that Enter would press;
    // keyPressEvent decides what Enter does.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // The database-wide settings and the owner, from their single rows.
    const Sql sql;
    QSqlQuery beallit =
        sql.query(QStringLiteral("SELECT beallit, vanbelep, elvalaszto FROM beallit ORDER BY beallit;"));
    // Only the first row by key is read; with no row, m_beallitKey stays invalid and save skips
    // the beallit update.
    if (beallit.next()) {
        m_beallitKey = beallit.value(0);
        m_askPassword->setChecked(beallit.value(1).toString() == QLatin1String("I"));
        m_separator->setText(beallit.value(2).toString());
    }
    QSqlQuery owner = sql.query(QStringLiteral("SELECT %1 FROM tulajdonos;").arg(ownerColumns()));
    // m_hasOwnerRow makes save update rather than insert; value(i) lines up with box i because
    // both follow kOwnerFields.
    if (owner.next()) {
        m_hasOwnerRow = true;
        for (int i = 0; i < m_owner.size(); ++i)
            m_owner.at(i)->setText(owner.value(i).toString());
    }
    new FormConventions(this);
}

QLineEdit* SettingsDialog::folderBox(const char* name, const QString& value, QWidget* page, QGridLayout* grid,
                                     int row, const QString& caption) {
    auto* box = new QLineEdit(value, page);
    box->setObjectName(QString::fromLatin1(name));
    auto* browse = new QToolButton(page);
    browse->setObjectName(QString::fromLatin1(name) + QStringLiteral("Tallozas"));
    browse->setText(QStringLiteral("…"));
    // An empty answer from the chooser keeps the current text; a chosen folder is stored with
    // forward slashes.
    connect(browse, &QToolButton::clicked, this, [box] {
        const QString chosen = ui().folderName(QStringLiteral("Adatbázis útvonal"), box->text());
        if (!chosen.isEmpty())
            box->setText(QDir::fromNativeSeparators(chosen));
    });
    // Each folder box takes two grid rows: the caption across both columns on row, then the box
    // and its browse button on row + 1.
    grid->addWidget(new QLabel(caption, page), row, 0, 1, 2);
    grid->addWidget(box, row + 1, 0);
    grid->addWidget(browse, row + 1, 1);
    return box;
}

QWidget* SettingsDialog::generalPage() {
    const TBeall& settings = beall();
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    m_fullScreen = new QCheckBox(QStringLiteral("Megnyitáskor teljes képernyő"), page);
    m_fullScreen->setObjectName(QStringLiteral("CheckBox1"));
    m_fullScreen->setChecked(settings.teljesKep);
    m_askPassword = new QCheckBox(QStringLiteral("Belépésnél jelszót kér"), page);
    m_askPassword->setObjectName(QStringLiteral("DBCheckBox1"));
    m_separator = new QLineEdit(page);
    m_separator->setObjectName(QStringLiteral("DBEdit1"));
    m_separator->setMaxLength(1);
    m_separator->setMaximumWidth(40);
    grid->addWidget(m_fullScreen, 0, 0, 1, 2);
    grid->addWidget(m_askPassword, 1, 0, 1, 2);
    auto* separatorLine = new QHBoxLayout;
    separatorLine->addWidget(new QLabel(QStringLiteral("elválasztó karakter a főszámban"), page));
    separatorLine->addWidget(m_separator);
    separatorLine->addStretch();
    grid->addLayout(separatorLine, 2, 0, 1, 2);
    // Rows 3–4 and 5–6 go to the two folder boxes, which leaves row 7 to take the spare height.
    m_archiveFolder = folderBox("Edit1", settings.mentesUtvonal, page, grid, 3,
                                QStringLiteral("Adatbázis mentési útvonala"));
    m_htmlFolder = folderBox("Edit3", settings.htmlPath, page, grid, 5,
                             QStringLiteral("Html exportok alapértelmezett útvonala"));
    grid->setRowStretch(7, 1);
    return page;
}

QWidget* SettingsDialog::fieldsPage() {
    const QString mask = beall().mezok;
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < kFieldCount; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kFieldCaptions[i]), page);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 2));
        // Box i is checked only when the mask has 'I' at i; a mask shorter than 17 letters leaves
        // the remaining boxes unchecked.
        box->setChecked(i < mask.size() && mask.at(i) == QLatin1Char('I'));
        // The first nine boxes fill column 0, rows 0–8, and the rest fill column 1 from row 0: for
        // example, i = 12 goes to row 3, column 1.
        grid->addWidget(box, i < 9 ? i : i - 9, i < 9 ? 0 : 1);
        m_fields.push_back(box);
    }
    grid->setRowStretch(9, 1);
    return page;
}

QWidget* SettingsDialog::ownerPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const schema::Table* table = schema::table(QStringLiteral("tulajdonos"));
    int row = 0;
    for (const OwnerField& f : kOwnerFields) {
        auto* box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("tulajdonos_") + QString::fromLatin1(f.name));
        // The length limit is the schema's field width when both the table and the field are
        // described there; otherwise the box has no limit.
        if (const schema::Field* field = table ? table->field(QString::fromLatin1(f.name)) : nullptr)
            box->setMaxLength(field->width);
        grid->addWidget(new QLabel(QString::fromUtf8(f.caption), page), row, 0);
        grid->addWidget(box, row, 1);
        m_owner.push_back(box);
        ++row;
    }
    grid->setRowStretch(row, 1);
    return page;
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
    // Enter on a focused push button clicks it; anywhere else it moves focus to the next widget.
    if (isPlainEnter(event)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SettingsDialog::save() {
    const Sql sql;
    QSqlDatabase db = sql.openDatabase();
    // Both table writes commit together; any exception rolls them back and is thrown on to accept.
    db.transaction();
    try {
        if (m_beallitKey.isValid())
            sql.execute(QStringLiteral("UPDATE beallit SET vanbelep=?, elvalaszto=? WHERE beallit=?;"),
                        {m_askPassword->isChecked() ? QStringLiteral("I") : QStringLiteral("N"),
                         textValue(m_separator->text()), m_beallitKey});
        QVariantList owner;
        for (const QLineEdit* box : m_owner)
            owner << textValue(box->text());
        if (m_hasOwnerRow) {
            QStringList sets;
            for (const OwnerField& f : kOwnerFields)
                sets << QString::fromLatin1(f.name) + QStringLiteral("=?");
            // The UPDATE has no WHERE clause, so it writes the owner values into every row of
            // tulajdonos.
            sql.execute(QStringLiteral("UPDATE tulajdonos SET %1;").arg(sets.join(QLatin1Char(','))), owner);
        } else {
            // With no owner row, one row is inserted with one placeholder per owner field, nine in
            // all.
            QStringList marks;
            for (int i = 0; i < owner.size(); ++i)
                marks << QStringLiteral("?");
            sql.execute(QStringLiteral("INSERT INTO tulajdonos (%1) VALUES (%2);")
                            .arg(ownerColumns(), marks.join(QLatin1Char(','))),
                        owner);
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

void SettingsDialog::accept() {
    try {
        // Only AppError is caught: its message is shown, the dialog stays open and the settings
        // record is unchanged. Other exceptions go on to the caller.
        save();
    } catch (const AppError& e) {
        ui().showError(e.message());
        return;
    }
    TBeall& settings = beall();
    QString mask;
    // The mask holds one letter per checkbox in caption order, 'I' when checked and 'N' otherwise:
    // with only the first two checked it is "IINNNNNNNNNNNNNNN".
    for (const QCheckBox* box : m_fields)
        mask += box->isChecked() ? QLatin1Char('I') : QLatin1Char('N');
    settings.mezok = mask;
    settings.teljesKep = m_fullScreen->isChecked();
    settings.mentesUtvonal = m_archiveFolder->text();
    settings.htmlPath = m_htmlFolder->text();
    QDialog::accept();
}

} // namespace ravaru
