#include "store/SqliteDatabase.h"
#include "ui/common/Application.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// An object whose handler lets an exception out, as a command without its guard would.
class Thrower : public QObject
{
public:
    std::function<void()> raise;

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            raise();
        return QObject::event(e);
    }
};

} // namespace

// The application's last net: an exception that leaves an event handler is shown, and the
// program goes on.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void exceptionIsShownAndTheProgramGoesOn_data();
    void exceptionIsShownAndTheProgramGoesOn();
};

void TestApplication::exceptionIsShownAndTheProgramGoesOn_data()
{
    QTest::addColumn<std::function<void()>>("raise");
    QTest::addColumn<QString>("says");
    QTest::newRow("database") << std::function<void()>([] {
        throw DatabaseError(u"/data/addressXe2.db3"_s, u"file is not a database"_s, 26);
    }) << u"addressXe2.db3"_s;
    QTest::newRow("memory") << std::function<void()>([] { throw std::bad_alloc(); })
                            << u"メモリが足りません"_s;
    QTest::newRow("other") << std::function<void()>([] { throw std::runtime_error("odd state"); })
                           << u"odd state"_s;
    QTest::newRow("not an exception class")
        << std::function<void()>([] { throw 42; }) << u"予期しないエラー"_s;
}

void TestApplication::exceptionIsShownAndTheProgramGoesOn()
{
    QFETCH(std::function<void()>, raise);
    QFETCH(QString, says);
    Thrower thrower;
    thrower.raise = raise;
    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown.append(box->text());
            box->accept();
        }
    });
    closer.start(10);
    // Sent directly and posted through the event loop: both come back, once each.
    QEvent sent(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &sent));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTRY_COMPARE(shown.size(), 2);
    for (const QString &text : shown) {
        QVERIFY2(text.startsWith(u"処理を中止しました。"_s), qPrintable(text));
        QVERIFY2(text.contains(says), qPrintable(text));
    }
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestApplication.moc"
