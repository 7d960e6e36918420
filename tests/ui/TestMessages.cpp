/*
 * Opens real message boxes and checks the texts, buttons, width and result numbers they give. A
 * box blocks its caller until it is closed, so each test that shows one queues a zero timer first.
 * The timer fires inside the box's own event loop, reads what is needed and clicks a button, which
 * lets the blocked call return. The test then compares what was recorded.
 */
#include "ui/common/Messages.h"

#include "ui/common/Application.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void qtDialogsSpeakJapanese();
    void closingButtonGivesItsResult_data();
    void closingButtonGivesItsResult();
    void infoMessageUsesApplicationTitle();
    void titleShowsWhole();

private:
    // Clicks the given button of the message box as soon as it is open and records its texts.
    void clickWhenShown(QMessageBox::StandardButton button);
    // Filled by clickWhenShown while the box is open, so they can still be compared after the box
    // is gone.
    QString m_title, m_text, m_informative;
    QList<QMessageBox::StandardButton> m_buttons;
};

void TestMessages::clickWhenShown(QMessageBox::StandardButton button)
{
    // Must be queued before the box opens: the call that opens it does not return until something
    // clicks.
    QTimer::singleShot(0, this, [this, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        m_title = box->windowTitle();
        m_text = box->text();
        m_informative = box->informativeText();
        m_buttons.clear();
        for (QAbstractButton *b : box->buttons())
            m_buttons.append(box->standardButton(b));
        // Comes last because the click closes the box, and its texts have to be read before that.
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

void TestMessages::qtDialogsSpeakJapanese()
{
    // The translators have to be in place before the box makes its buttons, since the button texts
    // are looked up then.
    QVERIFY(Application::installJapaneseQtTranslations(qApp));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), u"キャンセル"_s);
    QVERIFY(box.button(QMessageBox::No)->text().contains(u"いいえ"_s));
}

void TestMessages::closingButtonGivesItsResult_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("result");
    // The last column is the function's own result number, not Qt's button value: No gives 7, Yes
    // 6, Cancel 2.
    QTest::newRow("yes/no closed with no") << (YesButton | NoButton) << int(QMessageBox::No) << 7;
    QTest::newRow("yes/no closed with yes") << (YesButton | NoButton) << int(QMessageBox::Yes) << 6;
    QTest::newRow("ok/cancel closed with cancel")
        << (OkButton | CancelButton) << int(QMessageBox::Cancel) << 2;
    QTest::newRow("ok") << int(OkButton) << int(QMessageBox::Ok) << 1;
    QTest::newRow("retry") << (RetryButton | CancelButton) << int(QMessageBox::Retry) << 4;
    QTest::newRow("close") << int(CloseButton) << int(QMessageBox::Close) << 3;
    // An empty button set must still leave a way to close the box.
    QTest::newRow("no bits shows OK") << 0 << int(QMessageBox::Ok) << 1;
}

void TestMessages::closingButtonGivesItsResult()
{
    QFETCH(int, buttons);
    QFETCH(int, clicked);
    QFETCH(int, result);
    clickWhenShown(QMessageBox::StandardButton(clicked));
    const QString longContent(3000, u'あ');
    QCOMPARE(TaskMessage(nullptr, u"題"_s, u"確認"_s, QuestionIcon, buttons, longContent), result);
    QCOMPARE(m_title, u"題"_s);
    QCOMPARE(m_text, u"確認"_s);
    // 3000 characters go in and 2049 are shown, so long content is shortened before it reaches the
    // box.
    QCOMPARE(m_informative.size(), 2049);
    QVERIFY(m_buttons.contains(QMessageBox::StandardButton(clicked)));
}

void TestMessages::infoMessageUsesApplicationTitle()
{
    // InfoMessage takes no title, so the name set here is what the box has to show.
    QGuiApplication::setApplicationDisplayName(u"みろは"_s);
    clickWhenShown(QMessageBox::Ok);
    QCOMPARE(InfoMessage(nullptr, u"確認"_s, u"郵便番号データベースがありません"_s), 1);
    QVERIFY(m_title.startsWith(u"みろは"_s));
    QCOMPARE(m_text, u"確認"_s);
    QCOMPARE(m_informative, u"郵便番号データベースがありません"_s);
    QCOMPARE(m_buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

void TestMessages::titleShowsWhole()
{
    // The box is as wide as its title needs in a title bar, beside the window's own buttons.
    const QString title = u"どかりXE2 送り状印刷 ― 用紙と印刷位置の確認のお願い"_s;
    int width = 0;
    // Capturing the local by reference works because TaskMessage blocks until the click below,
    // while this function is still running.
    QTimer::singleShot(0, this, [&width] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    TaskMessage(nullptr, title, u"確認"_s, NoMessageIcon, OkButton, QString());
    // Measured in the font registered for title bars, plus 100 pixels for the buttons beside the
    // title.
    const int needed =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 100;
    QVERIFY2(width >= needed, qPrintable(u"%1 < %2"_s.arg(width).arg(needed)));
}

QTEST_MAIN(TestMessages)
#include "TestMessages.moc"
