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
    // A designed position or size: property is "left", "top" or "height", in pixels.
    struct Placement
    {
        QString control;
        QString property;
        int value;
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
    QList<Placement> placements;
    QList<ItemButton> buttons;
    bool clearYenMark = false; // the yen-mark box is hidden and cleared

    static EditionProfile forEdition(EditionCode code);
    // The caption of the history-to-recipient command, from the recipient word as it stands.
    static QString historyToRecipientCaption(const QString &recipientWord);
    // The caption a control gets, or an empty text when the profile leaves it as designed.
    QString captionOf(const QString &control) const;
    const ItemButton *button(const QString &control) const;
    // What an item the slip left empty shows on the alignment test page: the caption of the
    // item button that selects its data number, else "項目" and the number.
    QString sampleText(int dataNumber) const;
};
