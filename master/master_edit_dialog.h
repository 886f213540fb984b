#pragma once

#include "master/list_description.h"
#include "master/master_rows_table.h"

#include <QDialog>
#include <QHash>
#include <QVariantMap>
#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class MasterEditDialog;
}

namespace ravaru {

// The edit dialog of one row of a list window: the label of each field over its edit box,
// "OK" and "Mégsem". "OK" (also Ctrl+Enter) stores the row and closes the dialog; a row the
// database refuses is reported as "Hiányos, vagy hibás adatmegadás" with the engine's text,
// and the dialog stays open with the values typed. Enter moves to the next field; Escape and
// "Mégsem" close it without storing anything.
class MasterEditDialog : public QDialog {
    Q_OBJECT

public:
    // `originalKey` names the row being changed; without it the dialog adds a new row.
    MasterEditDialog(const ListDescription& description, const MasterRowsTable& table,
                     const QVariantMap& values, std::optional<int> originalKey, QWidget* parent = nullptr);
    ~MasterEditDialog() override;

    // The edit box of a field (named "edt_" + field), or nullptr.
    QLineEdit* edit(const QString& field) const;
    // The key of the row stored by "OK".
    int storedKey() const { return m_storedKey; }

signals:
    // The focus has left the edit box of the field.
    void fieldLeft(const QString& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeRow();
    QVariantMap typedValues() const;

    std::unique_ptr<Ui::MasterEditDialog> m_ui;
    const MasterRowsTable& m_table;
    std::optional<int> m_originalKey;
    QHash<QString, QLineEdit*> m_edits;
    int m_storedKey = -1;
};

// The first line of the message that refuses a row.
inline const QString kRefusedRowMessage = QStringLiteral("Hiányos, vagy hibás adatmegadás");

} // namespace ravaru
