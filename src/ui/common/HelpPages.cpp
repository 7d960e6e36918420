/*
 * Maps widgets to manual pages and opens the right page on F1. The event filter picks the focused
 * widget, pageFor climbs its parents until the table knows a class or object name, and offlineUrl
 * turns the entry into a local file address. That file is checked before the browser is asked to
 * open it, and either failure ends in a message.
 */
#include "ui/common/HelpPages.h"

#include "ui/common/Messages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace HelpPages {

// Built on the first call and shared afterwards. Names are compared exactly, so renaming a listed
// class or object name without changing its entry sends F1 to a parent's page or the start page.
const QList<Entry> &entries()
{
    static const QList<Entry> table = {
        // Windows and dialogs, by class.
        {"MainWindow", "hajimeni.html"},
        {"AboutDialog", "hajimeni.html#about"},
        {"DatabaseConnectionDialog", "hajimeni.html#database-connection"},
        {"SenderDialog", "irainushi.html#sender-dialog"},
        {"SenderSearchDialog", "irainushi.html#sender-search"},
        {"RecipientDialog", "todokesaki.html#recipient-dialog"},
        {"PostalCodeGuide", "todokesaki.html#postal-code-guide"},
        {"CsvImportWindow", "csv.html#kanpuro"},
        {"SlipEditDialog", "tanpyo.html#slip-edit"},
        {"TextListDialog", "tanpyo.html#text-list"},
        {"PrintSetupDialog", "tanpyo.html#print-setup"},
        {"ItemEditDialog", "renzoku.html#item-edit"},
        {"HistoryRecordDialog", "rireki.html#history-record"},
        {"OrderImportDialog", "kakidashi.html#order-import"},
        {"CarrierExportDialog", "kakidashi.html#carrier-export"},
        {"CarrierSettingsDialog", "kakidashi.html#carrier-settings"},
        // Parts of the main window, by object name.
        {"TabSheet1", "tanpyo.html#settings"},
        {"companylist", "irainushi.html"},
        {"TabSheet2", "todokesaki.html"},
        {"TabSheet3", "ichi.html"},
        {"TabSheet4", "tanpyo.html"},
        {"TabSheet6", "rireki.html"},
    };
    return table;
}

QString pageFor(const QWidget *widget)
{
    // The nearest widget wins over its parents. From a line edit in SenderDialog, the edit itself
    // matches nothing, the climb reaches the dialog, and the result is
    // "irainushi.html#sender-dialog".
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QByteArray className = w->metaObject()->className();
        const QByteArray objectName = w->objectName().toUtf8();
        for (const Entry &entry : entries()) {
            if (className == entry.name || objectName == entry.name)
                return QString::fromUtf8(entry.page);
        }
    }
    return u"index.html"_s;
}

QUrl offlineUrl(const QString &programFolder, const QString &page)
{
    // "csv.html#kanpuro" splits into the file "csv.html" and the anchor "kanpuro". The anchor has
    // to be set as the fragment, since fromLocalFile would take a # as part of the file name.
    const QString file = page.section(u'#', 0, 0);
    const QString anchor = page.section(u'#', 1);
    QUrl url = QUrl::fromLocalFile(QDir(programFolder).filePath(u"help/"_s + file));
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

} // namespace HelpPages

HelpKey::HelpKey(const QString &programFolder, QObject *parent)
    : QObject(parent), m_programFolder(programFolder)
{
}

void HelpKey::openPageFor(QWidget *widget)
{
    const QUrl url = HelpPages::offlineUrl(m_programFolder, HelpPages::pageFor(widget));
    QWidget *owner = widget ? widget->window() : nullptr;
    // toLocalFile leaves the fragment out, so the check looks for the file alone.
    if (!QFileInfo::exists(url.toLocalFile())) {
        InfoMessage(owner, u"確認"_s,
                    u"ヘルプファイルが見つかりません。\n"_s + QDir::toNativeSeparators(url.toLocalFile()));
        return;
    }
    if (!QDesktopServices::openUrl(url))
        InfoMessage(owner, u"確認"_s, u"開けませんでした。\n"_s + url.toDisplayString());
}

bool HelpKey::eventFilter(QObject *watched, QEvent *event)
{
    // The shortcut override is claimed so that no window's shortcut takes F1 first; the key
    // press itself opens the page, once.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // F1 with a modifier, such as Shift+F1, goes on as usual. Qt also sends key events to the
    // window object, which is not a widget; skipping it keeps one press from opening the page
    // twice.
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Without a focused widget, the one that received the key decides the page.
    QWidget *focus = QApplication::focusWidget();
    openPageFor(focus ? focus : static_cast<QWidget *>(watched));
    return true;
}
