// Handing a message to the user's mail program: the xdg-email arguments, the scripted answer
// and the real hand-off to a stand-in tool on the PATH.
#include "common/mail_handoff.h"
#include "common/user_interaction.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;

namespace {

// Puts `folder` alone on the PATH while it lives.
class PathOverride {
public:
    // Saves the current PATH first, so the destructor puts back exactly what was there.
    explicit PathOverride(const QString& folder) : m_saved(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~PathOverride() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

// A stand-in xdg-email that writes its arguments one a line and exits with `code`.
void writeTool(const QString& folder, const QString& argumentsFile, int code) {
    QFile tool(folder + QStringLiteral("/xdg-email"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    // The shell loop prints each argument on its own line into the arguments file, which is named
    // in single quotes, and then exits with the given code.
    tool.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                   .arg(argumentsFile)
                   .arg(code)
                   .toUtf8());
    tool.close();
    QVERIFY(tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner));
}

// An accented subject and body, and attachment paths with spaces and a semicolon, check that text
// passes through unchanged.
const MailMessage kHungarian{{QStringLiteral("kovacs.eva@example.hu")},
                             QStringLiteral("Iktatókönyv – 2024. március"),
                             QStringLiteral("Üdvözlettel:\nŐsz Ödön"),
                             {QStringLiteral("/tmp/árvíztűrő lista.xls"), QStringLiteral("/tmp/b;c.html")}};

} // namespace

// Lets addColumn and QFETCH carry MailMessage through the test data.
Q_DECLARE_METATYPE(ravaru::MailMessage)

class TestMailHandoff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arguments_data() {
        QTest::addColumn<MailMessage>("message");
        QTest::addColumn<QStringList>("arguments");

        // The arguments come in a fixed order: --utf8, then the subject, the body and one --attach
        // per file, with the addresses last.
        QTest::newRow("Hungarian text, two attachments, one address")
            << kHungarian
            << QStringList{QStringLiteral("--utf8"),
                           QStringLiteral("--subject"),
                           QStringLiteral("Iktatókönyv – 2024. március"),
                           QStringLiteral("--body"),
                           QStringLiteral("Üdvözlettel:\nŐsz Ödön"),
                           QStringLiteral("--attach"),
                           QStringLiteral("/tmp/árvíztűrő lista.xls"),
                           QStringLiteral("--attach"),
                           QStringLiteral("/tmp/b;c.html"),
                           QStringLiteral("kovacs.eva@example.hu")};
        // Empty fields add no option at all.
        QTest::newRow("no address, no body")
            << MailMessage{{}, QStringLiteral("Lista"), {}, {QStringLiteral("/tmp/a.txt")}}
            << QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Lista"),
                           QStringLiteral("--attach"), QStringLiteral("/tmp/a.txt")};
        // Addresses are trimmed and blank ones dropped; an empty attachment path is dropped too.
        QTest::newRow("several addresses, blanks left out")
            << MailMessage{{QStringLiteral(" a@example.hu "), QString(), QStringLiteral("b@example.hu")},
                           {},
                           QStringLiteral("x"),
                           {QString()}}
            << QStringList{QStringLiteral("--utf8"), QStringLiteral("--body"), QStringLiteral("x"),
                           QStringLiteral("a@example.hu"), QStringLiteral("b@example.hu")};
    }
    void arguments() {
        QFETCH(MailMessage, message);
        QFETCH(QStringList, arguments);
        QCOMPARE(xdgEmailArguments(message), arguments);
    }

    void scripted() {
        ui().setScripted(true);
        // In scripted mode sendMail returns the queued answer instead of starting any program.
        ui().pushAnswer(4);
        QCOMPARE(ui().sendMail(kHungarian), 4);
        QCOMPARE(ui().sendMail(MailMessage{{}, QStringLiteral("Üres"), {}, {}}), 0); // nothing queued
        // Each call is logged with its subject and its attachments joined by semicolons, even a
        // call with no attachments.
        QCOMPARE(
            ui().takeLog(),
            QStringList(
                {QStringLiteral("mail: Iktatókönyv – 2024. március | /tmp/árvíztűrő lista.xls;/tmp/b;c.html"),
                 QStringLiteral("mail: Üres | ")}));
        // Turned off again so later tests use the real hand-off.
        ui().setScripted(false);
    }

    // The tool gets the arguments as UTF-8 and its exit code comes back.
    void handsOffToTool() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString argumentsFile = dir.filePath(QStringLiteral("arguments.txt"));
        writeTool(dir.path(), argumentsFile, 3);
        PathOverride path(dir.path());
        ui().setScripted(false);
        QCOMPARE(ui().sendMail(kHungarian), 3);
        QFile written(argumentsFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The decoded file has to equal xdgEmailArguments joined by line ends, with a final one,
        // as the script wrote them.
        QCOMPARE(QString::fromUtf8(written.readAll()),
                 xdgEmailArguments(kHungarian).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    void toolMissing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        PathOverride path(dir.path());
        ui().setScripted(false);
        // With an empty folder on PATH no xdg-email exists, and sendMail reports -1.
        QCOMPARE(ui().sendMail(kHungarian), -1);
    }
};

QTEST_MAIN(TestMailHandoff)
#include "test_mail_handoff.moc"
