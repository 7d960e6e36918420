/*
 * Holds the HTML manual in install/help to the program it describes. The page tests read pages and
 * sources as plain text, pick out links, images, class names and quotes with regular expressions,
 * and gather what is wrong in a list that is asserted once at the end, so one run reports every
 * problem. The quote test also builds real windows and reads their captions. The F1 tests send the
 * key to live widgets and catch the URL that would have been opened; the event filter and URL
 * handler they use are application-wide.
 */
#include "CsvImportWindow.h"
#include "app/AppEnvironment.h"
#include "base/Edition.h"
#include "base/ProgramVersion.h"
#include "ui/MainWindow.h"
#include "ui/common/HelpPages.h"
#include "ui/dialogs/AboutDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString kSource = QStringLiteral(OMBARO_SOURCE_DIR);
const QString kHelp = kSource + u"/install/help"_s;

// An unreadable file gives the same empty string as an empty one, so a caller that must tell them
// apart checks the path first.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Each path begins with the folder as it was passed in, which lets callers compare results as
// strings with paths built from kHelp. Sorted because QDirIterator promises no order.
QStringList files(const QString &folder, const QStringList &patterns)
{
    QStringList found;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    return found;
}

QStringList helpPages()
{
    return files(kHelp, {u"*.html"_s});
}

// The CSV import tool counts as part of the program here: its window classes need help pages and
// its texts may be quoted.
QStringList programSources()
{
    return files(kSource + u"/src"_s, {u"*.cpp"_s, u"*.h"_s}) +
           files(kSource + u"/csvtool"_s, {u"*.cpp"_s, u"*.h"_s});
}

// The ids a page defines.
QSet<QString> anchorsOf(const QString &html)
{
    QSet<QString> ids;
    // The white space before id is required, so an attribute such as data-id="x" defines no
    // anchor.
    static const QRegularExpression id(u"\\sid=\"([^\"]+)\""_s);
    for (auto it = id.globalMatch(html); it.hasNext();)
        ids.insert(it.next().captured(1));
    return ids;
}

// A shown text as the pages quote it: without the menu's accelerator ("ファイル(&F)" is shown
// "ファイル(F)" and quoted 「ファイル」), line breaks, or a label's colon.
QString shownText(QString text)
{
    // The bracketed form has to go before the bare ampersands. The other way round "ファイル(&F)"
    // would become "ファイル(F)", which this pattern no longer matches.
    static const QRegularExpression accelerator(u"\\(&.\\)"_s);
    text.remove(accelerator);
    text.remove(u'&');
    text.remove(u'\n');
    while (text.endsWith(u':') || text.endsWith(u'：'))
        text.chop(1);
    return text.trimmed();
}

// Every text literal of the program's sources (u"…"_s, QStringLiteral), as shown.
QSet<QString> programTexts()
{
    QSet<QString> texts;
    // The body takes a backslash together with the character after it, so an escaped quote does
    // not end the literal. Plain "..." literals without one of the two prefixes are not collected.
    static const QRegularExpression literal(u"(?:\\bu|QStringLiteral\\()\"((?:[^\"\\\\]|\\\\.)*)\""_s);
    for (const QString &path : programSources()) {
        const QString source = readText(path);
        for (auto it = literal.globalMatch(source); it.hasNext();) {
            QString text = it.next().captured(1);
            text.replace(u"\\n"_s, u"\n"_s).replace(u"\\\\"_s, u"\\"_s).replace(u"\\\""_s, u"\""_s);
            texts.insert(shownText(text));
        }
    }
    return texts;
}

// Every text a window shows: captions of its menus, commands, buttons, labels, groups, tabs and
// list headings, its title, and those of the dialogs it owns.
void collectShownTexts(QWidget *root, QSet<QString> *texts)
{
    auto add = [texts](const QString &text) {
        if (!text.isEmpty())
            texts->insert(shownText(text));
    };
    // findChildren descends the whole tree but leaves out the root, whose own title is wanted too.
    // Dialogs that have the window as parent are reached the same way, shown or not.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        add(w->windowTitle());
        add(w->toolTip());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(button->text());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(label->text());
        if (auto *group = qobject_cast<QGroupBox *>(w))
            add(group->title());
        if (auto *box = qobject_cast<QLineEdit *>(w))
            add(box->placeholderText());
        if (auto *menu = qobject_cast<QMenu *>(w))
            add(menu->title());
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        }
        // A view may have no model yet, so the model is tested before its headings are read.
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
            for (int column = 0; column < view->model()->columnCount(); ++column)
                add(view->model()->headerData(column, Qt::Horizontal).toString());
        }
    }
    for (QAction *action : root->findChildren<QAction *>())
        add(action->text());
}

// The texts of the main window of every edition and of the CSV import tool's window, as a user
// sees them (an edition's captions are partly composed at start-up).
QSet<QString> windowTexts()
{
    QSet<QString> texts;
    // Set before the first window is built. The folder and whatever start-up writes there vanish
    // when the function returns.
    QTemporaryDir data;
    qputenv("OMBARO_APPDATA", data.filePath(u"appdata"_s).toUtf8());
    QTimer closer; // start-up notices are closed as they appear
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    // A modal message box runs an event loop of its own, in which this timer keeps firing. Without
    // it a notice raised by prepare() or start() would wait forever for a click. Only message
    // boxes are accepted; another kind of modal dialog would stay open.
    closer.start(20);
    for (const EditionInfo &edition : Edition::all()) {
        MainWindow window(AppEnvironment(edition.programName, QStringLiteral(OMBARO_PROGRAM_DIR)));
        QString error;
        // start() runs only after prepare() has succeeded. A failure ends the whole test program,
        // since an edition without its captions would make correct quotes look unknown.
        if (!window.prepare(&error) || !window.start(&error))
            qFatal("start-up failed: %s", qPrintable(error));
        collectShownTexts(&window, &texts);
    }
    CsvImportWindow tool(CsvHandOver::ToolArgument(), QStringLiteral(OMBARO_PROGRAM_DIR));
    collectShownTexts(&tool, &texts);
    return texts;
}

// Stands in for the program that would open a file URL. QDesktopServices calls the handler by its
// slot name, so this must be a QObject and the name must match the "open" given to setUrlHandler.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first to
// supply the rows for its namesake. There is no shared init or cleanup, so each F1 test removes
// its own handler and filter.
class TestHelpPages : public QObject
{
    Q_OBJECT

private slots:
    void everyLinkResolves();
    void everyPictureExistsAndIsShownAtItsSize();
    void everyWindowAndDialogHasAPage();
    void quotedTextsAreTheProgramsOwn();
    void f1OpensThePageOfTheFocusedPart_data();
    void f1OpensThePageOfTheFocusedPart();
    void f1InAModalDialogOpensTheDialogsPage();
    void f1WithoutTheManualSaysSo();
    void aboutBoxShowsTheProjectVersion();
};

void TestHelpPages::everyLinkResolves()
{
    const QStringList pages = helpPages();
    // A lower bound, so that a wrong or empty help folder fails instead of passing with nothing
    // checked.
    QVERIFY2(pages.size() >= 19, qPrintable(u"%1 pages"_s.arg(pages.size())));
    // The value may be empty, unlike in the picture test, so that href="" is caught and reported
    // as broken.
    static const QRegularExpression link(u"\\s(?:href|src)=\"([^\"]*)\""_s);
    QStringList broken;
    for (const QString &page : pages) {
        const QString html = readText(page);
        const QDir folder = QFileInfo(page).dir();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (target.startsWith(u"https://"_s) || target.startsWith(u"http://"_s) ||
                target.startsWith(u"mailto:"_s))
                continue;
            // Splits at the first #: "ichi.html#top" gives the file "ichi.html" and the anchor
            // "top", while "#top" gives an empty file and so means the page itself.
            const QString file = target.section(u'#', 0, 0);
            const QString anchor = target.section(u'#', 1);
            const QString path = file.isEmpty() ? page : QDir::cleanPath(folder.filePath(file));
            const QString where = QDir(kHelp).relativeFilePath(page) + u" → "_s + target;
            // The target must be a file, not a folder, and lie inside the help folder. From a page
            // at the top, "../readme.txt" cleans to install/readme.txt and is broken even if that
            // file exists.
            if (target.isEmpty() || !QFileInfo(path).isFile() || !path.startsWith(kHelp + u'/'))
                broken.append(where);
            else if (!anchor.isEmpty() && !anchorsOf(readText(path)).contains(anchor))
                broken.append(where + u" (no such anchor)"_s);
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
}

void TestHelpPages::everyPictureExistsAndIsShownAtItsSize()
{
    // The tag may run over several lines, since [^>] also matches a line break.
    static const QRegularExpression image(u"<img\\b[^>]*>"_s);
    static const QRegularExpression source(u"\\ssrc=\"([^\"]+)\""_s);
    static const QRegularExpression sized(u"\\s(?:width|height|style)="_s);
    QSet<QString> shown;
    QStringList problems;
    for (const QString &page : helpPages()) {
        const QString html = readText(page);
        int pictures = 0;
        for (auto it = image.globalMatch(html); it.hasNext();) {
            const QString tag = it.next().captured(0);
            ++pictures;
            const QString src = source.match(tag).captured(1);
            // Resolved against the page's own folder and cleaned, so that it can be compared as a
            // string with the paths files() returns.
            shown.insert(QDir::cleanPath(QFileInfo(page).dir().filePath(src)));
            // The pictures are the windows at their real size: the page never scales them.
            if (tag.contains(sized))
                problems.append(QFileInfo(page).fileName() + u": scaled "_s + src);
            if (!tag.contains(u" alt=\""_s))
                problems.append(QFileInfo(page).fileName() + u": no alt text for "_s + src);
        }
        // The contents page and the command-line page are the two allowed to have no picture.
        if (pictures == 0 && !page.endsWith(u"/index.html"_s) && !page.endsWith(u"/commandline.html"_s))
            problems.append(QFileInfo(page).fileName() + u": no picture"_s);
    }
    // The other direction: what lies in the images folder must be readable, be used by some page
    // and stay small. The loop after it finds pictures that pages use but that do not exist.
    const QStringList pictures = files(kHelp + u"/images"_s, {u"*"_s});
    QVERIFY(pictures.size() >= 20);
    for (const QString &picture : pictures) {
        const QImage read(picture);
        if (read.isNull())
            problems.append(picture + u": not a picture"_s);
        if (!shown.contains(picture))
            problems.append(picture + u": shown on no page"_s);
        // The limit is 307,200 bytes; a picture of exactly that size still passes.
        if (QFileInfo(picture).size() > 300 * 1024)
            problems.append(picture + u": larger than 300 KiB"_s);
    }
    for (const QString &path : shown) {
        if (!QFileInfo::exists(path))
            problems.append(path + u": missing"_s);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestHelpPages::everyWindowAndDialogHasAPage()
{
    // Every window and dialog class of both programs...
    static const QRegularExpression windowClass(u"class (\\w+) : public (?:QDialog|QMainWindow)\\b"_s);
    QStringList classes;
    for (const QString &path : programSources()) {
        for (auto it = windowClass.globalMatch(readText(path)); it.hasNext();)
            classes.append(it.next().captured(1));
    }
    QVERIFY2(classes.size() >= 12, qPrintable(classes.join(u' ')));
    QSet<QString> named;
    for (const HelpPages::Entry &entry : HelpPages::entries())
        named.insert(QString::fromUtf8(entry.name));
    QStringList problems;
    for (const QString &name : classes) {
        if (!named.contains(name))
            problems.append(name + u" has no help page"_s);
    }
    // ...and every entry leads to a page and an anchor that exist; a part of the main window
    // named by its object name still has that name.
    const QSet<QString> texts = programTexts();
    for (const HelpPages::Entry &entry : HelpPages::entries()) {
        const QString page = QString::fromUtf8(entry.page);
        const QString path = kHelp + u'/' + page.section(u'#', 0, 0);
        const QString anchor = page.section(u'#', 1);
        if (!QFileInfo::exists(path))
            problems.append(page + u": no such page"_s);
        else if (!anchor.isEmpty() && !anchorsOf(readText(path)).contains(anchor))
            problems.append(page + u": no such anchor"_s);
        const QString name = QString::fromUtf8(entry.name);
        // An entry names either a window class or an object name. An object name passes if it
        // occurs as a whole text literal anywhere in the sources, so renaming the widget without
        // the entry shows up here.
        if (!classes.contains(name) && !texts.contains(name))
            problems.append(name + u": no such class or object name in the program"_s);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestHelpPages::quotedTextsAreTheProgramsOwn()
{
    const QSet<QString> shown = windowTexts();
    // Three captions known to exist test the collection itself: if one is missing, look at
    // windowTexts() or shownText() before the pages.
    QVERIFY(shown.contains(u"ファイル"_s));                       // "ファイル(&F)"
    QVERIFY(shown.contains(u"チェックを入れたお届け先を削除"_s)); // composed for the edition
    QVERIFY(shown.contains(u"全体位置も反映させる"_s));           // two lines on the button
    // Messages and the texts of dialogs' later states are found among the sources' texts.
    const QSet<QString> texts = shown + programTexts();
    static const QRegularExpression quoted(u"「([^」]+)」"_s);
    static const QRegularExpression tags(u"<[^>]+>"_s);
    QStringList unknown;
    int count = 0;
    for (const QString &page : helpPages()) {
        QString text = readText(page);
        // Tags go first, so that 「<b>ファイル</b>」 is read as 「ファイル」 and not with its markup.
        text.remove(tags);
        for (auto it = quoted.globalMatch(text); it.hasNext();) {
            const QString quote = it.next().captured(1);
            ++count;
            // The quote passes through shownText() like the collected texts, so a quoted label
            // matches with or without its colon.
            if (!texts.contains(shownText(quote)))
                unknown.append(QDir(kHelp).relativeFilePath(page) + u": 「"_s + quote + u"」"_s);
        }
    }
    QVERIFY2(count >= 100, qPrintable(u"%1 quoted texts"_s.arg(count)));
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u'\n')));
}

void TestHelpPages::f1OpensThePageOfTheFocusedPart_data()
{
    QTest::addColumn<QString>("partName");
    QTest::addColumn<QString>("page");
    QTest::newRow("recipient list") << u"TabSheet2"_s << u"todokesaki.html"_s;
    QTest::newRow("history") << u"TabSheet6"_s << u"rireki.html"_s;
    QTest::newRow("layout adjustment") << u"TabSheet3"_s << u"ichi.html"_s;
    // The part sits inside TabSheet1, which has a page of its own; the nearer name must win.
    QTest::newRow("senders inside the settings page") << u"companylist"_s << u"irainushi.html"_s;
    QTest::newRow("a box without a page of its own: its parent's") << u"somethingElse"_s << u"tanpyo.html"_s;
}

void TestHelpPages::f1OpensThePageOfTheFocusedPart()
{
    QFETCH(QString, partName);
    QFETCH(QString, page);
    HelpKey key(kSource + u"/install"_s, nullptr);
    // Installed on the application, the filter sees the key before the focused widget does.
    qApp->installEventFilter(&key);
    UrlCatcher opened;
    QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
    QWidget window;
    // Builds the chain window, TabSheet1, the named part, then an unnamed text box with the focus.
    // The page therefore has to be found by walking up the parents.
    auto *settings = new QWidget(&window);
    settings->setObjectName(u"TabSheet1"_s);
    auto *part = new QWidget(settings);
    part->setObjectName(partName);
    auto *box = new QLineEdit(part);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    // Keyboard focus takes effect only in an active window, so the key waits for that.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(box, Qt::Key_F1);
    // Undone before the comparisons: a failed QCOMPARE returns from the function at once, and the
    // handler object lives on this stack.
    QDesktopServices::unsetUrlHandler(u"file"_s);
    qApp->removeEventFilter(&key);
    QCOMPARE(opened.urls.size(), 1);
    const QUrl url = opened.urls.first();
    // Compares the file name alone; an anchor in the URL is not part of the local path.
    QCOMPARE(QFileInfo(url.toLocalFile()).fileName(), page);
    QVERIFY(QFileInfo::exists(url.toLocalFile()));
    // The text box never saw the key.
    QVERIFY(box->text().isEmpty());
    // A window that no page names gets the manual's contents.
    QWidget stray;
    QCOMPARE(HelpPages::pageFor(&stray), u"index.html"_s);
}

void TestHelpPages::f1InAModalDialogOpensTheDialogsPage()
{
    HelpKey key(kSource + u"/install"_s, nullptr);
    qApp->installEventFilter(&key);
    UrlCatcher opened;
    QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
    AboutDialog about(EditionCode::Miroha);
    // Queued before exec(), which blocks: the key has to be sent from inside the dialog's own
    // event loop, and reject() then lets exec() return.
    QTimer::singleShot(0, &about, [&] {
        // With no focused widget the key goes to the dialog itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key_F1);
        about.reject();
    });
    about.exec();
    QDesktopServices::unsetUrlHandler(u"file"_s);
    qApp->removeEventFilter(&key);
    QCOMPARE(opened.urls.size(), 1);
    QCOMPARE(QFileInfo(opened.urls.first().toLocalFile()).fileName(), u"hajimeni.html"_s);
    QCOMPARE(opened.urls.first().fragment(), u"about"_s);
}

void TestHelpPages::f1WithoutTheManualSaysSo()
{
    QTemporaryDir programFolder; // no help/ in it
    HelpKey key(programFolder.path(), nullptr);
    UrlCatcher opened;
    QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
    QWidget window;
    QString message;
    // openPageFor() does not return while its message box is open, so the reader is queued first.
    // If no box appears, message stays empty and the checks below fail.
    QTimer::singleShot(0, &window, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text() + u'\n' + box->informativeText();
            box->accept();
        }
    });
    key.openPageFor(&window);
    QDesktopServices::unsetUrlHandler(u"file"_s);
    QVERIFY(opened.urls.isEmpty());
    QVERIFY2(message.contains(u"ヘルプファイルが見つかりません。"_s), qPrintable(message));
    // The message must also name the folder, so the user can see where the manual was looked for.
    QVERIFY2(message.contains(programFolder.path()), qPrintable(message));
}

void TestHelpPages::aboutBoxShowsTheProjectVersion()
{
    QCOMPARE(ProgramVersion(), QStringLiteral(OMBARO_PROJECT_VERSION));
    AboutDialog about(EditionCode::Tegiru);
    QStringList shown;
    for (const QLabel *label : about.findChildren<QLabel *>())
        shown.append(label->text());
    // contains() compares whole label texts: the version needs a label to itself, and one inside a
    // longer sentence does not count.
    QVERIFY2(shown.contains(QStringLiteral(OMBARO_PROJECT_VERSION)), qPrintable(shown.join(u'|')));
}

// Creates the QApplication that the widgets need. The .moc file is included after it because the
// Q_OBJECT classes are defined in a .cpp file.
QTEST_MAIN(TestHelpPages)
#include "TestHelpPages.moc"
