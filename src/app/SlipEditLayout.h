#pragma once

#include "base/Edition.h"

#include <QString>
#include <QStringList>

// What an edition changes on the direct slip editor: its texts, which rows it shows and the time
// bands it offers. Plain data, checked without a dialog; the dialog applies it once.
struct SlipEditLayout
{
    QString header = QStringLiteral("送り状編集");
    QString blockHeading = QStringLiteral("お届け先");
    QString note; // the line under the recipient's fields
    QString goodsCaption = QStringLiteral("品名選択");
    QStringList goodsLabels;
    int goodsShown = 4;
    QString amountCaption; // empty: the amount row is hidden
    QString dateCaption;   // empty: the date row is hidden
    bool yearShown = true;
    QStringList timeBands; // empty: the time-band row is hidden
    bool piecesShown = true;
    bool weightShown = false;
    bool insuredShown = true;

    static SlipEditLayout forEdition(EditionCode edition);
};
