#pragma once

#include "base/Edition.h"

#include <QList>
#include <QString>

// What an edition changes on the main window: captions, which controls exist for the user,
// designed positions, and the captions and data numbers of the adjustment panel's item
// buttons. Plain data, so it is checked without a window; the window applies it by control
// name (applyEditionProfile). Edition 60 has no profile: only the settings common to every edition.
struct EditionProfile
{
    struct Caption
    {
        QString control;
        QString text;
    };
    struct Visibility
    {
        QString control;
        bool visible;
    };
    // A control's designed minimum height, in pixels.
    struct MinimumHeight
    {
        QString control;
        int pixels;
    };
    struct ItemButton
    {
        QString control;
        QString caption;
        int dataNumber;
        bool visible;
    };

    EditionCode code = EditionCode::Izumaro;
    bool hasProfile = false;
    QString logoImage;       // the logo control shown (imageSenbaru, ImageMiroha ...)
    QList<Caption> captions; // in the order they are applied
    QList<Visibility> visibility;
    QList<MinimumHeight> minimumHeights;
    QList<ItemButton> buttons;
    bool clearYenMark = false; // the yen-mark box is hidden and cleared

    static EditionProfile forEdition(EditionCode code);
    // The caption of the history-to-recipient command, from the recipient word as it stands.
    static QString historyToRecipientCaption(const QString &recipientWord);
    // The caption a control gets, or an empty text when the profile leaves it as designed.
    QString captionOf(const QString &control) const;
    const ItemButton *button(const QString &control) const;
    // What an item the slip left empty shows on the alignment test page: a time-band box its
    // mark "〇" (each in its own box, where the mark will be), a digit box digits of its length
    // ("123", "4567", "03"), any other item its caption.
    QString sampleText(int dataNumber) const;
    // The name of a form's item in words, by the block it belongs to ("お届け先の氏名",
    // "荷札の氏名", "受領証の加入者名", "品名2"); "項目" and the number for an item without one.
    QString itemCaption(int dataNumber) const;
    // itemCaption of each data number given as text ("106"), joined by "、".
    QString itemCaptions(const QStringList &dataNumbers) const;
};
