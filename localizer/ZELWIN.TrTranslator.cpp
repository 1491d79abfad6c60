#include "localizer/ZELWIN.TrTranslator.h"

#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"
#include "langfile/ValueEncoding.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace {

QByteArrayView View(const char *text)
{
    return text ? QByteArrayView(text) : QByteArrayView();
}

// A translator whose texts were put in force before the application object existed: Qt keeps
// translators only in that object, so it is installed as soon as the object is made.
TTrTranslator *WaitingForApplication = nullptr;

} // namespace

QString DuplicateLineReport(const QString &Line)
{
    return QStringLiteral("Duplicate line in language file:") + CRLF + QLatin1Char('"') + Line + QLatin1Char('"') + CRLF
        + QStringLiteral("Only the first one is used.");
}

QString MarkedLineReport(QStringView Line, const TLangEntry &Entry, const QString &ObsoleteAdvice)
{
    const auto report = [Line](const QString &What, const QString &Advice) {
        return What + CRLF + QLatin1Char('"') + Line.toString() + QLatin1Char('"') + CRLF + Advice;
    };
    if (Entry.IsDeleted())
        return report(QStringLiteral("Obsolete line in language file:"), ObsoleteAdvice);
    if (Entry.IsUntranslated())
        return report(QStringLiteral("Untranslated line in language file:"), QStringLiteral("You have to translate it!"));
    return QString();
}

TTrTranslator::TTrTranslator(TReport Report, QObject *Parent)
    : QTranslator(Parent), Report(std::move(Report))
{
}

TTrTranslator::~TTrTranslator()
{
    if (WaitingForApplication == this)
        WaitingForApplication = nullptr;
    if (Installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(this);
}

void TTrTranslator::BeginLoad(const QString &Language)
{
    Loading = TTexts{{}, PluralRuleOf(Language), {}};
}

void TTrTranslator::LoadSection(TLangReader &Reader, const ValueEncoding &Encoding)
{
    for (TLangLine line; Reader.NextEntry(&line);) {
        const TLangEntry entry = line.Entry();
        if (entry.BeginsWithParenthesis()) {
            if (const QString report = MarkedLineReport(line.Text, entry, QStringLiteral("You have to remove it!"));
                !report.isEmpty())
                Report(line.Number, report);
            continue;
        }
        quint64 key = 0;
        int form = -1;
        const qsizetype brace = entry.Name.indexOf(u'{');
        if (!ParseTrEntryName((brace < 0 ? entry.Name : entry.Name.first(brace)).toString(), &key, &form)) {
            Report(line.Number, QStringLiteral("Bad tr() text key in language file: ") + QLatin1Char('"') + line.Text.toString()
                                    + QLatin1Char('"'));
            continue;
        }
        // The head file's "#n" stands for every form and translates none.
        if (form < 0 && entry.Name.contains(u'#'))
            continue;
        const qsizetype at = form < 0 ? 0 : form;
        if (!Loading.Table.Add(key, int(at), form >= 0, entry.Value)) {
            Report(line.Number, DuplicateLineReport(line.Text.toString()));
            continue;
        }
        // A humanized value always decodes; one in the source-literal form is decoded now as
        // well, so that a file with a value that does not decode fails to load as a whole.
        if (!Encoding.Humanize)
            Encoding.Decode(entry.Value.toString(), CRLF);
    }
    Loading.Encoding = Encoding;
}

void TTrTranslator::UseTable(TTrTextTable Table, const ValueEncoding &Encoding)
{
    Loading.Table = std::move(Table);
    Loading.Encoding = Encoding;
}

void TTrTranslator::Publish()
{
    Loading.Table.Squeeze();
    fTexts.Publish(std::make_shared<const TTexts>(std::exchange(Loading, TTexts{{}, PluralRuleOf(QString()), {}})));
    Announce();
}

bool TTrTranslator::isEmpty() const
{
    const TTexts *texts = fTexts.Current();
    return !texts || texts->Table.IsEmpty();
}

void TTrTranslator::InstallAtStart()
{
    if (TTrTranslator *translator = std::exchange(WaitingForApplication, nullptr))
        translator->Announce();
}

void TTrTranslator::Announce()
{
    if (!QCoreApplication::instance()) {
        static const bool atStart = [] {
            qAddPreRoutine(InstallAtStart);
            return true;
        }();
        Q_UNUSED(atStart);
        WaitingForApplication = this;
        return;
    }
    // The translator stays installed from one file to the next, so that a tr() on another
    // thread never finds it missing; the windows are told of the new texts as Qt tells them of
    // an installed translator. Qt keeps an installed translator even when it reports it
    // empty, so the flag follows the calls, not their result.
    const bool wasInstalled = Installed;
    if (Installed && !Wanted()) {
        QCoreApplication::removeTranslator(this);
        Installed = false;
    } else if (!Installed && Wanted()) {
        QCoreApplication::installTranslator(this);
        Installed = true;
    } else if (Installed) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    if (wasInstalled || Installed)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void TTrTranslator::SetShownNote(TShownNote Note)
{
    fShownNote.store(Note, std::memory_order_release);
    Announce();
}

QString TTrTranslator::translate(const char *Context, const char *SourceText, const char *Disambiguation, int N) const
{
    const TShownNote note = fShownNote.load(std::memory_order_acquire);
    if (!SourceText || (!note && isEmpty()))
        return QString();
    const quint64 key = TrKey(View(Context), View(SourceText), View(Disambiguation));
    QString text = Translation(key, N);
    if (note)
        note(Context, key, text.isNull() ? QString::fromUtf8(SourceText) : text);
    return text;
}

QString TTrTranslator::Translation(quint64 Key, int N) const
{
    const TTexts *texts = fTexts.Current();
    if (!texts)
        return QString();
    const TTrTextTable::TText *text = texts->Table.Find(Key);
    if (!text)
        return QString();
    // A plural text lacking the form a count needs shows the program's own text, whichever form
    // is missing.
    const qsizetype form = N >= 0 && text->Plural() ? PluralFormIndex(texts->Rule, N) : 0;
    const QStringView value = texts->Table.Value(*text, form);
    if (value.isEmpty())
        return QString();
    // Most values hold no line break: they are their own text, and need no decoding.
    if (texts->Encoding.IsOwnText(value))
        return value.toString();
    QString decoded = texts->Encoding.Decode(value.toString(), CRLF);
    return decoded.isEmpty() ? QString() : decoded;
}
