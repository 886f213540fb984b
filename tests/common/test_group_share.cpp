/*
 * Creates a temporary folder with owner rights, with or without group read, write and execute, and
 * a file in it reduced to owner read and write. It then calls shareWithFolderGroup and reads back
 * the file's group bits.
 */
#include "common/group_share.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravaru;

class TestGroupShare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A file created with the owner's rights only: the group may write it where it may write in
    // the folder, and nowhere else.
    void groupWritesWhereItWritesTheFolder_data() {
        QTest::addColumn<bool>("groupFolder");
        QTest::newRow("shared folder") << true;
        QTest::newRow("private folder") << false;
    }
    void groupWritesWhereItWritesTheFolder() {
        QFETCH(bool, groupFolder);
        QTemporaryDir dir;
        // Owner and User flags are set together.
        const QFileDevice::Permissions owner =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
        QFileDevice::Permissions folder = owner | QFileDevice::ExeOwner | QFileDevice::ExeUser;
        if (groupFolder)
            folder |= QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
        // Only the shared case gives the group read, write and execute on the folder.
        QVERIFY(QFile::setPermissions(dir.path(), folder));
        const QString path = dir.filePath(QStringLiteral("ravaru.sqlite"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The file is set to owner rights explicitly, so group bits granted when it was created
        // cannot decide the result.
        QVERIFY(QFile::setPermissions(path, owner));
        shareWithFolderGroup(path);
        // Group read and write must both follow the folder.
        QCOMPARE(QFile::permissions(path).testFlag(QFileDevice::WriteGroup), groupFolder);
        QCOMPARE(QFile::permissions(path).testFlag(QFileDevice::ReadGroup), groupFolder);
    }
};

QTEST_GUILESS_MAIN(TestGroupShare)
#include "test_group_share.moc"
