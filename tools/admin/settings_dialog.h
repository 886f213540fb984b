#pragma once

#include <QDialog>
#include <QVector>

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace ravaru {

// The dialog "Beállítások": the options kept in the settings record (full screen, the archive and
// HTML folders, the visible fields of the record edit form), the two database-wide settings of
// table beallit, and the owner details of table tulajdonos printed on reports and envelopes.
// On "OK" the settings record changes in memory (the settings file gets it at shutdown) and the
// two table rows are saved; "Mégsem" changes nothing.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the rows of beallit and tulajdonos; throws DbError with the engine's text.
    explicit SettingsDialog(QWidget* parent = nullptr);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* generalPage();
    QWidget* fieldsPage();
    QWidget* ownerPage();
    QLineEdit* folderBox(const char* name, const QString& value, QWidget* page, QGridLayout* grid, int row,
                         const QString& caption);
    void save();

    QCheckBox* m_fullScreen = nullptr;
    QCheckBox* m_askPassword = nullptr;
    QLineEdit* m_separator = nullptr;
    QLineEdit* m_archiveFolder = nullptr;
    QLineEdit* m_htmlFolder = nullptr;
    QVector<QCheckBox*> m_fields;
    QVector<QLineEdit*> m_owner;
    QVariant m_beallitKey;
    bool m_hasOwnerRow = false;
};

} // namespace ravaru
