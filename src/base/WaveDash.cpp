/*
 * Treats the wave dash and the fullwidth tilde as the same character, by turning the first into
 * the second before comparing.
 */
#include "base/WaveDash.h"

#include <QStringList>

namespace WaveDash {

QString normalized(QString text)
{
    text.replace(QChar(kWaveDash), QChar(kFullwidthTilde));
    return text;
}

qsizetype indexIn(const QStringList &list, const QString &text)
{
    // Both sides are normalized, so either spelling may stand in the list or in the text; the
    // first match wins.
    const QString wanted = normalized(text);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (normalized(list.at(i)) == wanted)
            return i;
    }
    return -1;
}

} // namespace WaveDash
