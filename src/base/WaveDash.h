#pragma once

#include <QString>

// Text from other systems writes the wave dash of a time band ("14時〜16時") as U+301C, the
// code page 932 world as U+FF5E ("14時～16時"). Both mean the same; this program compares and
// stores U+FF5E.
namespace WaveDash {

inline constexpr char16_t kWaveDash = u'\u301C';
inline constexpr char16_t kFullwidthTilde = u'\uFF5E';

// The text with every U+301C turned into U+FF5E.
QString normalized(QString text);
// The index of text in list, the two dashes counting as one; -1 when it is not there.
qsizetype indexIn(const QStringList &list, const QString &text);

} // namespace WaveDash
