// Shows the history page or the history record editor with a small fixture history, for looking
// at them without the main window: history_preview <program name> [view|editor]
#include "app/AppEnvironment.h"
#include "app/HistoryModel.h"
#include "store/HistoryRepository.h"
#include "store/HistoryWriter.h"
#include "store/SqliteDatabase.h"
#include "ui/HistoryView.h"
#include "ui/dialogs/HistoryRecordDialog.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Sample rows must never land in a real history: without OMBARO_APPDATA a throw-away folder is used.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("OMBARO_APPDATA"))
        qputenv("OMBARO_APPDATA", QFile::encodeName(scratch.path()));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString program = args.value(1, u"miroha_xe2"_s);
    const bool editor = args.value(2) == u"editor"_s;
    AppEnvironment env(program, QStringLiteral(OMBARO_PROGRAM_DIR));
    QApplication::setApplicationDisplayName(u"送り状印刷 (%1)"_s.arg(toInt(env.editionCode())));
    QString error;
    AppEnvironment::DatabaseState state;
    if (!env.prepareFolders(&error) || !env.prepareDatabases(&state, &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }

    SqliteDatabase db(env.store().membersPath());
    if (db.scalar(u"SELECT count(*) FROM sender WHERE kind = ?"_s, {toInt(env.editionCode())}) == u"0"_s) {
        const QStringList names = {u"山田 太郎"_s, u"佐藤 花子"_s, u"鈴木商店 & Co."_s, u"高橋 一郎"_s,
                                   u"田中 美咲"_s};
        const QStringList cities = {u"東京都千代田区"_s, u"大阪府大阪市北区"_s, u"北海道札幌市中央区"_s,
                                    u"福岡県福岡市博多区"_s, u"沖縄県那覇市"_s};
        for (int i = 0; i < 24; ++i) {
            QStringList slip;
            for (int s = 0; s < 42; ++s)
                slip.append(QString());
            slip[7] = QString::number(100 + i % 7);
            slip[8] = names.at(i % names.size());
            slip[12] = u"10000%1"_s.arg(i % 10);
            slip[13] = cities.at(i % cities.size());
            slip[14] = u"丸の内%1-%2-3"_s.arg(i % 5 + 1).arg(i % 9 + 1);
            slip[41] = i % 3 == 0 ? u"サンプルビル%1F"_s.arg(i % 8 + 1) : QString();
            slip[15] = i % 4 == 0 ? u"--"_s : u"03-%1-5678"_s.arg(1000 + i);
            slip[16] = i % 5 == 0 ? u"0"_s : QString::number(1000 * (i + 1));
            slip[17] = i % 2 ? u"りんご 10kg"_s : u"書籍"_s;
            slip[18] = u"取扱注意"_s;
            slip[22] = i % 6 == 0 ? u"//"_s : u"/12/%1"_s.arg(i % 28 + 1);
            slip[23] = u"午前中"_s;
            slip[25] = QString::number(3000 + 150 * i);
            slip[32] = u"株式会社オンバロ"_s;
            slip[33] = u"1500001"_s;
            slip[34] = u"東京都渋谷区神宮前"_s;
            slip[36] = u"03-0000-1111"_s;
            slip[38] = u"00120"_s;
            slip[39] = u"3"_s;
            slip[40] = u"45678"_s;
            env.store().history().write(slip, env.editionCode(), QDate(2024, 11, 1).addDays(i));
        }
        db.exec(u"UPDATE sender SET number = '4821-3300-' || ID WHERE ID % 3 = 0"_s);
    }

    HistoryView view(env);
    view.resize(1300, 700);
    view.readHistory();
    if (editor) {
        view.grid()->selectRow(1);
        HistoryRecordDialog *dialog = view.editor();
        dialog->setHandOver(u"修正"_s, view.selectedRecordId());
        dialog->show();
    } else {
        view.model()->headerClicked(3); // name ascending: shows an arrow mark
        view.readHistory();
        view.grid()->selectRow(2);
        view.show();
    }
    return app.exec();
}
