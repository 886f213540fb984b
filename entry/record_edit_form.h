#pragma once

#include "common/connection.h"
#include "data/record_key.h"
#include "entry/record_choosers.h"
#include "entry/record_edit_storage.h"

#include <QDialog>
#include <QHash>
#include <QSqlRecord>
#include <QVariant>
#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace Ui {
class Tfrm_Szerkeszt;
}

namespace ravaru {

class LoadedSuggestions;
class SuggestionBox;

// What the caller of the edit form supplies besides the record to edit.
struct RecordEditOptions {
    RecordChoosers choosers;
    // Direction of a new record (irany): the main window's active tab through directionOfTab.
    int newRecordDirection = 0;
    QWidget* parent = nullptr;
    QString connection = kRavaruConnection;
};

// "Szerkesztés": one registry record typed in or changed. "OK" (also Ctrl+Enter) saves it: a new
// record whole, an existing one by writing only the fields the user changed, so that what
// another workstation changed in other fields meanwhile stays. Where the other workstation
// changed a field this user changed too, the user decides in "Ütköző módosítás" which value
// stays. A save the store refuses keeps the form open with everything typed. Enter moves to the
// next field, Escape is "Mégsem".
class Tfrm_Szerkeszt : public QDialog {
    Q_OBJECT

public:
    // Reads the type and status lists and prepares the suggestion lists; throws DbError when the
    // store refuses one of them.
    explicit Tfrm_Szerkeszt(RecordChoosers choosers, QWidget* parent = nullptr,
                            const QString& connection = kRavaruConnection);
    ~Tfrm_Szerkeszt() override;

    // A new record with the defaults of the working year and `direction`; throws DbError.
    void startNewRecord(int direction);
    // The stored record (ravaru, ev); false when there is no such record.
    bool openRecord(const RecordKey& key);

    // The record as loaded, and after a save as saved (its number included).
    const QSqlRecord& record() const { return m_record; }
    bool isNewRecord() const { return m_new; }
    // Whether the lists read in the background (group, project, job number) have arrived.
    bool backgroundListsLoaded() const;

    void accept() override;

Q_SIGNALS:
    void backgroundListsArrived();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void prepareControls();
    void prepareSuggestions();
    void applyMask();
    void connectButtons();
    void loadKeyedList(QComboBox* list, const QString& localSql);
    void selectKey(QComboBox* list, const QVariant& key);
    void showRecord();
    // "Előzmények": the record's history, read when the page is first shown.
    void addHistoryPage(const RecordKey& key);
    void showNumber();
    void showDate(QDateEdit* picker, const QVariant& value);
    QVariant pickedDate(const QDateEdit* picker) const;
    std::optional<QSqlRecord> collect();
    bool save(QSqlRecord& record);
    bool saveChanges(const QSqlRecord& edited);
    bool settleConflicts(const RecordUpdate& outcome, const QSqlRecord& edited, QSqlRecord& expected,
                         QList<FieldChange>& changes);
    QString keyName(const QString& field, const QVariant& key) const;

    void newMainNumber();
    void leaveMainNumber();
    void showNextNumber(QLineEdit* field, qint64 number);
    void choose(const RecordChoosers::Chooser& chooser, int current, QAbstractButton* button,
                const std::function<void(const Choice&)>& apply);
    void chooseFile(QLineEdit* path);
    void runFile(const QLineEdit* path);

    std::unique_ptr<Ui::Tfrm_Szerkeszt> m_ui;
    RecordChoosers m_choosers;
    QString m_connection;
    QSqlRecord m_record;
    // An existing record as the form showed it when opened: what the user changed is what
    // differs from it when saving.
    QSqlRecord m_shown;
    bool m_new = false;
    bool m_loadedCollective = false;
    // Keys the form sets beside the names it shows.
    QVariant m_csoport;
    QVariant m_projekt;
    QVariant m_munkaszam;
    QVariant m_tipus;
    QVariant m_statusz;
    QHash<QString, std::shared_ptr<LoadedSuggestions>> m_loadedLists;
};

// The edit routine of the registry: new = true starts a new record, otherwise the record of
// `key` is opened. Returns the key of the saved record (a new record's number may have moved
// on when another workstation took it); nothing when cancelled. A record that no longer exists
// is reported and nothing is opened; an error of the store is shown with the engine's text.
std::optional<RecordKey> editRecord(bool isNew, const RecordKey& key, const RecordEditOptions& options = {});

} // namespace ravaru
