#pragma once

#include <QByteArray>
#include <QString>

// Checks that Data is a Qt binary resource image (rcc --binary) that Qt can read without
// leaving the buffer: every node, name and data block that the tree reaches lies inside.
// Qt's own reader trusts the image, so an image from an untrusted file passes here first.
// Compressed files are refused (the Zelwin resources are stored uncompressed). Returns an
// empty text when the image is sound, else what is wrong.
QString CheckRccImage(const QByteArray &Data);
