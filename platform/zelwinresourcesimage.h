#pragma once

#include <QByteArray>
#include <QString>

// Checks that Size bytes at Data are a Qt binary resource image (rcc --binary, format 1 to 3)
// that Qt's reader can walk without leaving them. Qt trusts a registered image completely, so
// every image that comes from a file, or from a section whose contents nobody vouches for,
// passes here before it is registered:
//   - the header is whole, the version known;
//   - the root is a folder, every node reached lies inside, each node is the child of one
//     folder only and after it (so the tree has no cycles), and the nesting is bounded;
//   - every name and every data block lies inside, every name but the root's is a file name
//     (not empty, ".", ".." or holding "/"); no flag is unknown;
//   - no file is compressed (Zelwin resources are stored uncompressed).
// Returns an empty text when the image is sound, else what is wrong.
QString CheckZelwinResourceImage(const uchar *Data, qsizetype Size);
QString CheckZelwinResourceImage(const QByteArray &Data);
