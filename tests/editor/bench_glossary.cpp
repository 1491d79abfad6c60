// Benchmark (not a test): the "term translated otherwise" check over a whole file, the way the
// checks table runs it: 100 000 program texts of a few words against a glossary of 5 000
// terms. Prints the time of the whole pass and the matches it found.
#include "benchtiming.h"

#include "editor/glossary.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int Terms = 5000;
    constexpr int Texts = 100000;

    QList<TGlossaryTerm> terms;
    for (int i = 0; i < Terms; ++i)
        terms.append({QStringLiteral("term%1 word").arg(i), QStringLiteral("термин%1").arg(i), {}});
    TGlossary glossary;
    glossary.Add(terms);

    QStringList texts;
    for (int i = 0; i < Texts; ++i)
        texts.append(QStringLiteral("Open the Term%1 Word of file %2, then save it").arg(i * 7 % (2 * Terms)).arg(i));

    qsizetype found = 0;
    const qint64 ms = BestOfMs(3, [&] {
        found = 0;
        for (const QString &text : texts)
            found += glossary.TranslatedOtherwise(text, QStringLiteral("Открыть файл")).size();
        return true;
    });
    std::printf("%d texts against %d terms: %lld ms, %lld terms translated otherwise\n", Texts, Terms, ms,
                static_cast<long long>(found));
    return 0;
}
