/*
 * Reads the target's ELF section, checks it as a Zelwin resource image and registers it as a Qt
 * resource under MapRoot for the length of ReadTargetContent, so every readResource call sees it
 * only while `registered` lives. It then reads the string table, the version, the forms and an
 * optional tr() table, in that order. Every problem ends in corrupt, which throws ETargetError
 * naming the file.
 */
#include "tools/common/targetcontent.h"

#include "tools/common/elfsection.h"
#include "platform/zelwinresourcesimage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QResource>
#include <QSet>

namespace {

// The root the target's resources are seen under while they are registered; the program's
// own resources, if any, stay apart under ":/zelwin".
const QString MapRoot = QStringLiteral("/zelwintarget");

// Holds its own copy of the image, so the pointer handed to Qt stays valid until the destructor
// unregisters that same pointer; with copying deleted, only one object owns the registration.
class RegisteredImage
{
public:
    explicit RegisteredImage(const QByteArray &image)
        : m_image(image)
    {
        m_registered = QResource::registerResource(data(), MapRoot);
    }
    ~RegisteredImage()
    {
        if (m_registered)
            QResource::unregisterResource(data(), MapRoot);
    }
    RegisteredImage(const RegisteredImage &) = delete;
    RegisteredImage &operator=(const RegisteredImage &) = delete;

    bool isRegistered() const { return m_registered; }

private:
    const uchar *data() const { return reinterpret_cast<const uchar *>(m_image.constData()); }

    const QByteArray m_image;
    bool m_registered = false;
};

[[noreturn]] void corrupt(const QString &path, const QString &what)
{
    throw ETargetError(QStringLiteral("\"%1\" has corrupt Zelwin resources: %2").arg(path, what));
}

// A relative name "strings" opens ":/zelwintarget/zelwin/strings"; when it cannot be opened,
// *found is false and the result is empty.
QByteArray readResource(const QString &relative, bool *found)
{
    QFile file(QLatin1Char(':') + MapRoot + QStringLiteral("/zelwin/") + relative);
    *found = file.open(QIODevice::ReadOnly);
    return *found ? file.readAll() : QByteArray();
}

} // namespace

TargetContent ReadTargetContent(const QString &TargetPath)
{
    const QByteArray image = ReadElfSection(TargetPath, ZelwinSectionName);
    if (const QString problem = CheckZelwinResourceImage(image); !problem.isEmpty())
        corrupt(TargetPath, problem);
    const RegisteredImage registered(image);
    if (!registered.isRegistered())
        corrupt(TargetPath, QStringLiteral("Qt does not accept the resource image"));

    TargetContent content;
    bool found = false;
    const QByteArray strings = readResource(QStringLiteral("strings"), &found);
    if (!found)
        corrupt(TargetPath, QStringLiteral("no string table"));
    bool ok = false;
    QString error;
    content.Strings = ReadStringTable(strings, &ok, &error);
    if (!ok)
        corrupt(TargetPath, error);
    std::sort(content.Strings.begin(), content.Strings.end(),
              [](const ResStringEntry &a, const ResStringEntry &b) { return a.Identifier < b.Identifier; });
    // After the sort, equal identifiers are neighbours, so one pass finds them: identifiers 5, 3,
    // 5 sort to 3, 5, 5, and i = 2 reports 5.
    for (qsizetype i = 1; i < content.Strings.size(); ++i) {
        if (content.Strings[i].Identifier == content.Strings[i - 1].Identifier)
            corrupt(TargetPath, QStringLiteral("identifier %1 is used twice").arg(content.Strings[i].Identifier));
    }

    content.Version = QString::fromUtf8(readResource(QStringLiteral("version"), &found)).trimmed();
    static const QRegularExpression versionRe(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    if (!found || !versionRe.match(content.Version).hasMatch())
        corrupt(TargetPath, QStringLiteral("no version major.minor.release.build"));

    const QString formsDir = QLatin1Char(':') + MapRoot + QStringLiteral("/zelwin/forms");
    const QStringList files = QDir(formsDir).entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        // chopped(3) drops ".ui", so "MainForm.ui" gives class "MainForm"; QDir::Name keeps Forms
        // in name order.
        FormSource form{f.chopped(3), readResource(QStringLiteral("forms/") + f, &found)};
        if (!found)
            corrupt(TargetPath, QStringLiteral("the form %1 cannot be read").arg(f));
        content.Forms.append(form);
    }

    // The tr() table is optional: without it TrTexts stays empty, and only a table that is present
    // but unreadable fails the target.
    const QByteArray trTable = readResource(QStringLiteral("trtexts.ts"), &found);
    if (found && !ReadTrTable(trTable, &content.TrTexts, &error))
        corrupt(TargetPath, error);
    return content;
}
