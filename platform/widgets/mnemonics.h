#pragma once

#include <QString>
#include <QStringList>

// A control's text as it reads: without the "&" that marks its mnemonic ("&&" is one "&").
QString WithoutMnemonic(const QString &Text);

// Texts shown side by side (the buttons of one window) with a mnemonic each, no letter used
// twice: a text keeps the letter its "&" marks when that is still free, else it takes the
// first free initial of a word, else its first free letter or digit; a text with none free
// stays without. Letters are compared without regard to case. Works for any script, so that
// a translated set of texts gets its keys as the original does.
QStringList WithUniqueMnemonics(const QStringList &Texts);
