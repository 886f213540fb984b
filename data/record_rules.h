#pragma once

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace ravaru {

class Sql;

// Numbering of registry records within a year. The year is the one the main list shows.
// A failing query throws DbError and no number is given.
int nextSequenceNumber(const Sql& sql, int year);
// The next main and sub numbers are one more than the largest stored, so they may lie beyond the
// range of the field: the caller refuses such a number.
qint64 nextMainNumber(const Sql& sql, int year);
// `mainNumber` null counts as 0.
qint64 nextSubNumber(const Sql& sql, const QVariant& mainNumber, int year);

// The values a new record starts with, for the working year and user, today being `today`.
// The sequence number is the next one of that year.
struct NewRecordDefaults {
    int ravaru = 0;
    int ev = 0;
    QDate datErk;
    QDate datHatid;
    QDate datMegorzes;
    QString felhasznalo;
    int irany = 0;
    int statusz = 1;
};
NewRecordDefaults newRecordDefaults(const Sql& sql, int year, const QString& userName, const QDate& today);

// Fills the defaults into a record of table ravaru, flags included ("N").
void applyNewRecordDefaults(QSqlRecord& record, const NewRecordDefaults& defaults);

// Direction of the active tab: 0 incoming, 1 outgoing, 2 other; "all" gives incoming.
int directionOfTab(int tabIndex);

// Sequence number with at least `width` digits, main and sub number with 2, year with 4,
// joined by the separator; empty numbers count as 0.
QString displayIdentifier(const QVariant& ravaru, const QVariant& az1, const QVariant& az2,
                          const QVariant& ev, int width, const QString& separator);

// The fields the lists show beside the stored ones.
struct DisplayFields {
    QString iktatoaz;
    QString xtargy;
    QString iranyNev;
    QString kiadvaNev;
    QString filenevr;
    QString filenev2r;
    QString filenev3r;
};
DisplayFields displayFields(const QSqlRecord& row, int identifierWidth, const QString& separator);

QString shortSubject(const QString& targy);
QString directionName(const QVariant& irany);
QString issuedText(const QVariant& kiadva);

// Identifier widths of the lists.
inline constexpr int kMainListIdentifierWidth = 5;
inline constexpr int kDetailIdentifierWidth = 4;

// A user code is stored on the records it enters cut to this many characters.
inline constexpr int kRecordUserWidth = 15;

} // namespace ravaru
