// Shows one record editor with a sample recipient, for looking at it without the main window:
// editor_preview <program name> recipient|sender|items|textlist|guide
#include "app/AppEnvironment.h"
#include "app/RecipientQuery.h"
#include "store/PostalDirectory.h"
#include "store/RecipientRecord.h"
#include "store/RecipientRepository.h"
#include "store/SenderRecord.h"
#include "store/SenderRepository.h"
#include "store/TextList.h"
#include "ui/dialogs/ItemEditDialog.h"
#include "ui/dialogs/PostalCodeGuide.h"
#include "ui/dialogs/RecipientDialog.h"
#include "ui/dialogs/SenderDialog.h"
#include "ui/dialogs/TextListDialog.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Sample rows must never land in a real address book: without OMBARO_APPDATA a throw-away folder is used.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("OMBARO_APPDATA"))
        qputenv("OMBARO_APPDATA", QFile::encodeName(scratch.path()));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString program = args.value(1, u"dokari_xe2"_s);
    const QString which = args.value(2, u"recipient"_s);
    AppEnvironment env(program, QStringLiteral(OMBARO_PROGRAM_DIR));
    QApplication::setApplicationDisplayName(Edition::info(env.editionCode()).title);
    QString error;
    AppEnvironment::DatabaseState state;
    if (!env.prepareFolders(&error) || !env.prepareDatabases(&state, &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    SenderRecord sender;
    if (!env.store().senders().load(sender, u"5"_s)) {
        sender = SenderRecord();
        sender.name = u"株式会社オンバロ商店"_s;
        sender.zip1 = u"150"_s;
        sender.zip2 = u"0001"_s;
        sender.area = u"東京都"_s;
        sender.city = u"渋谷区"_s;
        sender.location = u"神宮前1-2-3"_s;
        sender.tel[0] = u"03"_s;
        sender.tel[1] = u"1111"_s;
        sender.tel[2] = u"2222"_s;
        sender.account[0] = u"00120"_s;
        sender.account[1] = u"3"_s;
        sender.account[2] = u"45678"_s;
        env.store().senders().save(sender);
        RecipientRecord recipient;
        recipient.name1 = u"山田 太郎"_s;
        recipient.name2 = u"様"_s;
        recipient.zip1 = u"100"_s;
        recipient.zip2 = u"0005"_s;
        recipient.area = u"東京都"_s;
        recipient.city = u"千代田区"_s;
        recipient.location = u"丸の内1-1-1"_s;
        recipient.building = u"丸の内ビル10F"_s;
        recipient.tel[0] = u"03"_s;
        recipient.tel[1] = u"1234"_s;
        recipient.tel[2] = u"5678"_s;
        recipient.notes = u"午前中は不在"_s;
        recipient.senderId = sender.id;
        recipient.goods[0] = u"りんご 10kg"_s;
        recipient.goods[1] = u"取扱注意"_s;
        recipient.month = u"12"_s;
        recipient.day = u"24"_s;
        recipient.amount = u"5000"_s;
        recipient.pieces = u"2"_s;
        env.store().recipients().save(recipient, env.editionCode());
        const TextList texts = env.store().texts();
        for (const QString &text :
             {u"りんご 10kg"_s, u"みかん 5kg"_s, u"書籍"_s, u"取扱注意"_s, u"ワレモノ"_s})
            texts.add(text);
    }

    PostalCodeGuide guide(env.store().postalDirectory());
    TextListDialog textList(env.store());
    textList.setHeadingSource(
        [&env] { return env.editionCode() == EditionCode::Senbaru ? u"通信欄リスト"_s : u"品名リスト"_s; });
    RecipientDialog recipientDialog(env, &guide, &textList);
    SenderDialog senderDialog(env, &guide);
    ItemEditDialog itemDialog(env.editionCode(), &textList);
    if (which == u"sender"_s) {
        senderDialog.setSenderId(sender.id);
        senderDialog.show();
    } else if (which == u"items"_s) {
        itemDialog.show();
    } else if (which == u"textlist"_s) {
        textList.show();
    } else if (which == u"guide"_s) {
        guide.setSearchText(u"丸の内"_s);
        guide.show();
    } else {
        recipientDialog.setHandOver(u"修正"_s, u"1"_s);
        recipientDialog.setSenderRows(RecipientQuery::companyRows(env.store()));
        recipientDialog.show();
    }
    return app.exec();
}
