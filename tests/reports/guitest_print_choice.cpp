// The print-choice dialog "Nyomtatás típusa": its items, the picture beside them, OK and cancel.
#include "reports/print_choice_dialog.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ravaru;

// Builds the print-choice dialog directly, or opens it through choosePrintOutput, and checks its
// contents and results.
class TestPrintChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itemsAndPicture() {
        test::ProgramFixture program;
        Tfrm_NyomValaszt dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Nyomtatás típusa"));
        QCOMPARE(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("Nyomtatás típusa"));
        QStringList items;
        // findChildren returns the buttons in creation order, so the comparison also checks their
        // order.
        for (const QRadioButton* item : dialog.findChildren<QRadioButton*>())
            items.append(item->text());
        QCOMPARE(items, (QStringList{"Nyomtatási kép", "Nyomtatás", "Excelbe (CSV)"}));
        auto* preview = dialog.findChild<QRadioButton*>(QStringLiteral("rbNyomtatasiKep"));
        QVERIFY(preview->isChecked());
        QVERIFY(!dialog.findChild<QRadioButton*>(QStringLiteral("rbExcel"))->isEnabled());
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->isDefault());

        // The picture must change when the selection moves from preview to printing.
        auto* picture = dialog.findChild<QLabel*>(QStringLiteral("imgTipus"));
        const QImage first = picture->pixmap().toImage();
        dialog.findChild<QRadioButton*>(QStringLiteral("rbNyomtatas"))->click();
        QVERIFY(picture->pixmap().toImage() != first);
    }

    // Enter takes the selected item, Escape gives -1.
    void result_data() {
        // Choice 0 is the default preview item and 1 is printing. Escape gives -1 even with
        // printing selected.
        QTest::addColumn<bool>("print");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("choice");
        QTest::newRow("enter") << false << int(Qt::Key_Return) << 0;
        QTest::newRow("print, enter") << true << int(Qt::Key_Return) << 1;
        QTest::newRow("escape") << true << int(Qt::Key_Escape) << -1;
    }
    void result() {
        QFETCH(bool, print);
        QFETCH(int, key);
        QFETCH(int, choice);
        test::ProgramFixture program;
        // Captured by value, because the handler runs later, inside choosePrintOutput's modal
        // loop.
        test::onModalDialog([print, key](QDialog* dialog) {
            if (print)
                dialog->findChild<QRadioButton*>(QStringLiteral("rbNyomtatas"))->setChecked(true);
            QTest::keyClick(dialog, static_cast<Qt::Key>(key));
        });
        QCOMPARE(static_cast<int>(choosePrintOutput()), choice);
        QVERIFY(test::allDialogsAnswered());
    }
};

QTEST_MAIN(TestPrintChoice)
#include "guitest_print_choice.moc"
