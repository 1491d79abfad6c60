#include "langfile/TrTexts.h"

#include "langfile/FileNames.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/ures.h>

#include <algorithm>
#include <array>
#include <string_view>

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

// CLDR's plural categories in CLDR's order.
constexpr std::array<std::u16string_view, 6> Categories{u"zero", u"one", u"two", u"few", u"many", u"other"};
enum Category : quint8 { Zero, One, Two, Few, Many, Other };
using TCategoryOrder = std::array<Category, Categories.size()>;

// The form order of a language's file. gettext's Plural-Forms and Qt Linguist's numerus forms
// list the forms in CLDR's order, leaving out the categories the language lacks:
//   ru, uk, be, pl        one (1, 21, ...), few (2-4, 22-24, ...), many (0, 5-20, 25-30, ...)
//   cs, sk                one (1), few (2-4), other
//   hr, sr, bs            one, few, other
//   lt                    one (1, 21, ...), few (2-9, 22-29, ...), other (0, 10-20, 30, ...)
//   sl                    one (1, 101, ...), two (2, 102, ...), few (3-4, 103-104, ...), other
//   ro                    one (1), few (0, 2-19, 101-119, ...), other
//   ar                    zero, one, two, few (3-10, 103-110, ...), many (11-99, 111-199, ...), other
//   ga                    one, two, few (3-6), many (7-10), other
//   de, en, es, it, ...   one (1), other
//   fr, pt, pt_BR         one (0, 1), other
//   ja, zh, ko, ...       other (a single form)
// Latvian is the exception: both put the form of 0 last (one, other, zero), and so does the
// language file.
// The categories are CLDR's wherever Qt Linguist's table has fewer or more forms: Irish has
// five as in gettext (Qt Linguist three), Welsh six (five), Maltese five (four), Hebrew three,
// with the dual (two), Macedonian and Tagalog two (three each), and Latvian's zero is CLDR's
// (0, 10-20, 30, ...; Qt Linguist's is 0 alone).
constexpr TCategoryOrder CldrOrder{Zero, One, Two, Few, Many, Other};
constexpr TCategoryOrder LatvianOrder{One, Other, Zero, Two, Few, Many};

// Counts below this have their form in a table; ICU answers for the rest.
constexpr quint32 SmallCounts = 1000;

Category CategoryOf(const icu::UnicodeString &Keyword)
{
    for (std::size_t i = 0; i < Categories.size(); ++i) {
        if (Keyword.compare(Categories[i].data(), int32_t(Categories[i].size())) == 0)
            return Category(i);
    }
    return Other;
}

// Whether ICU has plural rules of its own for a language; for any other it answers with its
// root rule (a single form).
bool HasPluralRules(const char *Language)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUResourceBundlePointer plurals(ures_openDirect(nullptr, "plurals", &status));
    const icu::LocalUResourceBundlePointer locales(ures_getByKey(plurals.getAlias(), "locales", nullptr, &status));
    int32_t length = 0;
    ures_getStringByKey(locales.getAlias(), Language, &length, &status);
    return U_SUCCESS(status);
}

} // namespace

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

struct TPluralRule::TForms
{
    TForms(std::unique_ptr<const icu::PluralRules> IcuRules, const TCategoryOrder &Order)
        : Rules(std::move(IcuRules))
    {
        std::array<Category, SmallCounts> categories;
        std::array<bool, Categories.size()> reached{};
        for (quint32 n = 0; n < SmallCounts; ++n) {
            categories[n] = CategoryOf(Rules->select(int32_t(n)));
            reached[categories[n]] = true;
        }
        constexpr quint8 none = 0xff;
        OfCategory.fill(none);
        for (const Category c : Order) {
            if (reached[c])
                OfCategory[c] = quint8(Count++);
        }
        // A category only millions or fractions reach shares the form of "other", or has the
        // last form when the language has no "other" for whole counts.
        const quint8 rest = OfCategory[Other] != none ? OfCategory[Other] : quint8(Count - 1);
        std::replace(OfCategory.begin(), OfCategory.end(), none, rest);
        for (quint32 n = 0; n < SmallCounts; ++n)
            Small[n] = OfCategory[categories[n]];
    }

    int Of(quint32 N) const
    {
        // ICU's rules are immutable once made: select() may run in any number of threads.
        return N < SmallCounts ? Small[N] : OfCategory[CategoryOf(Rules->select(double(N)))];
    }

    const std::unique_ptr<const icu::PluralRules> Rules;
    std::array<quint8, SmallCounts> Small;
    std::array<quint8, Categories.size()> OfCategory;
    int Count = 0;
};

TPluralRule::TPluralRule(std::shared_ptr<const TForms> Forms)
    : Forms(std::move(Forms))
{
}

TPluralRule PluralRuleOf(const QString &Language)
{
    if (!IsLanguageCode(Language))
        return TPluralRule::NotOne;
    // A POSIX modifier ("sr@latin") names a script or variant, never another plural rule, and
    // ICU would take it for a malformed keyword.
    const QByteArray code = Language.section(QLatin1Char('@'), 0, 0).toLatin1();
    const icu::Locale locale(code.constData());
    if (locale.isBogus() || !HasPluralRules(locale.getLanguage()))
        return TPluralRule::NotOne;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<const icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status) || !rules)
        return TPluralRule::NotOne;
    const TCategoryOrder &order = std::string_view(locale.getLanguage()) == "lv" ? LatvianOrder : CldrOrder;
    return TPluralRule(std::make_shared<const TPluralRule::TForms>(std::move(rules), order));
}

int PluralFormCount(const TPluralRule &Rule)
{
    return Rule.Forms ? Rule.Forms->Count : 2;
}

int PluralFormIndex(const TPluralRule &Rule, int N)
{
    const quint32 n = N < 0 ? 0u - quint32(N) : quint32(N);
    return Rule.Forms ? Rule.Forms->Of(n) : n == 1 ? 0 : 1;
}
