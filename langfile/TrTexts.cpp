#include "langfile/TrTexts.h"

#include <QFileInfo>

namespace {

constexpr quint64 FnvOffset = 14695981039346656037ULL;
constexpr quint64 FnvPrime = 1099511628211ULL;

quint64 Fnv(quint64 h, QByteArrayView bytes)
{
    for (const char c : bytes) {
        h ^= quint8(c);
        h *= FnvPrime;
    }
    return h * FnvPrime; // the zero byte that ends each part
}

} // namespace

TPluralRule PluralRuleOf(const QString &Language)
{
    const QString code = Language.toLower();
    const QString base = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    if (code == QLatin1String("pt_br") || code == QLatin1String("pt-br") || base == QLatin1String("fr"))
        return TPluralRule::OverOne;
    static const QStringList one{QStringLiteral("ja"), QStringLiteral("zh"), QStringLiteral("ko"), QStringLiteral("vi"),
                                 QStringLiteral("th"), QStringLiteral("id"), QStringLiteral("ms")};
    static const QStringList slavic{QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("be"), QStringLiteral("sr"),
                                    QStringLiteral("hr"), QStringLiteral("bs")};
    if (one.contains(base))
        return TPluralRule::One;
    if (slavic.contains(base))
        return TPluralRule::EastSlavic;
    if (base == QLatin1String("pl"))
        return TPluralRule::Polish;
    if (base == QLatin1String("cs") || base == QLatin1String("sk"))
        return TPluralRule::Czech;
    return TPluralRule::NotOne;
}

QString TrSectionContext(const QString &SectionName)
{
    if (!SectionName.startsWith(TrSectionPrefix))
        return QString();
    return SectionName.mid(TrSectionPrefix.size());
}

quint64 TrKey(QByteArrayView Context, QByteArrayView Source, QByteArrayView Disambiguation)
{
    return Fnv(Fnv(Fnv(FnvOffset, Context), Source), Disambiguation);
}

QString TrKeyText(quint64 Key)
{
    return QStringLiteral("%1").arg(Key, 16, 16, QLatin1Char('0'));
}

bool ParseTrEntryName(const QString &Name, quint64 *Key, int *Form)
{
    if (Name.size() < 16)
        return false;
    for (qsizetype i = 0; i < 16; ++i) {
        const QChar c = Name[i];
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    *Key = Name.left(16).toULongLong(nullptr, 16);
    *Form = -1;
    if (Name.size() == 16)
        return true;
    const QString suffix = Name.mid(16);
    if (suffix == TrPluralHeadSuffix)
        return true;
    if (!suffix.startsWith(QLatin1Char('#')) || suffix.size() > 3)
        return false;
    bool ok = false;
    const int form = suffix.mid(1).toInt(&ok);
    if (!ok || form < 0 || !suffix[1].isDigit())
        return false;
    *Form = form;
    return true;
}

int PluralFormCount(TPluralRule Rule)
{
    switch (Rule) {
    case TPluralRule::One:
        return 1;
    case TPluralRule::NotOne:
    case TPluralRule::OverOne:
        return 2;
    default:
        return 3;
    }
}

int PluralFormIndex(TPluralRule Rule, int N)
{
    const int n = N < 0 ? -N : N;
    const int n10 = n % 10;
    const int n100 = n % 100;
    const bool fewEnding = n10 >= 2 && n10 <= 4 && (n100 < 10 || n100 >= 20);
    switch (Rule) {
    case TPluralRule::One:
        return 0;
    case TPluralRule::NotOne:
        return n == 1 ? 0 : 1;
    case TPluralRule::OverOne:
        return n <= 1 ? 0 : 1;
    case TPluralRule::EastSlavic:
        return n10 == 1 && n100 != 11 ? 0 : fewEnding ? 1 : 2;
    case TPluralRule::Polish:
        return n == 1 ? 0 : fewEnding ? 1 : 2;
    case TPluralRule::Czech:
        return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2;
    }
    return 0;
}

QString LanguageOfFileName(const QString &FileName)
{
    QString name = QFileInfo(FileName).fileName();
    if (name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        name.chop(4);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}
