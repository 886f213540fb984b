// The HTML page: its lines, the escaping of titles and values, and a check by tidy.
#include "common/code_page.h"
#include "tests/tools/generated_rows.h"
#include "tests/tools/office_readers.h"
#include "tools/html_writer.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;
using test::GeneratedRows;

namespace {

// The page every test here writes: its title holds markup so title escaping can be checked, its
// two columns give the widths 67 and 33 and the right alignment seen in the expected cells, and
// its fixed stamp makes the footer line predictable.
HtmlPage samplePage() {
    HtmlPage page;
    page.title = QStringLiteral("Ügyfelek <i>");
    page.columns = {{0, QStringLiteral("Név"), 67, Qt::AlignLeft},
                    {1, QStringLiteral("Szám"), 33, Qt::AlignRight}};
    page.stamp = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9));
    return page;
}

// Writes into a memory buffer and decodes the bytes as Windows-1250, so the expected strings
// compare as Unicode; a letter outside that code page can only come back if the writer escaped it,
// as the check mark shows.
QString pageText(RowSource& rows, const HtmlPage& page) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeHtml(rows, out, page);
    return windows1250().decode(out.data());
}

} // namespace

class TestHtmlWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Percent of a total, rounded to a whole number.
    void widths() {
        QCOMPARE(widthPercent(1, 8), 12); // 12.5 to the even number
        QCOMPARE(widthPercent(3, 8), 38); // 37.5 to the even number
        QCOMPARE(widthPercent(1, 3), 33);
        // A zero total gives 0 instead of dividing by zero.
        QCOMPARE(widthPercent(5, 0), 0);
    }

    void escapedPage() {
        // The first value mixes a script tag, quotes, an ampersand, a letter Windows-1250 lacks
        // and one it holds; the second row's null text still counts in the row total.
        GeneratedRows rows({{QStringLiteral("nev"), QStringLiteral("nev"), FieldKind::Text},
                            {QStringLiteral("n"), QStringLiteral("n"), FieldKind::Integer}},
                           {{QStringLiteral("<script>alert(\"x\")</script> & ✓ Őz"), 7}, {QVariant(), 8}});
        const QString text = pageText(rows, samplePage());
        // Lines end in CRLF, and the page ends with one, so the split leaves an empty last
        // element, which the final checks rely on.
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // The title must be the fifth line, so a line added above it breaks this check.
        QCOMPARE(lines.at(4), QStringLiteral("<title>Ügyfelek &lt;i&gt;</title>"));
        // The header cell: grey background, bold title, the column's width.
        QVERIFY(
            lines.contains(QStringLiteral("    <td width=\"67%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" "
                                          "size=\"1\"><strong>Név</strong></font></td>")));
        // The characters < > " & become entities, the check mark becomes a numeric reference, and
        // Ő stays a plain letter because Windows-1250 holds it.
        QVERIFY(lines.contains(
            QStringLiteral("    <td width=\"67%\"><font face=\"Verdana\" "
                           "size=\"1\">&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; "
                           "&#10003; Őz</font></td>")));
        // The right-aligned column wraps its value in a paragraph with align="right".
        QVERIFY(lines.contains(QStringLiteral(
            "    <td width=\"33%\"><font face=\"Verdana\" size=\"1\"><p align=\"right\">8</font></td>")));
        // The footer counts data rows only, two here.
        QVERIFY(lines.contains(
            QStringLiteral("<p><font face=\"Verdana\" size=\"1\">Összesen 2 sor.</font></p>")));
        QVERIFY(lines.contains(
            QStringLiteral("<p><font face=\"Verdana\" size=\"1\">2024.03.15 14:05:09</font></p>")));
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("</html>"));
        QVERIFY(lines.last().isEmpty());
        // No raw script tag may reach the page anywhere.
        QVERIFY(!text.contains(QStringLiteral("<script")));
    }

    // With no data rows only the header row is written, so exactly one <tr> appears and the footer
    // count is zero.
    void emptyListHasTheHeaderRowOnly() {
        GeneratedRows rows({{QStringLiteral("nev"), QStringLiteral("nev"), FieldKind::Text}},
                           QList<QVariantList>{});
        const QString text = pageText(rows, samplePage());
        QCOMPARE(text.count(QStringLiteral("<tr>")), 1);
        QVERIFY(text.contains(QStringLiteral("Összesen 0 sor.")));
    }

    // tidy finds no errors; the legacy tags of the page give it warnings only.
    void tidyFindsNoErrors() {
        // Skips rather than fails where tidy is not on the path.
        if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
            QSKIP("tidy is not installed");
        // The first value tries to close the table; escaped, it stays text and the table stays
        // well formed.
        GeneratedRows rows(
            {{QStringLiteral("nev"), QStringLiteral("nev"), FieldKind::Text},
             {QStringLiteral("n"), QStringLiteral("n"), FieldKind::Integer}},
            {{QStringLiteral("</td></tr></table><b>Árvíztűrő"), 1}, {QStringLiteral("a & b"), 2}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lap.htm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        writeHtml(rows, file, samplePage());
        file.close();
        QProcess tidy;
        // -errors makes tidy report problems without printing the cleaned page; -q drops its
        // summary.
        tidy.start(QStringLiteral("tidy"), {QStringLiteral("-errors"), QStringLiteral("-q"), path});
        QVERIFY(tidy.waitForFinished(60000));
        const QString report = QString::fromUtf8(tidy.readAllStandardError());
        // tidy exits with 1 for warnings and 2 for errors, so anything below 2 passes; the report
        // is printed on failure.
        QVERIFY2(tidy.exitCode() < 2, qPrintable(report));
        QVERIFY2(!report.contains(QStringLiteral("Error:")), qPrintable(report));
    }

    // Headless Chromium builds the table of the page: the titles and every value with its
    // Hungarian letters, the markup of a value shown as text.
    void chromiumShowsTheCells() {
        if (test::chromiumProgram().isEmpty())
            QSKIP("chromium is not installed");
        GeneratedRows rows({{QStringLiteral("nev"), QStringLiteral("nev"), FieldKind::Text},
                            {QStringLiteral("n"), QStringLiteral("n"), FieldKind::Integer}},
                           {{QStringLiteral("Árvíztűrő <b>tükör</b> & \"fúró\""), 1},
                            {QStringLiteral("ŐSZI ŰRLAP ✓"), 2},
                            {QVariant(), 3}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lap.htm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        writeHtml(rows, file, samplePage());
        file.close();
        const test::ChromiumPage page = test::readPageWithChromium(path);
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        // The rendered texts must show the escaped markup as literal characters, and the null
        // value as an empty cell.
        const QList<QStringList> expected{
            {QStringLiteral("Név"), QStringLiteral("Szám")},
            {QStringLiteral("Árvíztűrő <b>tükör</b> & \"fúró\""), QStringLiteral("1")},
            {QStringLiteral("ŐSZI ŰRLAP ✓"), QStringLiteral("2")},
            {QString(), QStringLiteral("3")}};
        QCOMPARE(page.rows, expected);
    }
};

QTEST_GUILESS_MAIN(TestHtmlWriter)
#include "test_html_writer.moc"
