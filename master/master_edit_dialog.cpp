/*
 * Builds one label and one line edit for each described field at run time, fills them from the
 * given values, and stores the typed text through the shared MasterRowsTable when OK is pressed.
 * The edit boxes are kept in m_edits by field name. That one map serves lookup by edit(), the
 * focus-out signal and the collection of typed values. storeRow picks update or insert by whether
 * an original key was given and keeps the resulting key for storedKey(). It closes the dialog only
 * when the table call throws no AppError.
 */
#include "master/master_edit_dialog.h"

#include "ui_master_edit_dialog.h"

#include "common/app_error.h"
#include "common/form_conventions.h"
#include "common/user_interaction.h"
#include "data/schema.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>

namespace ravaru {

namespace {

// Minimum width of each edit box in pixels; the point size below applies only to fields marked
// large.
constexpr int kEditWidth = 320;
constexpr int kLargePointSize = 12;

} // namespace

MasterEditDialog::MasterEditDialog(const ListDescription& description, const MasterRowsTable& table,
                                   const QVariantMap& values, std::optional<int> originalKey, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::MasterEditDialog>()), m_table(table),
      m_originalKey(originalKey) {
    m_ui->setupUi(this);
    setObjectName(description.dialogName);
    setWindowTitle(description.dialogTitle);
    new FormConventions(this);

    // The schema layout decides the input rule for each field; a table or field the schema does
    // not describe falls through to the number validator.
    const schema::Table* layout = schema::table(description.table);
    QWidget* previous = nullptr;
    for (const EditField& field : description.dialogFields) {
        auto* label = new QLabel(field.label, this);
        label->setObjectName(QStringLiteral("lbl_") + field.field);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt_") + field.field);
        edit->setMinimumWidth(kEditWidth);
        const schema::Field* described = layout ? layout->field(field.field) : nullptr;
        // Char fields are limited to their schema width. Any other field, including one the schema
        // does not describe, accepts only an optional minus sign and at most nine digits, so an
        // empty box is also allowed.
        if (described && described->type == schema::FieldType::Char)
            edit->setMaxLength(described->width);
        else
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}")), edit));
        if (field.large) {
            QFont font = edit->font();
            font.setBold(true);
            font.setPointSize(kLargePointSize);
            edit->setFont(font);
        }
        // A missing or null value shows as an empty box rather than as the text of a null variant.
        const QVariant value = values.value(field.field);
        edit->setText(value.isNull() ? QString() : value.toString());
        label->setBuddy(edit);
        m_ui->layFields->addWidget(label);
        m_ui->layFields->addWidget(edit);
        // The dialog filters every edit box so that eventFilter can report when the focus leaves
        // it.
        edit->installEventFilter(this);
        m_edits.insert(field.field, edit);
        // Tab order follows the description's field order, then goes to OK and then to Mégsem.
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
    }
    if (previous) {
        setTabOrder(previous, m_ui->btnOK);
        setTabOrder(m_ui->btnOK, m_ui->btnMegsem);
    }

    connect(m_ui->btnOK, &QPushButton::clicked, this, &MasterEditDialog::storeRow);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    // Ctrl+Enter presses "OK" wherever the focus is.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, m_ui->btnOK, &QPushButton::click);
    // The first described field was inserted into m_edits in the loop above, so edit() finds it
    // here.
    if (!description.dialogFields.isEmpty())
        edit(description.dialogFields.first().field)->setFocus();
}

MasterEditDialog::~MasterEditDialog() = default;

QLineEdit* MasterEditDialog::edit(const QString& field) const {
    return m_edits.value(field);
}

// Finds the field name by scanning the map for the watched widget. The event is never consumed, so
// the edit box still handles its own focus change.
bool MasterEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
            if (it.value() == watched)
                emit fieldLeft(it.key());
    }
    return QDialog::eventFilter(watched, event);
}

void MasterEditDialog::keyPressEvent(QKeyEvent* event) {
    // A focused button takes Enter itself; the edit boxes pass it on to here.
    if (isPlainEnter(event)) {
        // Taking Enter here and not calling the base class keeps QDialog from pressing its default
        // button while an edit box has focus.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Each value is the raw text of its box, keyed by field; MasterRowsTable converts it to the stored
// type.
QVariantMap MasterEditDialog::typedValues() const {
    QVariantMap values;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        values.insert(it.key(), it.value()->text());
    return values;
}

// With an original key the row is updated, and the table may return a different key when the key
// field was edited. Otherwise a new row is inserted. On an AppError the message is shown under
// kRefusedRowMessage, and the dialog stays open with the typed text.
void MasterEditDialog::storeRow() {
    try {
        m_storedKey =
            m_originalKey ? m_table.update(*m_originalKey, typedValues()) : m_table.insert(typedValues());
    } catch (const AppError& error) {
        ui().showError(kRefusedRowMessage + QLatin1Char('\n') + error.message());
        return;
    }
    accept();
}

} // namespace ravaru
