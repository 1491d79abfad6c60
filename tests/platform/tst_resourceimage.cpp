// The check of a Qt resource image before Qt reads it: a sound image (this test's own Zelwin
// resources, and images built here) passes, and every kind of damage is refused with its reason.
#include "platform/zelwinresources.h"
#include "platform/zelwinresourcesimage.h"

#include <QTest>
#include <QtEndian>

// These mark the bounds of the linker section zelwin_res, which holds this test binary's own
// resource image.
extern "C" const unsigned char __start_zelwin_res[];
extern "C" const unsigned char __stop_zelwin_res[];

namespace {

// Field offsets of the image format: header words, and the parts of a node.
constexpr int TreeOffset = 8, DataOffset = 12, NamesOffset = 16;
// A folder keeps its entry count at 6 and the index of its first entry at 10, and a file keeps its
// data offset at 10, so NodeFirst and NodeData share an offset.
constexpr int NodeName = 0, NodeFlags = 4, NodeCount = 6, NodeFirst = 10, NodeData = 10;

QByteArray OwnImage()
{
    // The image is copied into a byte array, so a test can damage its copy without touching the
    // registered resources.
    return QByteArray(reinterpret_cast<const char *>(__start_zelwin_res), __stop_zelwin_res - __start_zelwin_res);
}

// Every word of the format is big-endian.
quint32 Get32(const QByteArray &image, qsizetype at) { return qFromBigEndian<quint32>(image.constData() + at); }
void Put32(QByteArray &image, qsizetype at, quint32 value) { qToBigEndian<quint32>(value, image.data() + at); }
void Put16(QByteArray &image, qsizetype at, quint16 value) { qToBigEndian<quint16>(value, image.data() + at); }

qsizetype NodeAt(const QByteArray &image, int node)
{
    // From version 2 on, each node takes 22 bytes rather than 14. With the tree at 100, node 3 of
    // a version-2 image starts at 100 + 3 × 22 = 166.
    const int nodeSize = Get32(image, 4) >= 2 ? 22 : 14;
    return qsizetype(Get32(image, TreeOffset)) + qsizetype(node) * nodeSize;
}

// The first node that is a file, by index.
int FirstFile(const QByteArray &image)
{
    // Node 0 is the root, so the scan starts at 1 and stops at the first node whose flags are
    // zero; it has no bound and needs the image to hold a file.
    for (int node = 1;; ++node) {
        if (qFromBigEndian<quint16>(image.constData() + NodeAt(image, node) + NodeFlags) == 0)
            return node;
    }
}

// An image of the given format version in which Depth folders nest, each the one entry of
// the one before; the innermost holds one file. Every node is called Name.
QByteArray NestedImage(int Depth, quint32 Version = 2, const QString &Name = QStringLiteral("d"))
{
    // Version 3 adds a flags word at offset 20 of the header, which makes the header 24 bytes.
    const int nodeSize = Version >= 2 ? 22 : 14;
    const int header = Version >= 3 ? 24 : 20;
    // The one name entry is a 16-bit length, four zero bytes, then the UTF-16 code units; every
    // node's name offset stays 0 and so points here.
    QByteArray names(6 + Name.size() * 2, '\0');
    Put16(names, 0, quint16(Name.size()));
    for (qsizetype i = 0; i < Name.size(); ++i)
        Put16(names, 6 + i * 2, Name.at(i).unicode());
    // The file data is a 32-bit length of 2, followed by those two bytes.
    const QByteArray data = QByteArray::fromHex("00000002") + "hi";
    // The whole header is reserved first, and each offset is written into it as its part is
    // appended, so each offset is the size reached so far.
    QByteArray image = "qres" + QByteArray(header - 4, '\0');
    Put32(image, 4, Version);
    Put32(image, NamesOffset, quint32(image.size()));
    image += names;
    Put32(image, DataOffset, quint32(image.size()));
    image += data;
    Put32(image, TreeOffset, quint32(image.size()));
    // Depth + 1 nodes are built: Depth 2 gives folders 0 and 1, each listing the next node, and
    // file node 2.
    for (int node = 0; node <= Depth; ++node) {
        QByteArray n(nodeSize, '\0');
        // The last node stays all zero: flags 0 make it a file, and its data offset 0 points at
        // the data above.
        if (node < Depth) {
            Put16(n, NodeFlags, 2);
            Put32(n, NodeCount, 1);
            Put32(n, NodeFirst, quint32(node + 1));
        }
        image += n;
    }
    return image;
}

} // namespace

class TestResourceImage : public QObject
{
    Q_OBJECT

private slots:
    void soundImages()
    {
        QVERIFY(OwnImage().startsWith("qres"));
        // An empty string from the check means that the image passed.
        QCOMPARE(CheckZelwinResourceImage(OwnImage()), QString());
        // Each of versions 1 to 3 uses its own node and header sizes, and all of them pass.
        for (quint32 version : {1u, 2u, 3u})
            QCOMPARE(CheckZelwinResourceImage(NestedImage(5, version)), QString());
        // Names that merely contain dots, or non-ASCII letters, are file names; "." and ".." are
        // refused further down.
        for (const QString &name : {QStringLiteral("..."), QStringLiteral(".d"), QStringLiteral("Форма.ui")})
            QCOMPARE(CheckZelwinResourceImage(NestedImage(2, 2, name)), QString());
        // The runtime registered the same image and reads from it.
        QVERIFY(RegisterZelwinResources());
        int major = 0, minor = 0, release = 0, build = 0;
        QVERIFY(ZelwinVersion(&major, &minor, &release, &build));
    }

    void damagedImages_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("reason");

        // Most rows damage a copy of the test's own image, either at its root or at its first
        // file.
        const QByteArray own = OwnImage();
        const qsizetype root = NodeAt(own, 0);
        const qsizetype file = NodeAt(own, FirstFile(own));
        // Each damaged row starts from a fresh copy, so one change does not leak into the next.
        auto damaged = [&](auto change) { QByteArray image = own; change(image); return image; };

        QTest::newRow("empty") << QByteArray() << "holds no Qt resource image";
        // Nineteen bytes are one short of the smallest header.
        QTest::newRow("header cut off") << own.left(19) << "holds no Qt resource image";
        QTest::newRow("other magic") << damaged([](QByteArray &i) { i[3] = 'X'; }) << "holds no Qt resource image";
        QTest::newRow("version 4") << damaged([](QByteArray &i) { Put32(i, 4, 4); }) << "unknown resource image version 4";
        // Cut to 22 bytes, a version-3 image holds only half of its flags word.
        QTest::newRow("version 3 without flags") << NestedImage(1, 3).left(22) << "header is cut off";
        // Version 3 reads a flags word at offset 20, and the value written there is one that the
        // check does not know.
        QTest::newRow("unknown image flags") << damaged([](QByteArray &i) { Put32(i, 4, 3); Put32(i, 20, 0x100); })
                                             << "unknown flags";
        QTest::newRow("tree beyond the end") << damaged([](QByteArray &i) { Put32(i, TreeOffset, 0x7ffffff0); })
                                             << "tree lies outside the image";
        // A file as the root: Qt would read its locale and data offset as a folder's entries.
        QTest::newRow("root is a file") << damaged([&](QByteArray &i) {
            Put16(i, root + NodeFlags, 0);
            Put32(i, root + NodeCount, 0x7fffffff);
            Put32(i, root + NodeData, 0);
        }) << "root of the resource tree is no folder";
        QTest::newRow("folder with 2e9 entries") << damaged([&](QByteArray &i) { Put32(i, root + NodeCount, 0x7fffffff); })
                                                 << "entries of resource folder 0 lie outside the tree";
        // A first entry of 0 makes the root list itself, and this is reported with the same
        // message as entries past the tree.
        QTest::newRow("folder holds itself") << damaged([&](QByteArray &i) { Put32(i, root + NodeFirst, 0); })
                                             << "entries of resource folder 0 lie outside the tree";
        QTest::newRow("entries beyond the tree") << damaged([&](QByteArray &i) { Put32(i, root + NodeFirst, 0x10000000); })
                                                 << "entries of resource folder 0 lie outside the tree";
        // The root is made to claim two entries, and the check must find a node that is listed
        // twice.
        QTest::newRow("node in two folders") << damaged([&](QByteArray &i) { Put32(i, root + NodeCount, 2); })
                                             << "belongs to more than one folder";
        // The root's name offset points far past the names.
        QTest::newRow("name beyond the end") << damaged([&](QByteArray &i) { Put32(i, root + NodeName, 0x7ffffff0); })
                                             << "name of resource node 0 lies outside";
        QTest::newRow("name longer than the image") << damaged([&](QByteArray &i) {
            // The root's name length becomes 65535 code units, which need over 128 KB, more than
            // the image holds.
            Put16(i, qsizetype(Get32(i, NamesOffset)) + Get32(i, root + NodeName), 0xffff);
        }) << "name of resource node 0 lies outside";
        QTest::newRow("data beyond the end") << damaged([&](QByteArray &i) { Put32(i, file + NodeData, 0x7ffffff0); })
                                             << "lies outside the image";
        QTest::newRow("data longer than the image") << damaged([&](QByteArray &i) {
            // The first file's data length becomes 0xfffffff0 bytes.
            Put32(i, qsizetype(Get32(i, DataOffset)) + Get32(i, file + NodeData), 0xfffffff0);
        }) << "lies outside the image";
        // Flag values 1 and 4 both mean compressed data, and either one is refused with the same
        // reason.
        QTest::newRow("compressed file") << damaged([&](QByteArray &i) { Put16(i, file + NodeFlags, 1); }) << "is compressed";
        QTest::newRow("zstd file") << damaged([&](QByteArray &i) { Put16(i, file + NodeFlags, 4); }) << "is compressed";
        // Any node flag bit that the check does not know is refused, as it is in the header.
        QTest::newRow("unknown node flag") << damaged([&](QByteArray &i) { Put16(i, file + NodeFlags, 0x10); }) << "unknown flags";
        // Halving the image leaves offsets that point past its end.
        QTest::newRow("cut in the middle") << own.left(own.size() / 2) << "lies outside";
        // Sixty-five nested folders exceed the depth that the check allows.
        QTest::newRow("nested too deeply") << NestedImage(65) << "nested too deeply";
        QTest::newRow("entry named .") << NestedImage(2, 2, QStringLiteral(".")) << "has a name that is no file name";
        QTest::newRow("entry named ..") << NestedImage(2, 2, QStringLiteral("..")) << "has a name that is no file name";
        QTest::newRow("entry with a slash") << NestedImage(2, 2, QStringLiteral("a/b")) << "has a name that is no file name";
        // An empty name is refused too.
        QTest::newRow("entry without a name") << NestedImage(2, 2, QString()) << "has a name that is no file name";
        QTest::newRow("cycle back to the root") << [] {
            QByteArray image = NestedImage(3);
            // NestedImage(3) has folders 0 to 2 and file 3; pointing folder 2 back at node 0 forms
            // a loop, which is reported as folder 2's entries lying outside the tree.
            Put32(image, NodeAt(image, 2) + NodeFirst, 0);
            return image;
        }() << "entries of resource folder 2 lie outside the tree";
    }

    void damagedImages()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, reason);
        const QString problem = CheckZelwinResourceImage(image);
        // The reason only needs to be part of the message, and the full message is printed when it
        // does not match.
        QVERIFY2(problem.contains(reason), qPrintable(problem));
    }

    // The overload taking a pointer and a size must refuse a null pointer, even with a nonzero
    // size.
    void nullImage() { QVERIFY(!CheckZelwinResourceImage(nullptr, 100).isEmpty()); }
};

QTEST_GUILESS_MAIN(TestResourceImage)
#include "tst_resourceimage.moc"
