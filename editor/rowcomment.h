#pragma once

#include <QString>

#include <functional>

// The comment for translators of the entry in Row: the ";:" lines of the comment lines straight
// above it, joined by LF; empty when there are none. LineOfRow gives a row's line as the file
// holds it; rows before 1 are never asked for.
QString TranslatorCommentAbove(int Row, const std::function<QString(int Row)> &LineOfRow);
