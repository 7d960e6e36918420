#pragma once

#include <QString>

// The main window's options that survive a restart: a plain mirror of its controls, so the
// options file is read and written without a window. Defaults are those of a new installation.
struct MainOptions
{
    int zipChange = 0;          // "郵便番号からの変換時": 0 put the prefecture in, 1 leave it out
    QString fixItem[4];         // fixed goods lines fixitem1 .. fixitem4 (the fifth is not kept)
    QString fixKingaku;         // fixed amount
    int copies = 1;             // copies per slip
    bool previewLocate = false; // "全体位置も反映させる"
    bool datePrintOff = false;  // print date "印刷しない"
    bool itemFix = false;       // "依頼人・通信欄・金額を固定する"
    bool yenMark = false;       // yen mark before the amount
    bool historyOff = false;    // "送付履歴に記録しない"
    bool seqWrite = false;      // "連番を印刷(品名4)"
    QString seqHeader = QStringLiteral("SEQ.");
    QString seqNumber = QStringLiteral("1");
};
