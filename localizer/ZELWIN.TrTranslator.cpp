#include "localizer/ZELWIN.TrTranslator.h"

#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QByteArrayView View(const char *text)
{
    return text ? QByteArrayView(text) : QByteArrayView();
}

// A translator whose texts were put in force before the application object existed: Qt keeps
// translators only in that object, so it is installed as soon as the object is made.
TTrTranslator *WaitingForApplication = nullptr;

} // namespace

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
    Loading.clear();
    LoadingRule = PluralRuleOf(Language);
}

void TTrTranslator::LoadSection(const QStringList &List, qsizetype &Index, bool Humanize, const QString &CRSeq,
                                const QString &CRLFSeq, const QString &LFSeq)
{
    for (; Index < List.size(); ++Index) {
        const QString &line = List[Index];
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')))
            break;
        if (line.startsWith(QLatin1Char('('))) {
            if (line.startsWith(DeletedPrefix))
                Report(QStringLiteral("Obsolete line in language file:") + CRLF + QLatin1Char('"') + line + QLatin1Char('"')
                       + CRLF + QStringLiteral("You have to remove it!"));
            else if (line.startsWith(UntranslatedPrefix))
                Report(QStringLiteral("Untranslated line in language file:") + CRLF + QLatin1Char('"') + line + QLatin1Char('"')
                       + CRLF + QStringLiteral("You have to translate it!"));
            continue;
        }
        QString value = line;
        const QString name = SplitBy(value, QStringLiteral("="));
        quint64 key = 0;
        int form = -1;
        QString version = name;
        if (!ParseTrEntryName(SplitBy(version, QStringLiteral("{")), &key, &form)) {
            Report(QStringLiteral("Bad tr() text key in language file: ") + QLatin1Char('"') + line + QLatin1Char('"'));
            continue;
        }
        // The head file's "#n" stands for every form and translates none.
        if (form < 0 && name.contains(QLatin1Char('#')))
            continue;
        const QString text = LngToString(value, Humanize, CRSeq, CRLFSeq, LFSeq, CRLF);
        TForms &forms = Loading[key];
        const qsizetype at = form < 0 ? 0 : form;
        if (forms.size() <= at)
            forms.resize(at + 1);
        forms[at] = text;
    }
}

void TTrTranslator::Publish()
{
    fTexts = std::move(Loading);
    Loading.clear();
    fRule = LoadingRule;
    Announce();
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
    // Removing and installing are how Qt sends LanguageChange. Qt keeps an installed
    // translator even when it reports it empty, so the flag follows the calls, not their result.
    const bool wasInstalled = Installed;
    if (Installed) {
        QCoreApplication::removeTranslator(this);
        Installed = false;
    }
    if (!fTexts.isEmpty()) {
        QCoreApplication::installTranslator(this);
        Installed = true;
    }
    if (wasInstalled || Installed)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

QString TTrTranslator::translate(const char *Context, const char *SourceText, const char *Disambiguation, int N) const
{
    if (!SourceText || fTexts.isEmpty())
        return QString();
    const auto it = fTexts.constFind(TrKey(View(Context), View(SourceText), View(Disambiguation)));
    if (it == fTexts.cend())
        return QString();
    const qsizetype form = N >= 0 && it->size() > 1 ? PluralFormIndex(fRule, N) : 0;
    if (form >= it->size() || it->at(form).isEmpty())
        return QString();
    return it->at(form);
}
