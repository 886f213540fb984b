/*
 * Edits one record of the ravaru table in a modal form. The caller first calls startNewRecord() or
 * openRecord(), which fill m_record and show it, and then runs the dialog. accept() gathers the
 * controls into a copy of m_record with collect(), and save() either inserts it through
 * saveNewRecord() or, for a stored record, writes only the changed fields along with the values it
 * expects to find. When another workstation changed the same things, settleConflicts() lets the
 * user decide and the write is tried again. Choosers, suggestion lists and the keyed type and
 * status lists feed the controls, and an event filter on every child handles Enter, empty dates
 * and leaving the main number field.
 */
#include "entry/record_edit_form.h"

#include "ui_record_edit_form.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/dialog_parent.h"
#include "common/form_conventions.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/record_rules.h"
#include "data/schema.h"
#include "data/stored_value.h"
#include "entry/date_pickers.h"
#include "entry/number_entry.h"
#include "entry/record_conflicts.h"
#include "entry/record_edit_mask.h"
#include "entry/record_edit_storage.h"
#include "entry/record_history_page.h"
#include "entry/record_suggestion_box.h"
#include "entry/record_suggestion_loader.h"
#include "entry/record_suggestions.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QValidator>
#include <limits>
#include <tuple>

namespace ravaru {

namespace {

// The stored flag values for gyujtos; collect() writes one only when the box was toggled.
const QString kYes = QStringLiteral("I");
const QString kNo = QStringLiteral("N");

// Turns every letter typed or pasted into a capital.
class CapitalsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Every input is accepted and capitalised in place, so pasted text is converted too; nothing
    // is ever refused.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// The column's width from the schema of the ravaru table, or 0 when the schema has no such column.
int widthOf(const QString& column) {
    const schema::Field* field = schema::table(QStringLiteral("ravaru"))->field(column);
    return field ? field->width : 0;
}

// An empty field stores null, not 0. A failed toInt() also gives 0, so collect() checks the range
// before calling this.
QVariant numberOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text.toInt());
}

// What a main or sub number beyond the field is refused with, as a typed one is on saving.
QString tooLargeNumberMessage(const QString& number) {
    return QStringLiteral("Túl nagy szám: %1. Legfeljebb %2 lehet.")
        .arg(number)
        .arg(std::numeric_limits<int>::max());
}

// A plain Enter on a button clicks it instead of moving to the next control.
bool isPushed(const QObject* watched) {
    return qobject_cast<const QPushButton*>(watched) || qobject_cast<const QToolButton*>(watched);
}

// A key that starts changing a date picker (not one that only moves on or closes).
bool changesDate(const QKeyEvent* key) {
    // Modifier keys pressed alone count as not changing, so pressing Ctrl or Shift on an empty
    // picker leaves it empty.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return false;
    default:
        return true;
    }
}

} // namespace

// The order of these steps matters. Controls get their limits and the event filter before the mask
// hides groups. The keyed lists are filled before any record is shown, so selectKey() can find the
// stored keys.
Tfrm_Szerkeszt::Tfrm_Szerkeszt(RecordChoosers choosers, QWidget* parent, const QString& connection)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Szerkeszt>()), m_choosers(std::move(choosers)),
      m_connection(connection) {
    m_ui->setupUi(this);
    new FormConventions(this);
    prepareControls();
    applyMask();
    loadKeyedList(m_ui->tipus_nev, QStringLiteral("SELECT tipus, tipus_nev FROM tipus ORDER BY tipus;"));
    loadKeyedList(m_ui->statusz_nev,
                  QStringLiteral("SELECT statusz, statusz_nev FROM statusz ORDER BY statusz;"));
    prepareSuggestions();
    connectButtons();
}

Tfrm_Szerkeszt::~Tfrm_Szerkeszt() = default;

void Tfrm_Szerkeszt::prepareControls() {
    // The tab bar takes no focus, so Tab and Enter never stop on it.
    m_ui->pcAdatok->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* number : {m_ui->az1, m_ui->az2}) {
        // Ten characters can hold every int, but not every 10-digit value fits: 2147483648 does
        // not, and collect() and showNextNumber() refuse such numbers.
        number->setValidator(new CharacterSetValidator(kDigits, number));
        number->setMaxLength(10);
    }
    m_ui->hivszam->setValidator(new CapitalsValidator(m_ui->hivszam));
    const QList<std::pair<QLineEdit*, const char*>> texts{{m_ui->targy->lineEdit(), "targy"},
                                                          {m_ui->csoport_nev->lineEdit(), "csoport_nev"},
                                                          {m_ui->kitol->lineEdit(), "kitol"},
                                                          {m_ui->hova->lineEdit(), "hova"},
                                                          {m_ui->tarolo->lineEdit(), "tarolo"},
                                                          {m_ui->intezkedesre->lineEdit(), "intezkedesre"},
                                                          {m_ui->hivszam, "hivszam"},
                                                          {m_ui->tetelszam, "tetelszam"},
                                                          {m_ui->projekt_nev->lineEdit(), "projekt_nev"},
                                                          {m_ui->munkaszam_nev->lineEdit(), "munkaszam_nev"},
                                                          {m_ui->filenev, "filenev"},
                                                          {m_ui->filenev2, "filenev2"},
                                                          {m_ui->filenev3, "filenev3"}};
    // Each text control is limited to the width of its column in the schema.
    for (const auto& [edit, column] : texts)
        edit->setMaxLength(widthOf(QString::fromLatin1(column)));
    for (QDateEdit* picker : {m_ui->dat_erk, m_ui->dat_hatid, m_ui->dat_megorzes}) {
        // Qt shows the special text whenever the date equals the minimum, and the form uses the
        // minimum as its empty date (see showDate() and pickedDate()).
        preparePicker(picker, Clock::today());
        // A record from elsewhere may lack a date: the picker then shows nothing.
        picker->setSpecialValueText(QStringLiteral(" "));
    }
    // Every child that exists now, the pickers' inner text fields included, passes its events
    // through eventFilter().
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Position n of the mask (counted from 1) shows or hides the n-th group, so a label, its control
// and its buttons go together; groups.at() needs at least kMaskPositions entries.
void Tfrm_Szerkeszt::applyMask() {
    const QList<QList<QWidget*>> groups{
        {m_ui->lblCsoport, m_ui->csoport_nev, m_ui->btnCsoport},
        {m_ui->lblKitol, m_ui->kitol, m_ui->btnKitol},
        {m_ui->lblHova, m_ui->hova, m_ui->btnHova},
        {m_ui->lblTarolo, m_ui->tarolo},
        {m_ui->lblDatErk, m_ui->dat_erk},
        {m_ui->lblDatHatid, m_ui->dat_hatid},
        {m_ui->lblDatMegorzes, m_ui->dat_megorzes},
        {m_ui->lblIntezkedesre, m_ui->intezkedesre},
        {m_ui->lblHivszam, m_ui->hivszam},
        {m_ui->lblTetelszam, m_ui->tetelszam},
        {m_ui->lblProjekt, m_ui->projekt_nev, m_ui->btnProjekt},
        {m_ui->lblMunkaszam, m_ui->munkaszam_nev, m_ui->btnMunkaszam},
        {m_ui->lblTipus, m_ui->tipus_nev, m_ui->btnTipus},
        {m_ui->lblFilenev, m_ui->filenev, m_ui->btnValaszt1, m_ui->btnFuttat1},
        {m_ui->lblFilenev2, m_ui->filenev2, m_ui->btnValaszt2, m_ui->btnFuttat2},
        {m_ui->lblFilenev3, m_ui->filenev3, m_ui->btnValaszt3, m_ui->btnFuttat3},
        {m_ui->gyujtos}};
    // shownByMask() decides each position from the mask string beall().mezok.
    const QString& mask = beall().mezok;
    for (int position = 1; position <= kMaskPositions; ++position)
        for (QWidget* widget : groups.at(position - 1))
            widget->setVisible(shownByMask(mask, position));
}

void Tfrm_Szerkeszt::prepareSuggestions() {
    // The lists of indexed columns are read a page at a time as the user types; the columns
    // without an index are read whole, once, in the background.
    const TextOrder order = storeTextOrder(m_connection);
    // One text order, read from the store, is shared by all indexed sources. The flag is passed to
    // IndexedSuggestions as deletedToo, and only targy sets it.
    const QList<std::pair<SuggestionBox*, bool>> indexed{{m_ui->kitol, false},
                                                         {m_ui->hova, false},
                                                         {m_ui->tarolo, false},
                                                         {m_ui->intezkedesre, false},
                                                         {m_ui->targy, true}};
    for (const auto& [box, deletedToo] : indexed)
        box->setSource(
            std::make_shared<IndexedSuggestions>(box->objectName(), deletedToo, order, m_connection));

    // The names of the columns read whole, which are handed to the loader below.
    QStringList whole;
    for (SuggestionBox* box : {m_ui->projekt_nev, m_ui->munkaszam_nev, m_ui->csoport_nev}) {
        // Prepared here, so that a missing column is reported before the form is shown.
        Sql(m_connection).prepare(distinctValuesSql(box->objectName(), false));
        auto source = std::make_shared<LoadedSuggestions>();
        box->setSource(source);
        // Kept by column name, so each list the loader reads reaches the right box.
        m_loadedLists.insert(box->objectName(), source);
        whole.append(box->objectName());
    }
    // Owned by the form, so the loader goes when the form goes.
    auto* loader = new SuggestionLoader(this);
    // Each loaded column fills its box, and once every source reports loaded(),
    // backgroundListsArrived is emitted.
    connect(loader, &SuggestionLoader::loaded, this,
            [this](const QString& column, const QStringList& values) {
                // A column name that has no source finds nothing and is ignored.
                if (const auto source = m_loadedLists.value(column))
                    source->setValues(values);
                if (backgroundListsLoaded())
                    Q_EMIT backgroundListsArrived();
            });
    connect(loader, &SuggestionLoader::failed, this, [](const QString& message) {
        // The lists only help typing; the form works on without them.
        qWarning("A javaslatlisták nem olvashatók: %s", qPrintable(message));
    });
    // Started only after both signals are connected, so no result can arrive before a slot is
    // there to receive it.
    loader->start(whole, m_connection);
}

// Also true when the map is empty.
bool Tfrm_Szerkeszt::backgroundListsLoaded() const {
    for (const auto& source : m_loadedLists)
        if (!source->loaded())
            return false;
    return true;
}

// The item text is the name (column 1) and the item data is the key (column 0). clear() drops
// earlier rows so the list can be reloaded, and nothing is selected at the end.
void Tfrm_Szerkeszt::loadKeyedList(QComboBox* list, const QString& localSql) {
    QSqlQuery query = Sql(m_connection).query(localSql);
    list->clear();
    while (query.next())
        list->addItem(query.value(1).toString(), query.value(0));
    list->setCurrentIndex(-1);
}

void Tfrm_Szerkeszt::selectKey(QComboBox* list, const QVariant& key) {
    // A null key clears the selection; a key the list lacks gives findData()'s -1, which clears it
    // too.
    list->setCurrentIndex(key.isNull() ? -1 : list->findData(key.toInt()));
}

void Tfrm_Szerkeszt::connectButtons() {
    connect(m_ui->btnOK, &QPushButton::clicked, this, &Tfrm_Szerkeszt::accept);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnUjFoszam, &QToolButton::clicked, this, &Tfrm_Szerkeszt::newMainNumber);

    // A null key reaches a chooser as 0, not as kNoCurrentKey.
    const auto keyOf = [](const QVariant& key) { return key.isNull() ? 0 : key.toInt(); };
    // An empty chooser leaves its button disabled. The current key is read when the button is
    // clicked, not when it is connected.
    const auto chooser = [this](QAbstractButton* button, const RecordChoosers::Chooser& chooser, auto current,
                                auto apply) {
        button->setEnabled(bool(chooser));
        connect(button, &QAbstractButton::clicked, this,
                [this, button, chooser, current, apply] { choose(chooser, current(), button, apply); });
    };
    // Sender and addressee take only the chosen name; the form keeps no key for them, so the list
    // opens with no current row.
    chooser(
        m_ui->btnKitol, m_choosers.client, [] { return kNoCurrentKey; },
        [this](const Choice& c) { m_ui->kitol->setEditText(c.name); });
    chooser(
        m_ui->btnHova, m_choosers.client, [] { return kNoCurrentKey; },
        [this](const Choice& c) { m_ui->hova->setEditText(c.name); });
    // The group list always opens with no current row, although the chosen key is kept in
    // m_csoport.
    chooser(
        m_ui->btnCsoport, m_choosers.group, [] { return kNoCurrentKey; },
        [this](const Choice& c) {
            m_csoport = c.key;
            m_ui->csoport_nev->setEditText(c.name);
        });
    chooser(
        m_ui->btnProjekt, m_choosers.project, [this, keyOf] { return keyOf(m_projekt); },
        [this](const Choice& c) {
            m_projekt = c.key;
            m_ui->projekt_nev->setEditText(c.name);
        });
    chooser(
        m_ui->btnMunkaszam, m_choosers.jobNumber, [this, keyOf] { return keyOf(m_munkaszam); },
        [this](const Choice& c) {
            m_munkaszam = c.key;
            m_ui->munkaszam_nev->setEditText(c.name);
        });
    // The type and status lists are read again: the user may have added the chosen row just now.
    chooser(
        m_ui->btnTipus, m_choosers.type, [this, keyOf] { return keyOf(m_tipus); },
        [this](const Choice& c) {
            m_tipus = c.key;
            loadKeyedList(m_ui->tipus_nev,
                          QStringLiteral("SELECT tipus, tipus_nev FROM tipus ORDER BY tipus;"));
            selectKey(m_ui->tipus_nev, m_tipus);
        });
    chooser(
        m_ui->btnStatusz, m_choosers.status, [this, keyOf] { return keyOf(m_statusz); },
        [this](const Choice& c) {
            m_statusz = c.key;
            loadKeyedList(m_ui->statusz_nev,
                          QStringLiteral("SELECT statusz, statusz_nev FROM statusz ORDER BY statusz;"));
            selectKey(m_ui->statusz_nev, m_statusz);
        });
    // activated fires only on the user's choice, so selectKey() calls made by the code do not
    // overwrite the key member.
    connect(m_ui->tipus_nev, &QComboBox::activated, this,
            [this](int index) { m_tipus = m_ui->tipus_nev->itemData(index); });
    connect(m_ui->statusz_nev, &QComboBox::activated, this,
            [this](int index) { m_statusz = m_ui->statusz_nev->itemData(index); });

    const QList<std::tuple<QToolButton*, QToolButton*, QLineEdit*>> files{
        {m_ui->btnValaszt1, m_ui->btnFuttat1, m_ui->filenev},
        {m_ui->btnValaszt2, m_ui->btnFuttat2, m_ui->filenev2},
        {m_ui->btnValaszt3, m_ui->btnFuttat3, m_ui->filenev3}};
    // field is copied out of the structured binding so that the lambdas capture a plain pointer.
    for (const auto& [chooseButton, runButton, path] : files) {
        QLineEdit* field = path;
        connect(chooseButton, &QToolButton::clicked, this, [this, field] { chooseFile(field); });
        connect(runButton, &QToolButton::clicked, this, [this, field] { runFile(field); });
    }
}

// Defaults come from newRecordDefaults() for the configured year, the user and today. The
// direction is set after them, so it overrides any default. m_shown is left untouched, because new
// records are saved whole.
void Tfrm_Szerkeszt::startNewRecord(int direction) {
    m_new = true;
    m_record = emptyRecord(m_connection);
    applyNewRecordDefaults(
        m_record, newRecordDefaults(Sql(m_connection), beall().ev, beall().felhasznalo, Clock::today()));
    m_record.setValue(QStringLiteral("irany"), direction);
    showRecord();
}

// Returns false when the key no longer finds a record, and the form is then left as it was; read
// errors propagate to the caller.
bool Tfrm_Szerkeszt::openRecord(const RecordKey& key) {
    std::optional<QSqlRecord> stored = readRecord(key, m_connection);
    if (!stored)
        return false;
    m_new = false;
    m_record = *stored;
    showRecord();
    // Read back from the controls, so that what a control cannot show as stored (a date out of
    // the pickers' range, say) does not count as changed.
    m_shown = collect().value_or(m_record);
    // History is offered only for records that are already stored.
    addHistoryPage(key);
    return true;
}

void Tfrm_Szerkeszt::addHistoryPage(const RecordKey& key) {
    auto* page = new RecordHistoryPage(key, m_connection, m_ui->pcAdatok);
    m_ui->pcAdatok->addTab(page, QStringLiteral("Előzmények"));
    // The page loads again each time its tab is selected, not before. An AppError is shown and the
    // tab stays open.
    connect(m_ui->pcAdatok, &QTabWidget::currentChanged, page, [this, page](int index) {
        if (m_ui->pcAdatok->widget(index) != page)
            return;
        try {
            page->load();
        } catch (const AppError& error) {
            ui().showError(error.message());
        }
    });
}

// Writes every shown column of m_record into its control, null columns as empty text. It also
// copies the keyed columns into the members that collect() writes back.
void Tfrm_Szerkeszt::showRecord() {
    const auto text = [this](const char* column) {
        return m_record.value(QString::fromLatin1(column)).toString();
    };
    showNumber();
    m_ui->ev->setText(text("ev"));
    m_ui->az1->setText(text("az1"));
    m_ui->az2->setText(text("az2"));
    m_ui->targy->setEditText(text("targy"));
    m_ui->csoport_nev->setEditText(text("csoport_nev"));
    m_ui->kitol->setEditText(text("kitol"));
    m_ui->hova->setEditText(text("hova"));
    m_ui->tarolo->setEditText(text("tarolo"));
    m_ui->intezkedesre->setEditText(text("intezkedesre"));
    m_ui->hivszam->setText(text("hivszam"));
    m_ui->tetelszam->setText(text("tetelszam"));
    m_ui->projekt_nev->setEditText(text("projekt_nev"));
    m_ui->munkaszam_nev->setEditText(text("munkaszam_nev"));
    m_ui->filenev->setText(text("filenev"));
    m_ui->filenev2->setText(text("filenev2"));
    m_ui->filenev3->setText(text("filenev3"));
    m_ui->felhasznalo->setText(text("felhasznalo"));
    showDate(m_ui->dat_erk, m_record.value(QStringLiteral("dat_erk")));
    showDate(m_ui->dat_hatid, m_record.value(QStringLiteral("dat_hatid")));
    showDate(m_ui->dat_megorzes, m_record.value(QStringLiteral("dat_megorzes")));

    const QVariant irany = m_record.value(QStringLiteral("irany"));
    // A null direction becomes -1, so neither button is checked.
    const int direction = irany.isNull() ? -1 : irany.toInt();
    // "Egyéb" (2) has no button: neither is selected, and the value stays unless one is clicked.
    m_ui->rbBejovo->setChecked(direction == 0);
    m_ui->rbKimeno->setChecked(direction == 1);

    m_loadedCollective = text("gyujtos") == kYes;
    m_ui->gyujtos->setChecked(m_loadedCollective);

    m_csoport = m_record.value(QStringLiteral("csoport"));
    m_projekt = m_record.value(QStringLiteral("projekt"));
    m_munkaszam = m_record.value(QStringLiteral("munkaszam"));
    m_tipus = m_record.value(QStringLiteral("tipus"));
    m_statusz = m_record.value(QStringLiteral("statusz"));
    // A key that is missing from the list shows as no selection, while m_tipus still holds the key
    // and collect() writes it back.
    selectKey(m_ui->tipus_nev, m_tipus);
    selectKey(m_ui->statusz_nev, m_statusz);
}

void Tfrm_Szerkeszt::showNumber() {
    m_ui->ravaru->setText(m_record.value(QStringLiteral("ravaru")).toString());
}

// A null or invalid date becomes the picker's minimum, which the special text shows as blank.
void Tfrm_Szerkeszt::showDate(QDateEdit* picker, const QVariant& value) {
    const QDate date = value.toDate();
    picker->setDate(date.isValid() ? date : picker->minimumDate());
}

// The reverse of showDate(): the minimum reads back as a null value of type QDate, so a picker
// left at its minimum stores nothing.
QVariant Tfrm_Szerkeszt::pickedDate(const QDateEdit* picker) const {
    return picker->date() == picker->minimumDate() ? QVariant(QMetaType::fromType<QDate>())
                                                   : QVariant(picker->date());
}

// After Qt's own handling, each suggestion box has its text unselected and its cursor after the
// first character, and focus goes to the main number.
void Tfrm_Szerkeszt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    for (SuggestionBox* box : findChildren<SuggestionBox*>()) {
        box->lineEdit()->deselect();
        box->lineEdit()->setCursorPosition(1);
    }
    m_ui->az1->setFocus();
}

// Ctrl+Enter saves from any control. A plain Enter clicks a button or moves on, and in both cases
// the event is consumed. Other events go on to the empty-date and main-number checks.
bool Tfrm_Szerkeszt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            accept();
            return true;
        }
        if (enter && isPlainEnter(key)) {
            if (isPushed(watched))
                static_cast<QAbstractButton*>(watched)->click();
            else
                focusNextChild();
            return true;
        }
    }
    // A picker's text field is its child, so presses there count for the picker too.
    auto* picker = qobject_cast<QDateEdit*>(watched);
    if (!picker && watched->parent())
        picker = qobject_cast<QDateEdit*>(watched->parent()); // its own text field
    if (picker && picker->date() == picker->minimumDate()) {
        // An empty date starts from today as soon as the user changes it.
        const bool starts =
            event->type() == QEvent::MouseButtonPress ||
            (event->type() == QEvent::KeyPress && changesDate(static_cast<QKeyEvent*>(event)));
        if (starts)
            picker->setDate(Clock::today());
    }
    // Leaving az1 for another control proposes a sub number through leaveMainNumber().
    if (watched == m_ui->az1 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the field, not the window for a moment.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveMainNumber();
    }
    // Events this filter has not consumed go on to their widget.
    return QDialog::eventFilter(watched, event);
}

// Asks for the next main number of the configured year and shows it. On error a message is shown
// and the field keeps its text. Either way focus returns to az1, so leaving it later proposes a
// sub number.
void Tfrm_Szerkeszt::newMainNumber() {
    try {
        showNextNumber(m_ui->az1, nextMainNumber(Sql(m_connection), beall().ev));
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
    m_ui->az1->setFocus();
}

// Only an empty sub number is filled, from the main number's text (null when empty) and the year;
// a sub number the user typed is never replaced.
void Tfrm_Szerkeszt::leaveMainNumber() {
    if (!m_ui->az2->text().isEmpty())
        return;
    try {
        showNextNumber(m_ui->az2,
                       nextSubNumber(Sql(m_connection), numberOrNull(m_ui->az1->text()), beall().ev));
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
}

// qint64 allows a next number one past the int maximum, e.g. 2147483648; that is refused with the
// same message collect() gives for a typed number.
void Tfrm_Szerkeszt::showNextNumber(QLineEdit* field, qint64 number) {
    // After the largest number the field holds there is none: refused, the field keeps its text.
    if (number > std::numeric_limits<int>::max())
        ui().showError(tooLargeNumberMessage(QString::number(number)));
    else
        field->setText(QString::number(number));
}

// Runs the chooser with the current key and applies the result only when a row was chosen.
// Afterwards focus moves from the button to the next control, whether a row was chosen, the list
// was closed or an error was shown.
void Tfrm_Szerkeszt::choose(const RecordChoosers::Chooser& chooser, int current, QAbstractButton* button,
                            const std::function<void(const Choice&)>& apply) {
    if (!chooser)
        return;
    try {
        if (const std::optional<Choice> choice = chooser(current))
            apply(*choice);
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
    button->setFocus();
    focusNextChild();
}

// A cancelled file dialog gives an empty name and leaves the field as it is. A chosen path is cut
// to the width of the column named like the edit.
void Tfrm_Szerkeszt::chooseFile(QLineEdit* path) {
    const QString chosen =
        ui().openFileName(QStringLiteral("File csatolása"), QStringLiteral("Minden file (*)"));
    if (!chosen.isEmpty())
        path->setText(chosen.left(widthOf(path->objectName())));
}

void Tfrm_Szerkeszt::runFile(const QLineEdit* path) {
    // An empty field opens nothing (the program folder would open otherwise).
    if (!path->text().isEmpty())
        ui().shellOpen(path->text());
}

// Starts from m_record, so columns without a control keep their stored values. Returns nothing,
// with focus on the field, when a number does not fit an int.
std::optional<QSqlRecord> Tfrm_Szerkeszt::collect() {
    QSqlRecord r = m_record;
    for (QLineEdit* number : {m_ui->az1, m_ui->az2}) {
        bool ok = true;
        // An empty field passes without toInt() being tried.
        if (!number->text().isEmpty())
            number->text().toInt(&ok);
        if (!ok) {
            ui().showError(QStringLiteral("Túl nagy szám: %1. Legfeljebb %2 lehet.")
                               .arg(number->text())
                               .arg(std::numeric_limits<int>::max()));
            number->setFocus();
            return std::nullopt;
        }
        r.setValue(number->objectName(), numberOrNull(number->text()));
    }
    const QList<std::pair<const char*, QString>> texts{{"targy", m_ui->targy->currentText()},
                                                       {"csoport_nev", m_ui->csoport_nev->currentText()},
                                                       {"kitol", m_ui->kitol->currentText()},
                                                       {"hova", m_ui->hova->currentText()},
                                                       {"tarolo", m_ui->tarolo->currentText()},
                                                       {"intezkedesre", m_ui->intezkedesre->currentText()},
                                                       {"hivszam", m_ui->hivszam->text()},
                                                       {"tetelszam", m_ui->tetelszam->text()},
                                                       {"projekt_nev", m_ui->projekt_nev->currentText()},
                                                       {"munkaszam_nev", m_ui->munkaszam_nev->currentText()},
                                                       {"filenev", m_ui->filenev->text()},
                                                       {"filenev2", m_ui->filenev2->text()},
                                                       {"filenev3", m_ui->filenev3->text()}};
    for (const auto& [column, text] : texts) {
        const QString name = QString::fromLatin1(column);
        // storedValue() turns each text into the value its ravaru column stores.
        r.setValue(name, storedValue(QStringLiteral("ravaru"), name, text));
    }
    r.setValue(QStringLiteral("dat_erk"), pickedDate(m_ui->dat_erk));
    r.setValue(QStringLiteral("dat_hatid"), pickedDate(m_ui->dat_hatid));
    r.setValue(QStringLiteral("dat_megorzes"), pickedDate(m_ui->dat_megorzes));
    // With neither button checked, the loaded direction (such as 2) stays.
    if (m_ui->rbBejovo->isChecked())
        r.setValue(QStringLiteral("irany"), 0);
    else if (m_ui->rbKimeno->isChecked())
        r.setValue(QStringLiteral("irany"), 1);
    if (m_ui->gyujtos->isChecked() != m_loadedCollective)
        r.setValue(QStringLiteral("gyujtos"), m_ui->gyujtos->isChecked() ? kYes : kNo);
    // The keys come from the members set by showRecord() and the choosers, not from the name
    // texts.
    r.setValue(QStringLiteral("csoport"), m_csoport);
    r.setValue(QStringLiteral("projekt"), m_projekt);
    r.setValue(QStringLiteral("munkaszam"), m_munkaszam);
    r.setValue(QStringLiteral("tipus"), m_tipus);
    r.setValue(QStringLiteral("statusz"), m_statusz);
    return r;
}

// True when the record was stored. A new record goes through saveNewRecord(), which may store it
// under another number if its number was taken meanwhile, and the user is then told both numbers.
// Errors are shown and give false, so the form stays open.
bool Tfrm_Szerkeszt::save(QSqlRecord& record) {
    try {
        if (!m_new)
            return saveChanges(record);
        const NewRecordSave outcome = saveNewRecord(record, m_connection);
        if (outcome.renumbered())
            ui().showMessage(
                QStringLiteral("Ezt a sorszámot (%1) közben egy másik munkaállomás már kiosztotta. "
                               "A tétel a következő szabad sorszámmal (%2) lett mentve.")
                    .arg(outcome.takenNumber)
                    .arg(outcome.newNumber));
        return true;
    } catch (const AppError& error) {
        ui().showError(error.message());
    }
    return false;
}

// Writes only the differences between what the form showed and what the user left, together with
// the values it expects in the store. After a conflict, expected takes the other workstation's
// values and taken-over fields drop out of changes. The loop repeats until the record is saved, is
// found deleted, or the user cancels.
bool Tfrm_Szerkeszt::saveChanges(const QSqlRecord& edited) {
    // Comparing with m_shown rather than m_record ignores values that the controls could not show.
    QList<FieldChange> changes = changedFields(m_shown, edited);
    QSqlRecord expected = m_record;
    for (;;) {
        const RecordUpdate outcome = updateRecord(RecordKey::of(m_record), expected, changes, m_connection);
        switch (outcome.result) {
        case RecordUpdate::Result::Saved:
            return true;
        case RecordUpdate::Result::Deleted:
            ui().showError(
                QStringLiteral("Ezt a tételt közben egy másik munkaállomáson törölték, a módosítás "
                               "nem menthető."));
            return false;
        case RecordUpdate::Result::Conflicting:
            break;
        }
        if (!settleConflicts(outcome, edited, expected, changes))
            return false;
    }
}

// The user chooses, for every thing both changed, whether their value stays or the other
// workstation's; either way the stored value is now the one seen, and a taken-over thing is
// no longer written. False when the user cancelled: the form stays open as it was.
bool Tfrm_Szerkeszt::settleConflicts(const RecordUpdate& outcome, const QSqlRecord& edited,
                                     QSqlRecord& expected, QList<FieldChange>& changes) {
    QStringList fields;
    for (const FieldConflict& conflict : outcome.conflicts)
        fields.append(conflict.field);
    const QList<RecordConflict> conflicts =
        recordConflicts(fields, outcome.current, edited,
                        [this](const QString& field, const QVariant& key) { return keyName(field, key); });
    QList<ConflictLine> lines;
    for (const RecordConflict& conflict : conflicts)
        lines.append(conflict.line);
    // One choice comes back per line, in the order of conflicts, and the loop below pairs them by
    // index.
    const std::optional<QList<ConflictChoice>> choices = askConflicts(lines, this);
    if (!choices)
        return false;
    for (qsizetype i = 0; i < conflicts.size(); ++i) {
        for (const QString& field : conflicts.at(i).fields) {
            // Each field of the thing now expects the current value, so the next attempt does not
            // conflict on it again.
            expected.setValue(field, outcome.current.value(field));
            if (choices->at(i) == ConflictChoice::TakeTheirs)
                changes.removeIf([&field](const FieldChange& change) { return change.field == field; });
        }
    }
    return true;
}

// Any field other than tipus is looked up in statusz. A missing row gives an empty name, and
// recordConflicts() then shows the raw key.
QString Tfrm_Szerkeszt::keyName(const QString& field, const QVariant& key) const {
    // Read now: the other workstation may have chosen a row added after the form read its lists.
    const QString sql = field == QLatin1String("tipus")
                            ? QStringLiteral("SELECT tipus_nev FROM tipus WHERE tipus=?;")
                            : QStringLiteral("SELECT statusz_nev FROM statusz WHERE statusz=?;");
    QSqlQuery query = Sql(m_connection).execute(sql, {key.toInt()});
    return query.next() ? query.value(0).toString() : QString();
}

// Both OK and Ctrl+Enter come here, so the form always collects and saves first; a failed collect
// or save leaves the dialog open.
void Tfrm_Szerkeszt::accept() {
    std::optional<QSqlRecord> record = collect();
    if (!record || !save(*record))
        return;
    if (m_new) {
        // A new record keeps the record that was collected and passed to save().
        m_record = *record;
    } else {
        // As stored now: with what the other workstations changed and the user took over.
        try {
            // When the reread finds nothing or fails, the collected record is used.
            m_record = readRecord(RecordKey::of(m_record), m_connection).value_or(*record);
        } catch (const AppError&) {
            m_record = *record;
        }
    }
    QDialog::accept();
}

// Returns the key of the saved record, or nothing when the form was cancelled, the record was not
// found, or an AppError was raised while building, opening or running the form, which is shown
// here.
std::optional<RecordKey> editRecord(bool isNew, const RecordKey& key, const RecordEditOptions& options) {
    try {
        Tfrm_Szerkeszt form(options.choosers, dialogParent(options.parent), options.connection);
        if (isNew) {
            form.startNewRecord(options.newRecordDirection);
        } else if (!form.openRecord(key)) {
            ui().showMessage(
                QStringLiteral("A tétel nem található, valószínűleg közben egy másik munkaállomáson "
                               "törölték."));
            return std::nullopt;
        }
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        // The key is taken from the record that accept() left in the form.
        return RecordKey::of(form.record());
    } catch (const AppError& error) {
        ui().showError(error.message());
        return std::nullopt;
    }
}

} // namespace ravaru
