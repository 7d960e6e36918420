#pragma once

#include <QString>

#include <optional>

// The largest sequence number: far below the 64-bit limit, so counting on from it never
// overflows.
constexpr qint64 kMaxSequenceNumber = 999'999'999'999'999;

// A sequence number typed or stored as text: a whole number from 0 to kMaxSequenceNumber.
inline std::optional<qint64> sequenceNumberOf(const QString &text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok || number < 0 || number > kMaxSequenceNumber)
        return std::nullopt;
    return number;
}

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
