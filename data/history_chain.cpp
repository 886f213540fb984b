/*
 * Computes and checks the hash chain of the history table. lineHash joins a line's fields after
 * the previous hash and hashes them with SHA-256. verifyChain walks the lines in number order,
 * recomputes each hash over the previous stored hash and stops at the first line that is out of
 * place or altered. chainReport turns the result into the sentence the maintenance tool shows.
 */
#include "data/history_chain.h"

#include "common/sql.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QStringList>

namespace ravaru::history {

QString lineHash(const QString& previousHash, const StoredLine& line) {
    // The fields apart by the unit separator, which no typed text holds.
    const QString content = QStringList{previousHash, QString::number(line.number),
                                        line.time,    line.user,
                                        line.host,    line.kind,
                                        line.table,   line.key,
                                        line.data}
                                .join(QChar(0x1f));
    // The hex form is 64 lower-case characters, the form writeLines stores and verifyChain
    // compares against.
    return QString::fromLatin1(
        QCryptographicHash::hash(content.toUtf8(), QCryptographicHash::Sha256).toHex());
}

ChainCheck verifyChain(const QString& connection) {
    QSqlQuery q =
        Sql(connection)
            .query(QStringLiteral(
                "SELECT naplo,idopont,felhasznalo,gep,fajta,tabla,kulcs,adatok,hash FROM naplo ORDER BY "
                "naplo;"));
    ChainCheck check;
    qint64 expectedNumber = 1;
    QString previousHash;
    while (q.next()) {
        // The count includes the line where the chain breaks, since the check stops there.
        ++check.lines;
        StoredLine line;
        line.number = q.value(0).toLongLong();
        line.time = q.value(1).toString();
        line.user = q.value(2).toString();
        line.host = q.value(3).toString();
        line.kind = q.value(4).toString();
        line.table = q.value(5).toString();
        line.key = q.value(6).toString();
        line.data = q.value(7).toString();
        line.hash = q.value(8).toString();
        // The lines before were found intact: a line out of place tells a removed one, a hash
        // that does not match a line changed afterwards.
        if (line.number != expectedNumber) {
            check.brokenAt = line.number;
            check.reason = QStringLiteral("hiányzik a(z) %1. sor").arg(expectedNumber);
            return check;
        }
        if (lineHash(previousHash, line) != line.hash) {
            check.brokenAt = line.number;
            check.reason = QStringLiteral("a sor tartalma utólag megváltozott");
            return check;
        }
        previousHash = line.hash;
        ++expectedNumber;
    }
    // Reaching the end leaves brokenAt at 0; an empty history is intact with zero lines.
    return check;
}

QString chainReport(const ChainCheck& check) {
    // Intact reports the number of lines read; broken reports the line number and the reason.
    if (check.intact())
        return QStringLiteral("Az előzmények láncolata ép (%1 sor).").arg(check.lines);
    return QStringLiteral("Az előzmények láncolata megszakadt a(z) %1. sornál: %2.")
        .arg(check.brokenAt)
        .arg(check.reason);
}

} // namespace ravaru::history
