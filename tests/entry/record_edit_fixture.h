#pragma once

// What the tests of the record edit form share: a program folder with its settings file, a
// fresh store on the backend under test, the settings record of a working year, and driving
// the form while editRecord() shows it.
#include "common/beall.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "entry/record_edit_form.h"
#include "tests/entry/form_driver.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace ravaru::test {

inline const QDate kToday{2024, 3, 20};

class RecordEditFixture {
public:
    RecordEditFixture() {
        m_store = std::make_unique<TestStore>();
        openStore(kRavaruConnection, m_store->location());
        resetSettings();
    }
    ~RecordEditFixture() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    // Puts back what a test case may have changed (see ProgramFixture::resetState), the clock on
    // kToday, with the settings of a working year.
    static void startCase() {
        ProgramFixture::resetState(kToday);
        resetSettings();
    }

    // The settings of a working year: every field shown, a user code of 20 characters.
    static void resetSettings() {
        beall().ev = 2024;
        beall().mezok = QStringLiteral("IIIIIIIIIIIIIIIII");
        beall().felhasznalo = QStringLiteral("kovacs.jozsefne.abc");
        beall().elvalaszto = QStringLiteral("/");
        beall().betumeret = 9;
    }

    const TestStore& store() const { return *m_store; }
    const ProgramFixture& environment() const { return m_program; }

private:
    ProgramFixture m_program{kToday};
    std::unique_ptr<TestStore> m_store;
};

// Runs `act` on the edit form once editRecord() shows it (see onModalDialog); the form is
// cancelled afterwards if `act` left it open.
inline bool runEdit(bool isNew, int& ravaru, int& year, const RecordEditOptions& options,
                    std::function<void(QDialog*)> act) {
    onModalDialog(std::move(act));
    const std::optional<RecordKey> saved = editRecord(isNew, {ravaru, year}, options);
    if (saved) {
        ravaru = saved->ravaru;
        year = saved->ev;
    }
    return saved.has_value();
}

inline bool runNew(int& ravaru, int& year, std::function<void(QDialog*)> act,
                   const RecordEditOptions& options = {}) {
    return runEdit(true, ravaru, year, options, std::move(act));
}

inline void pressCtrlEnter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
}

inline void pressEnter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Replaces the text of a line edit or editable list by typing.
inline void retype(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    typeText(field, text);
}

inline QString textOf(QWidget* dialog, const char* name) {
    QWidget* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    qFatal("no text field %s", name);
    return {};
}

// One stored value of the record (ravaru, ev); dates as yyyy-MM-dd.
inline QString stored(const char* column, int ravaru, int ev) {
    return queryText(QStringLiteral("SELECT %1 FROM ravaru WHERE ravaru=%2 AND ev=%3;")
                         .arg(QString::fromLatin1(column))
                         .arg(ravaru)
                         .arg(ev));
}

inline void insertRecord(const QString& columns, const QString& values) {
    Sql().execute(QStringLiteral("INSERT INTO ravaru (%1) VALUES (%2);").arg(columns, values));
}

} // namespace ravaru::test
