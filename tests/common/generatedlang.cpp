/*
 * Builds the three line lists of one language section by section, varying each entry by its index
 * so that tests meet marked, suffixed, changed and two-line entries, in sizes set by the caller.
 */
#include "generatedlang.h"

TGeneratedLangFiles GenerateLangFiles(int Sections, int EntriesPerSection)
{
    const QStringList header{"; Zelwin Language File.", "Humanize=1", "HumanizedCR=\\r", "HumanizedCRLF=\\r\\n",
                             "HumanizedLF=\\n"};
    // All three files start with the same header lines.
    TGeneratedLangFiles files{header, header, header};
    for (int s = 0; s < Sections; ++s) {
        const QString section = QStringLiteral("[TForm%1]").arg(s);
        files.Language.append(section);
        files.Backup.append(section);
        files.Head.append(section);
        for (int e = 0; e < EntriesPerSection; ++e) {
            const QString name = QStringLiteral("Control%1.Caption").arg(e);
            // Entries 0, 4, 8 and so on get the suffix in the language and head files, not in the
            // backup.
            const QString suffix = e % 4 == 0 ? QStringLiteral("{1}") : QString();
            const QString translation = QStringLiteral("Перевод строки %1 в форме %2").arg(e).arg(s);
            // Entry 0 is both marked and suffixed, since 0 divides by 3 and by 4.
            files.Language.append((e % 3 == 0 ? QStringLiteral("(!)") : QString()) + name + suffix + QLatin1Char('=')
                                  + translation);
            files.Backup.append(name + QLatin1Char('=')
                                + (e % 5 == 0 ? QStringLiteral("Прежний перевод %1").arg(e) : translation));
            // The escaped CR LF here matches the HumanizedCRLF header line.
            files.Head.append(name + suffix + QStringLiteral("=Text of string %1 on form %2\\r\\nsecond line").arg(e).arg(s));
        }
    }
    return files;
}
