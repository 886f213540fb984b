// The lines of the conflict dialog for a registry record: one per thing of the form, in the
// form's order, with the form's caption and both values as the form shows them.
#include "entry/record_conflicts.h"
#include "entry/record_edit_storage.h"

#include <QDate>
#include <QtTest>

using namespace ravaru;

namespace {

// Starts from emptyRecord() so that every column of the record exists, then sets only the listed
// ones. The rest keep what emptyRecord() gave them.
QSqlRecord recordWith(const QList<std::pair<const char*, QVariant>>& values) {
    QSqlRecord record = emptyRecord();
    for (const auto& [field, value] : values)
        record.setValue(QString::fromLatin1(field), value);
    return record;
}

// Puts name, caption, their value, my value and the fields (joined with '+') into one
// '|'-separated string, so a single comparison checks every part of a line.
QString lineText(const RecordConflict& conflict) {
    return QStringList{conflict.line.name, conflict.line.caption, conflict.line.theirs, conflict.line.mine,
                       conflict.fields.join(QLatin1Char('+'))}
        .join(QLatin1Char('|'));
}

} // namespace

class TestRecordConflicts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesShowTheValuesAsTheFormDoes() {
        const QSqlRecord theirs = recordWith({{"statusz", 3},
                                              {"csoport", 4},
                                              {"csoport_nev", QStringLiteral("Bérügy")},
                                              {"projekt", 1},
                                              {"projekt_nev", QStringLiteral("Alfa")},
                                              {"dat_erk", QDate(2024, 3, 1)},
                                              {"irany", 1},
                                              {"gyujtos", QStringLiteral("I")},
                                              {"tipus", 2}});
        // mine holds no dat_erk, so its side of the date line is expected to be empty.
        const QSqlRecord mine = recordWith({{"statusz", 9},
                                            {"csoport", 7},
                                            {"csoport_nev", QStringLiteral("Bérügy")},
                                            {"projekt", 1},
                                            {"projekt_nev", QStringLiteral("Béta")},
                                            {"irany", 2},
                                            {"gyujtos", QStringLiteral("N")},
                                            {"tipus", 2}});
        // Knows only status 3 and type 2, and returns an empty string for every other field and
        // key.
        const auto names = [](const QString& field, const QVariant& key) {
            if (field == QLatin1String("statusz") && key.toInt() == 3)
                return QStringLiteral("Kész");
            if (field == QLatin1String("tipus") && key.toInt() == 2)
                return QStringLiteral("Levél");
            return QString();
        };
        QStringList lines;
        // The fields are asked for in another order than the expected lines, because the output
        // follows the form. csoport and projekt_nev each come out as one line that covers both the
        // name and its key.
        for (const RecordConflict& conflict :
             recordConflicts({"statusz", "gyujtos", "irany", "dat_erk", "projekt_nev", "csoport", "tipus"},
                             theirs, mine, names))
            lines.append(lineText(conflict));
        QCOMPARE(lines, QStringList({
                            // The same name under another key: the keys tell them apart.
                            "csoport_nev|csoport|Bérügy (4)|Bérügy (7)|csoport_nev+csoport",
                            "dat_erk|beérkezett|2024. 03. 01.||dat_erk",
                            "projekt_nev|projekt|Alfa|Béta|projekt_nev+projekt",
                            "tipus|típus|Levél|Levél|tipus",
                            "irany|Irány|Kimenő|egyéb|irany",
                            "gyujtos|Gyűjtős|igen|nem|gyujtos",
                            // A status the list does not hold shows its number.
                            "statusz|Státusz|Kész|9|statusz",
                        }));
    }
};

// QTEST_MAIN supplies main(), and the .moc include compiles the meta-object code of the Q_OBJECT
// class declared in this .cpp file.
QTEST_MAIN(TestRecordConflicts)
#include "test_record_conflicts.moc"
