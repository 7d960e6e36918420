#include "app/AppEnvironment.h"
#include "app/FactoryFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A user's style folder across upgrades of the program: factory layouts the user never changed
// follow the program's, the user's own never change, and the program folder is only read.
class TestFactoryFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void upgradeRefreshesOnlyUntouchedFactoryFiles();
    void folderSeededBeforeRecordsKeepsWhatDiffers();

private:
    void writeFactory(const QString &name, const QByteArray &content);
    QByteArray user(const QString &name) const;
    void writeUser(const QString &name, const QByteArray &content);
    void start(); // the program's start-up, as the window and the command line do it
    QStringList programFolderState() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_style;
};

void TestFactoryFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_program = m_dir->filePath(u"program"_s);
    QDir().mkpath(m_program + u"/style"_s);
    QDir().mkpath(m_program + u"/conf"_s);
    qputenv("OMBARO_APPDATA", m_dir->filePath(u"appdata"_s).toUtf8());
    m_style = m_dir->filePath(u"appdata/ombaro/miroha_xe2/style"_s);
}

void TestFactoryFiles::writeFactory(const QString &name, const QByteArray &content)
{
    QFile file(m_program + u"/style/"_s + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray TestFactoryFiles::user(const QString &name) const
{
    QFile file(m_style + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void TestFactoryFiles::writeUser(const QString &name, const QByteArray &content)
{
    QFile file(m_style + u'/' + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QStringList TestFactoryFiles::programFolderState() const
{
    QStringList state;
    QDirIterator it(m_program, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        state.append(it.filePath() + u' ' + QString::number(it.fileInfo().size()) + u' ' +
                     it.fileInfo().lastModified().toString(Qt::ISODateWithMs));
    }
    state.sort();
    return state;
}

void TestFactoryFiles::start()
{
    const QStringList before = programFolderState();
    AppEnvironment env(u"miroha_xe2"_s, m_program);
    QString error;
    QVERIFY2(env.prepareFolders(&error), qPrintable(error));
    QCOMPARE(programFolderState(), before); // nothing is ever written there
}

void TestFactoryFiles::upgradeRefreshesOnlyUntouchedFactoryFiles()
{
    writeFactory(u"miroha.sle"_s, "miroha 1");
    writeFactory(u"dokari.sle"_s, "dokari 1");
    writeFactory(u"tegiru.sle"_s, "tegiru 1");
    start();
    QCOMPARE(user(u"miroha.sle"_s), "miroha 1");
    // The user moves items on one form and removes another.
    writeUser(u"dokari.sle"_s, "dokari, the shop's own positions");
    QVERIFY(QFile::remove(m_style + u"/tegiru.sle"_s));

    // A newer program: every factory file changed, and one is new.
    writeFactory(u"miroha.sle"_s, "miroha 2");
    writeFactory(u"dokari.sle"_s, "dokari 2");
    writeFactory(u"tegiru.sle"_s, "tegiru 2");
    writeFactory(u"wanoke.sle"_s, "wanoke 2");
    start();
    QCOMPARE(user(u"miroha.sle"_s), "miroha 2");
    QCOMPARE(user(u"dokari.sle"_s), "dokari, the shop's own positions");
    QCOMPARE(user(u"tegiru.sle"_s), "(missing)");
    QCOMPARE(user(u"wanoke.sle"_s), "wanoke 2");

    // And the one after: the refreshed file follows again, the user's still does not.
    writeFactory(u"miroha.sle"_s, "miroha 3");
    writeFactory(u"dokari.sle"_s, "dokari 3");
    start();
    QCOMPARE(user(u"miroha.sle"_s), "miroha 3");
    QCOMPARE(user(u"dokari.sle"_s), "dokari, the shop's own positions");
    // A start without an upgrade changes nothing.
    const QByteArray record = user(FactoryFiles::recordName());
    start();
    QCOMPARE(user(FactoryFiles::recordName()), record);
}

void TestFactoryFiles::folderSeededBeforeRecordsKeepsWhatDiffers()
{
    // A style folder from a program that kept no record: one file as it came, one changed.
    QVERIFY(QDir().mkpath(m_style));
    writeUser(u"miroha.sle"_s, "miroha 1");
    writeUser(u"dokari.sle"_s, "dokari, changed or not: nobody knows");
    writeFactory(u"miroha.sle"_s, "miroha 1");
    writeFactory(u"dokari.sle"_s, "dokari 1");
    start();
    writeFactory(u"miroha.sle"_s, "miroha 2");
    writeFactory(u"dokari.sle"_s, "dokari 2");
    start();
    QCOMPARE(user(u"miroha.sle"_s), "miroha 2");
    QCOMPARE(user(u"dokari.sle"_s), "dokari, changed or not: nobody knows");
}

QTEST_GUILESS_MAIN(TestFactoryFiles)
#include "TestFactoryFiles.moc"
