// The string, number, date, period and choose-from-list dialogs, driven from the keyboard the
// way the main window's commands call them.
#include "common/clock.h"
#include "common/user_interaction.h"
#include "entry/choose_from_list.h"
#include "entry/date_input.h"
#include "entry/number_input.h"
#include "entry/period_input.h"
#include "entry/string_input.h"
#include "tests/entry/form_driver.h"
#include "tests/fixtures/program_fixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace ravaru;
using test::child;
using test::onModalDialog;
using test::tabOrder;
using test::typeText;

namespace {

// Replaces the whole text of a field by typing.
void retype(QLineEdit* field, const QString& text) {
    // Ctrl+A then Backspace empties the field whatever it held, so the typed text replaces the
    // preset.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    typeText(field, text);
}

} // namespace

// Each case queues its answers with onModalDialog and then makes the blocking call the main window
// would make, checking what it returns.
class TestInputDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;

private Q_SLOTS:
    // Every case runs with today fixed at 13 March 2024; the date cases rely on it.
    void init() { m_program = std::make_unique<test::ProgramFixture>(QDate(2024, 3, 13)); }
    void cleanup() {
        m_program.reset();
        // Fails the case if a handler queued with onModalDialog was never used, that is, an
        // expected dialog did not open.
        QVERIFY2(test::allDialogsAnswered(), "a queued dialog step was left unused");
    }

    // --- string input -------------------------------------------------------------------------

    void stringInputReturnsWhatWasTyped() {
        // The handler is queued first and runs once the dialog below opens; the blocking call
        // returns only after the handler has closed it.
        onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_InpStr"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Figyelmeztetés"));
            QCOMPARE(child<QLabel>(dialog, "lblSzoveg")->text(), QStringLiteral("Add meg a szöveget"));
            auto* field = child<QLineEdit>(dialog, "edtSzoveg");
            QCOMPARE(QApplication::focusWidget(), field);
            typeText(field, QStringLiteral("Hívd fel O'Brient"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        // The text typed with accents and a quote comes back unchanged.
        QCOMPARE(inputString(QStringLiteral("Figyelmeztetés"), QStringLiteral("Add meg a szöveget"), {}),
                 std::optional<QString>(QStringLiteral("Hívd fel O'Brient")));
    }

    void stringInputAcceptsAnEmptyText() {
        // Accepting an empty field gives an empty string, not nullopt; nullopt is kept for
        // cancelling.
        onModalDialog([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        QCOMPARE(inputString(QStringLiteral("Figyelmeztetés"), QStringLiteral("Add meg a szöveget"), {}),
                 std::optional<QString>(QString()));
    }

    void stringInputCancelled() {
        onModalDialog([](QDialog* dialog) {
            // Text added to the preset is dropped by Escape: the result is nullopt, not the edited
            // text.
            typeText(child<QLineEdit>(dialog, "edtSzoveg"), QStringLiteral(" és még"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(inputString(QStringLiteral("Cím"), QStringLiteral("Szöveg"), QStringLiteral("régi")),
                 std::nullopt);
    }

    void stringInputUpperCase_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Accented letters lose their accents: árvíztűrő shows as ARVIZTURO.
        QTest::newRow("accented letters") << ""
                                          << "árvíztűrő"
                                          << "ARVIZTURO";
        // Both ' and " become spaces, so o'b"c reads O B C.
        QTest::newRow("quotes become spaces") << ""
                                              << "o'b\"c"
                                              << "O B C";
        // The preset ab is converted too and c is added at the end, giving ABC.
        QTest::newRow("preset text too") << "ab"
                                         << "c"
                                         << "ABC";
    }
    void stringInputUpperCase() {
        QFETCH(QString, preset);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        onModalDialog([&](QDialog* dialog) {
            auto* field = child<QLineEdit>(dialog, "edtSzoveg");
            // End puts the cursor after the preset so the typing appends.
            QTest::keyClick(field, Qt::Key_End);
            typeText(field, typed);
            QCOMPARE(field->text(), shown);
            // The conversion leaves the cursor at the end of the converted text.
            QCOMPARE(field->cursorPosition(), shown.size());
            QTest::keyClick(field, Qt::Key_Return);
        });
        // A null QChar asks for no password character.
        QCOMPARE(inputString(QStringLiteral("Azonosító"), QStringLiteral("Add meg"), preset, QChar(),
                             LetterCase::UpperCaseIdentifier),
                 std::optional<QString>(shown));
    }

    void stringInputPasswordCharacter() {
        onModalDialog([](QDialog* dialog) {
            auto* field = child<QLineEdit>(dialog, "edtSzoveg");
            typeText(field, QStringLiteral("titok"));
            // Only the display is masked; the returned value is the plain text.
            QCOMPARE(field->displayText(), QStringLiteral("*****"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        QCOMPARE(inputString(QStringLiteral("Jelszó"), QStringLiteral("Jelszó"), {}, QLatin1Char('*')),
                 std::optional<QString>(QStringLiteral("titok")));
    }

    // --- number input -------------------------------------------------------------------------

    void yearOfTheMainWindow() {
        onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_Inp"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Év megadása"));
            QCOMPARE(child<QLabel>(dialog, "lblSzoveg")->text(), QStringLiteral("Add meg az évet"));
            auto* field = child<QLineEdit>(dialog, "edtSzam");
            QCOMPARE(field->text(), QStringLiteral("2024"));
            // Numbers are shown right-aligned; Return accepts the preset 2024 as it stands.
            QVERIFY(field->alignment() & Qt::AlignRight);
            QTest::keyClick(field, Qt::Key_Return);
        });
        QCOMPARE(inputNumber(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2024),
                 std::optional<int>(2024));
        QVERIFY(ui().log().isEmpty());
    }

    void numberAccepted_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        // The field keeps the minus as typed, yet the returned value is 5.
        QTest::newRow("minus then 5") << "-5"
                                      << "-5" << 5;
        // Characters other than digits are refused while typing, so 2a0x2;5 leaves 2025.
        QTest::newRow("letters are refused") << "2a0x2;5"
                                             << "2025" << 2025;
        QTest::newRow("year 0") << "0"
                                << "0" << 0;
        QTest::newRow("year 99999") << "99999"
                                    << "99999" << 99999;
        // The largest int is still accepted.
        QTest::newRow("maximum") << "2147483647"
                                 << "2147483647" << 2147483647;
    }
    void numberAccepted() {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(int, value);
        onModalDialog([&](QDialog* dialog) {
            auto* edit = child<QLineEdit>(dialog, "edtSzam");
            retype(edit, typed);
            QCOMPARE(edit->text(), field);
            // The keypad Enter accepts as Return does.
            QTest::keyClick(edit, Qt::Key_Enter);
        });
        QCOMPARE(inputNumber(QStringLiteral("Főszám megadás"), QStringLiteral("Add meg a főszámot"), 1),
                 std::optional<int>(value));
        QVERIFY(ui().log().isEmpty());
    }

    void numberRefusedKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // A minus not in first place, an empty field and a number one above the largest int are
        // refused; the first two share one message.
        QTest::newRow("minus inside") << "1-2"
                                      << "Nem megfelelő érték.";
        QTest::newRow("empty field") << ""
                                     << "Nem megfelelő érték.";
        QTest::newRow("above the maximum") << "2147483648"
                                           << "Túl nagy érték. Maximum 2147483647 lehet.";
    }
    void numberRefusedKeepsTheDialogOpen() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        onModalDialog([&](QDialog* dialog) {
            auto* edit = child<QLineEdit>(dialog, "edtSzam");
            retype(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
            // takeLog empties the log, so exactly one error line must have come from this Return.
            QCOMPARE(ui().takeLog(), QStringList{QStringLiteral("error: ") + message});
            QVERIFY(dialog->isVisible());
            // Corrected, the same dialog accepts.
            retype(edit, QStringLiteral("12"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(
            inputNumber(QStringLiteral("Sorszám megadás"), QStringLiteral("Add meg a KEZDŐ sorszámot"), 7),
            std::optional<int>(12));
    }

    // Even with Mégsem focused, Return accepts and gives back the preset 2023.
    void numberEnterFromAnywhereMeansOk() {
        onModalDialog([](QDialog* dialog) {
            auto* cancel = child<QPushButton>(dialog, "btnMegsem");
            cancel->setFocus();
            QTest::keyClick(cancel, Qt::Key_Return);
        });
        QCOMPARE(inputNumber(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2023),
                 std::optional<int>(2023));
    }

    void numberCancelled() {
        onModalDialog([](QDialog* dialog) {
            // Escape cancels without checking the refused text: nullopt and an empty log.
            retype(child<QLineEdit>(dialog, "edtSzam"), QStringLiteral("1-2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(inputNumber(QStringLiteral("Év megadása"), QStringLiteral("Add meg az évet"), 2024),
                 std::nullopt);
        QVERIFY(ui().log().isEmpty());
    }

    // --- date input ---------------------------------------------------------------------------

    void dateInputReturnsTheTypedDate() {
        onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_Datumbe"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Dátum megadása"));
            auto* picker = child<QDateEdit>(dialog, "dtpDatum");
            QCOMPARE(picker->date(), QDate(2024, 3, 13));
            QCOMPARE(QApplication::focusWidget(), picker);
            // Typing two digits into the month section moves on to the day, so 04 then 02 gives 2
            // April 2024.
            picker->setSelectedSection(QDateTimeEdit::MonthSection);
            typeText(picker, QStringLiteral("04"));
            typeText(picker, QStringLiteral("02"));
            QTest::keyClick(picker, Qt::Key_Return);
        });
        // Clock::today() is the fixed 13 March 2024 of init.
        QCOMPARE(inputDate(Clock::today()), std::optional<QDate>(QDate(2024, 4, 2)));
    }

    void dateInputTitleAndCancel() {
        onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Határidő"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // The second argument sets the window title.
        QCOMPARE(inputDate(QDate(2024, 1, 1), QStringLiteral("Határidő")), std::nullopt);
    }

    // In the date and period dialogs a picker is one stop of Tab and Shift+Tab.
    void datePickersAreOneTabStopEach() {
        // Records the focused widget's object name before the first key and after each key.
        const auto focusPath = [](std::initializer_list<Qt::Key> keys) {
            QStringList path{QApplication::focusWidget()->objectName()};
            for (const Qt::Key key : keys) {
                QTest::keyClick(QApplication::focusWidget(), key);
                path.append(QApplication::focusWidget()->objectName());
            }
            return path;
        };
        QStringList datePath;
        onModalDialog([&](QDialog*) {
            datePath = focusPath({Qt::Key_Tab, Qt::Key_Backtab});
            // Escape closes the dialog only after the path is recorded, so the blocking call below
            // can return.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        inputDate(QDate(2024, 3, 13));
        // Tab leaves the picker for OK in one press, and Backtab comes back in one.
        QCOMPARE(datePath, QStringList({"dtpDatum", "btnOK", "dtpDatum"}));

        QStringList periodPath;
        onModalDialog([&](QDialog*) {
            periodPath = focusPath({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab});
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        inputPeriod({QDate(2024, 3, 1), QDate(2024, 3, 13)});
        // Both pickers are single stops in either direction.
        QCOMPARE(periodPath, QStringList({"dtpTol", "dtpIg", "btnOK", "dtpIg", "dtpTol"}));
    }

    // --- period -------------------------------------------------------------------------------

    void periodButtonsFillBothPickers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // 30 December 2024 is a Monday: the week runs Monday to Sunday, across the year end.
        QTest::newRow("Ez a hét") << "btnEzAHet" << QDate(2024, 12, 30) << QDate(2024, 12, 30)
                                  << QDate(2025, 1, 5);
        // February of the leap year 2024 ends on the 29th.
        QTest::newRow("Ez a hónap") << "btnEzAHonap" << QDate(2024, 2, 10) << QDate(2024, 2, 1)
                                    << QDate(2024, 2, 29);
        // Last month seen from January is December of the previous year.
        QTest::newRow("Múlt hónap") << "btnMultHonap" << QDate(2024, 1, 15) << QDate(2023, 12, 1)
                                    << QDate(2023, 12, 31);
        QTest::newRow("Idén") << "btnIden" << QDate(2024, 7, 4) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    }
    void periodButtonsFillBothPickers() {
        QFETCH(QString, button);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // Set before the dialog opens, so the buttons work from this day.
        Clock::setToday(today);
        onModalDialog([&](QDialog* dialog) {
            auto* pressed = child<QPushButton>(dialog, button.toLatin1().constData());
            // The data tag of each row is the button's caption.
            QCOMPARE(pressed->text(), QString::fromUtf8(QTest::currentDataTag()));
            // A button fills the pickers but leaves the dialog open; Ctrl+Return then accepts.
            QTest::mouseClick(pressed, Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(pressed, Qt::Key_Return, Qt::ControlModifier);
        });
        // The period passed in is replaced by the one the button set.
        QCOMPARE(inputPeriod({today, today}), std::optional<Period>(Period{from, to}));
    }

    void periodKeyboard() {
        onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_Idoszak"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Időszak megadása"));
            auto* from = child<QDateEdit>(dialog, "dtpTol");
            auto* to = child<QDateEdit>(dialog, "dtpIg");
            QCOMPARE(from->date(), QDate(2024, 3, 1));
            QCOMPARE(to->date(), QDate(2024, 3, 13));

            // Tab order: pickers, OK, Mégsem, the four buttons.
            const QStringList order = tabOrder(8);
            QCOMPARE(order, QStringList({"dtpTol", "dtpIg", "btnOK", "btnMegsem", "btnEzAHet", "btnEzAHonap",
                                         "btnMultHonap", "btnIden"}));

            // Enter moves on from a picker without closing; Ctrl+Enter accepts.
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), to);
            QVERIFY(dialog->isVisible());
            // The start may be later than the end: nothing checks it.
            to->setSelectedSection(QDateTimeEdit::DaySection);
            // Typing 02 in the day section sets the end to 2 March, before the start on 1 March,
            // and it is returned as is.
            typeText(to, QStringLiteral("02"));
            QTest::keyClick(to, Qt::Key_Enter, Qt::ControlModifier);
        });
        QCOMPARE(inputPeriod({QDate(2024, 3, 1), QDate(2024, 3, 13)}),
                 std::optional<Period>(Period{QDate(2024, 3, 1), QDate(2024, 3, 2)}));
    }

    void periodCancelled() {
        onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Saját időszak"));
            // Escape discards what Idén put into the pickers: the result is nullopt.
            QTest::mouseClick(child<QPushButton>(dialog, "btnIden"), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(inputPeriod({Clock::today(), Clock::today()}, QStringLiteral("Saját időszak")),
                 std::nullopt);
    }

    // --- choose from list ---------------------------------------------------------------------

    void chooseWithTheKeyboard() {
        onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_Valaszt"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Projektek"));
            auto* list = child<QListWidget>(dialog, "lbSorok");
            QCOMPARE(list->count(), 3);
            // On opening the first row is current and selected; the empty string counts as a row
            // like any other.
            QCOMPARE(list->currentRow(), 0);
            QVERIFY(list->currentItem()->isSelected());
            QTest::keyClick(list, Qt::Key_Down);
            // Down then Return returns the index of the second row, 1.
            QTest::keyClick(list, Qt::Key_Return);
        });
        QCOMPARE(chooseFromList(QStringLiteral("Projektek"),
                                {QString(), QStringLiteral("Híd"), QStringLiteral("Út")}),
                 1);
    }

    void chooseByDoubleClick() {
        onModalDialog([](QDialog* dialog) {
            auto* list = child<QListWidget>(dialog, "lbSorok");
            const QRect third = list->visualItemRect(list->item(2));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
            // The single click makes the third row current; the double click on it accepts,
            // returning index 2.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
        });
        QCOMPARE(chooseFromList(QStringLiteral("Kitől"),
                                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                 2);
    }

    void chooseCancelledAfterSelecting() {
        onModalDialog([](QDialog* dialog) {
            auto* list = child<QListWidget>(dialog, "lbSorok");
            QTest::keyClick(list, Qt::Key_Down);
            // Escape after moving the selection returns -1, not the selected row.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QCOMPARE(chooseFromList(QStringLiteral("Kitől"), {QStringLiteral("a"), QStringLiteral("b")}), -1);
    }

    void chooseFromAnEmptyList() {
        onModalDialog(
            [](QDialog* dialog) { QTest::mouseClick(child<QPushButton>(dialog, "btnOK"), Qt::LeftButton); });
        QCOMPARE(chooseFromList(QStringLiteral("Kinek"), {}), -1);
    }
};

QTEST_MAIN(TestInputDialogs)
#include "guitest_input_dialogs.moc"
