/*
 * Derives and recognises the names of head and language files: the head file is the program's file
 * name with ".lng" in place of its extension, and a language file inserts a dot and a language
 * code before that extension. Each helper strips ".lng" in any letter case, then looks for a code
 * after the last dot of what remains. A name whose last dotted part is no code, such as "my.v2",
 * counts as a program's base name. LangFileLanguage prefers the header's language key and falls
 * back on the file name.
 */
#include "langfile/FileNames.h"

#include "langfile/LangFile.h"
#include "langfile/LangReader.h"
#include "platform/paths.h"

#include <QFileInfo>

#include <algorithm>

QString WithoutLangExtension(const QString &Name)
{
    return Name.endsWith(LangFileExtension, Qt::CaseInsensitive) ? Name.chopped(LangFileExtension.size()) : Name;
}

namespace {

// Where the language code of Name starts (at its dot), or -1.
qsizetype LanguageCodeDot(const QString &Name)
{
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is refused, so ".ru" alone yields no code. For "my.v2" the part "v2" fails
    // IsLanguageCode (its second character is a digit), so the result is -1 and the whole name
    // stays the base name.
    return dot > 0 && IsLanguageCode(Name.mid(dot + 1)) ? dot : -1;
}

} // namespace

QString HeadFileName(const QString &ProgramPath)
{
    return ChangeFileExt(ExtractFileName(ProgramPath), LangFileExtension);
}

QString LanguageFileName(const QString &HeadFile, const QString &Code)
{
    return WithoutLangExtension(HeadFile) + QLatin1Char('.') + Code + LangFileExtension;
}

QString HeadFileOfLanguageFile(const QString &LanguageFile)
{
    // Only "/" separates folders here; with none, lastIndexOf gives -1, nameStart becomes 0 and
    // the folder is empty.
    const qsizetype nameStart = LanguageFile.lastIndexOf(QLatin1Char('/')) + 1;
    const QString folder = LanguageFile.left(nameStart);
    QString base = WithoutLangExtension(LanguageFile.mid(nameStart));
    const qsizetype dot = LanguageCodeDot(base);
    if (dot > 0)
        base.truncate(dot);
    return folder + base + LangFileExtension;
}

bool IsLanguageCode(const QString &Text)
{
    if (Text.size() < 2 || Text.size() > 35)
        return false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'@';
        // The first two characters must be ASCII letters; from the third on, digits, "_", "-" and
        // "@" are also allowed. "pt_BR" passes, while "2x" and "p_" fail.
        if (!letter && (i < 2 || !other))
            return false;
    }
    return true;
}

QString LanguageOfFileName(const QString &FileName)
{
    const QString name = WithoutLangExtension(QFileInfo(FileName).fileName());
    const qsizetype dot = LanguageCodeDot(name);
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString LangFileLanguage(const QStringList &Lines, const QString &Path)
{
    const auto firstSection =
        std::find_if(Lines.cbegin(), Lines.cend(), [](const QString &Line) { return IsSectionLine(Line); });
    // The header is every line before the first section line, or all lines when there is none. The
    // value is trimmed, and one that is no language code falls back on the file name.
    const QString value = LangHeaderValue(QStringList(Lines.cbegin(), firstSection), LanguageKey).trimmed();
    return IsLanguageCode(value) ? value : LanguageOfFileName(Path);
}
