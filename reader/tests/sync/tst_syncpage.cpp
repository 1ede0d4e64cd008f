#include "BookmarkConfig.h"
#include "BookmarkMenug.h"
#include "ReaderSync.h"
#include "ReadingState.h"
#include "SyncEngine.h"
#include "SyncPage.h"
#include "SyncState.h"
#include "TemporaryProgramFolder.h"
#include "TextDisplay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

// The 同步 page as the window has it, in a program folder of its own and
// without a keyring: what it says, and that no secret reaches a file.
class TestSyncPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordStaysInMemory();

private:
    template <typename T> T *child(const char *name)
    {
        T *found = m_tabs.findChild<T *>(QLatin1String(name));
        if (found == nullptr)
            qFatal("no %s", name);
        return found;
    }

    QTabWidget m_tabs;
    QTextEdit m_text;
};

void TestSyncPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // No desktop session: no keyring can answer.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    m_tabs.addTab(new QWidget, QStringLiteral("帮助"));
}

void TestSyncPage::passwordStaysInMemory()
{
    TextDisplay display;
    display.setTextWidget(&m_text);
    ReadingState state;
    BookmarkConfig bookmarks;
    BookmarkMenug menu;
    ReaderSync sync(&m_tabs, &m_tabs, &display, &state, &bookmarks, &menu);
    QCOMPARE(m_tabs.tabText(0), QStringLiteral("同步"));
    QCOMPARE(child<QLabel>("lblSyncStatus")->text(), QStringLiteral("尚未同步"));

    // A password typed into the address moves to its own field.
    child<QLineEdit>("edtSyncAddress")->setText("http://reader:top%20secret@127.0.0.1:1/dav/");
    child<QPushButton>("btnSyncSave")->click();
    QCOMPARE(sync.state()->user, QStringLiteral("reader"));
    QCOMPARE(child<QLineEdit>("edtSyncAddress")->text(), QStringLiteral("http://127.0.0.1:1/dav/"));
    QCOMPARE(child<QLineEdit>("edtSyncPassword")->text(), QStringLiteral("top secret"));
    QTRY_VERIFY(
        child<QLabel>("lblSyncPassword")->text().contains(QStringLiteral("只保存在内存中")));

    child<QPushButton>("btnSyncTest")->click();
    QTRY_VERIFY(child<QLabel>("lblSyncTest")->text().startsWith(QStringLiteral("连接失败：")));
    QVERIFY(child<QLabel>("lblSyncTest")->text().size() > 5); // with the reason

    const QDir folder(QCoreApplication::applicationDirPath());
    bool saved = false;
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.xml*")}, QDir::Files)) {
        QFile stored(file.filePath());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        QVERIFY2(!bytes.contains("secret"), qPrintable(file.fileName()));
        saved = saved || (file.fileName() == "Sync.xml" && bytes.contains("127.0.0.1:1"));
    }
    QVERIFY(saved);
}

QUIRELLE_TEST_MAIN_IN_PROGRAM_FOLDER(TestSyncPage)
#include "tst_syncpage.moc"
