#pragma once

#include "settings/MainOptions.h"

#include <QDate>
#include <QString>

#include <array>

// The main-window controls that slip composition and printing read, as plain values: the
// window copies its controls into this before it composes, and tests and the command line fill
// it without any window. Defaults are the controls' designed defaults.
struct SlipControls
{
    // "依頼人・通信欄・金額を固定する" (CheckBox3), its goods texts fixitem1..5 and fixkingaku.
    bool fixing = false;
    std::array<QString, 5> fixItems;
    QString fixAmount;
    // "金額に\をつける" (CheckBox4).
    bool yenMark = false;
    // "連番を印刷(品名4)" (CheckBox7) and the prefix LabeledEdit1.
    bool sequenceOn = false;
    QString sequencePrefix = QStringLiteral("SEQ.");
    // The sequence start LabeledEdit2 ("初期番号"), as typed.
    QString sequenceStart = QStringLiteral("1");
    // The print date DateTimePicker1, its checked state (only the layout-generation date items
    // 28 to 30 follow it) and "印刷しない" (CheckBox2), which switches date printing off.
    QDate printDate = QDate::currentDate();
    bool printDateChecked = false;
    bool datePrintingOff = false;
    // "日付のフォーマット": 0 western year, 1 Japanese era.
    int dateFormat = 0;
    // "依頼人を印刷しない" (CheckBox6).
    bool senderHidden = false;
    // The sender list's selected row id, or its first row's when none is selected; empty when
    // the list is empty or not known (the first sender of the table is used then).
    QString selectedSenderId;
    // The left page control shows the recipient list (list mode); otherwise single-slip mode.
    bool recipientPage = false;
    // "送付履歴に記録しない" (CheckBox5).
    bool historyOff = false;
    // The copies box "枚数(単票時)" (NumberEdit1).
    int copies = 1;

    // The controls as the window shows them after reading options: the options file is mapped
    // to the slip's controls here and nowhere else. An edition without the yen-mark box never
    // prints one; the print date is today's, unchosen.
    static SlipControls fromOptions(const MainOptions &options, bool yenMarkShown);
};
