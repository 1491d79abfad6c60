// The PO writer against GNU gettext's own: random exchange files, written by WritePo and by
// libgettextpo from the same messages, are the same bytes. The texts mix what gettext's writer
// treats specially: escapes, quotes and backslashes, lines longer than the page, words longer
// than a line, wide and combining characters, Unicode's own line breaks, comments of many
// lines, plural forms, previous texts, fuzzy and obsolete messages.

#include "tools/common/exchange.h"
#include "tools/common/exchangeformats.h"
#include "platform/exceptions.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <gettext-po.h>

#include <cstdlib>

namespace {

// Handler for problems libgettextpo reports. Warnings pass; an error or fatal problem ends the
// test process through qFatal, so the expected bytes never come from a write that failed halfway.
void noProblem(int Severity, po_message_t, const char *, size_t, size_t, int, const char *Text)
{
    if (Severity != PO_SEVERITY_WARNING)
        qFatal("libgettextpo: %s", Text);
}
// Handler for problems that involve two messages; it reports only the first message's text.
void noProblem2(int Severity, po_message_t, const char *, size_t, size_t, int, const char *Text, po_message_t,
                const char *, size_t, size_t, int, const char *)
{
    noProblem(Severity, nullptr, nullptr, 0, 0, 0, Text);
}
// Passed to po_file_write, so any problem of the write reaches these handlers.
const po_xerror_handler problemHandler{noProblem, noProblem2};

// The file gettext writes of File's messages: each unit as a message of libgettextpo, as
// translators' tools make it, written byte-wise (the switch for PO files of old tools, which
// takes each byte of the UTF-8 texts for a character).
QByteArray gettextWrites(const ExchangeFile &File, const QString &Path)
{
    const po_file_t po = po_file_create();
    const po_message_iterator_t it = po_message_iterator(po, nullptr);
    const auto message = [](const QString &Msgid) {
        const po_message_t m = po_message_create();
        po_message_set_msgid(m, Msgid.toUtf8().constData());
        return m;
    };
    // The header message has an empty msgid and PoHeaderText as its msgstr. It is inserted first,
    // so the file starts with the "msgid \"\"" that the test checks.
    const po_message_t header = message(QString());
    po_message_set_msgstr(header, PoHeaderText(File).toUtf8().constData());
    po_message_insert(it, header);
    for (const ExchangeUnit &u : File.Units) {
        const po_message_t m = message(u.Source);
        // The unit's Key becomes the msgctxt, so units whose Source is the same stay separate
        // messages.
        po_message_set_msgctxt(m, u.Key.toUtf8().constData());
        if (u.Forms.isEmpty()) {
            po_message_set_msgstr(m, u.Target.toUtf8().constData());
        } else {
            // A plural message uses Source as both msgid and msgid_plural, and each form f goes
            // into msgstr[f].
            po_message_set_msgid_plural(m, u.Source.toUtf8().constData());
            for (qsizetype f = 0; f < u.Forms.size(); ++f)
                po_message_set_msgstr_plural(m, int(f), u.Forms.at(f).toUtf8().constData());
        }
        QStringList comments;
        // A plain unit carries its previous translation unnumbered, and a plural unit carries one
        // numbered line per form, all joined into one translator comment.
        if (u.HasPrevious && u.Forms.isEmpty())
            comments << QStringLiteral("Previous translation: ") + u.Previous;
        for (qsizetype f = 0; u.HasPrevious && f < u.PreviousForms.size(); ++f)
            comments << QStringLiteral("Previous translation [%1]: %2").arg(f).arg(u.PreviousForms.at(f));
        if (!comments.isEmpty())
            po_message_set_comments(m, comments.join(QLatin1Char('\n')).toUtf8().constData());
        // The TranslatorComment goes into the extracted comments, "#." in the file.
        if (!u.TranslatorComment.isEmpty())
            po_message_set_extracted_comments(m, u.TranslatorComment.toUtf8().constData());
        if (!u.PreviousSource.isEmpty()) {
            po_message_set_prev_msgid(m, u.PreviousSource.toUtf8().constData());
            // A plural message also gets the previous text as its previous msgid_plural, as
            // WritePo must write it.
            if (!u.Forms.isEmpty())
                po_message_set_prev_msgid_plural(m, u.PreviousSource.toUtf8().constData());
        }
        // Untranslated maps to fuzzy and Deleted to obsolete ("#~"). Any other state is a plain
        // message.
        po_message_set_fuzzy(m, u.State == ExchangeState::Untranslated);
        po_message_set_obsolete(m, u.State == ExchangeState::Deleted);
        po_message_insert(it, m);
    }
    po_message_iterator_free(it);
    setenv("OLD_PO_FILE_OUTPUT", "1", 1);
    po_file_write(po, QFile::encodeName(Path).constData(), &problemHandler);
    // The variable is set only for this write and removed at once, so nothing else in the process
    // sees it.
    unsetenv("OLD_PO_FILE_OUTPUT");
    po_file_free(po);
    QFile file(Path);
    // The bytes gettext wrote, or an empty array when the file cannot be read, which then fails
    // the startsWith check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray writtenByWritePo(const ExchangeFile &File)
{
    QByteArray bytes;
    // The sink appends each piece in order and returns true to go on; refusedPieceIsReported shows
    // what returning false does.
    WritePo(File, [&bytes](QByteArrayView Piece) {
        bytes.append(Piece);
        return true;
    });
    return bytes;
}

// Random texts of the pieces gettext's writer handles apart.
class TextMaker
{
public:
    // A fixed seed makes each row repeatable, and the row name carries the seed.
    explicit TextMaker(quint32 Seed)
        : m_rng(Seed)
    {
    }
    QString Text(int MaxPieces)
    {
        static const QStringList pieces{
            "word", "слово", "Перевод", "日本語", "翻訳テキスト", "😀", "e\u0301", " ", " ", " ", "  ", "\t", "\n", "\r", "\r\n",
            "\a", "\b", "\f", "\v", "\"", "\\", "\\n", "-", "/", "%s", "(", ")", ",", ".", "\u00A0", "\u00AD", "\u200B",
            "\u2028", "\u2029", "\u0085", "\u3000", "\uFEFF", "\u0001", "\u007F", "anti-disestablishment", "http://example.org/a/b",
            "Слово"};
        QString text;
        // bounded(MaxPieces + 1) gives 0 to MaxPieces pieces, so empty texts occur.
        const int count = int(m_rng.bounded(MaxPieces + 1));
        for (int i = 0; i < count; ++i) {
            const quint32 kind = m_rng.bounded(20);
            // One pick in 20 is a single-letter word of 20 to 119 characters, longer than a line.
            if (kind == 0)
                text += QString(int(m_rng.bounded(20, 120)), QChar(m_rng.bounded(2) ? u'x' : u'ж')); // a word longer than a line
            else
                text += pieces.at(int(m_rng.bounded(quint32(pieces.size()))));
        }
        return text;
    }
    quint32 Bounded(quint32 Highest) { return m_rng.bounded(Highest); }

private:
    QRandomGenerator m_rng;
};

ExchangeFile randomExchange(quint32 Seed, int Units)
{
    TextMaker make(Seed);
    ExchangeFile file;
    file.HeadFile = QStringLiteral("prog.lng");
    // One file in four has no language file or language.
    if (make.Bounded(4) > 0) {
        file.LanguageFile = QStringLiteral("prog.ru.lng");
        file.Language = QStringLiteral("ru");
    }
    // Note holds a random text with its '\n' removed; '\r' and the Unicode line breaks remain.
    file.HeaderKeys = {{QStringLiteral("Humanize"), QStringLiteral("1")}, {QStringLiteral("Note"), make.Text(6).remove(QLatin1Char('\n'))}};
    for (int i = 0; i < Units; ++i) {
        ExchangeUnit u;
        // One key in five gets a random text appended, so keys also hold escapes and line breaks.
        u.Key = QStringLiteral("TForm%1.lbl%2.Caption").arg(i % 7).arg(i) + (make.Bounded(5) ? QString() : make.Text(3));
        // One text in four has up to 60 pieces, so it wraps over several lines.
        u.Source = make.Text(make.Bounded(4) ? 8 : 60);
        u.Target = make.Text(make.Bounded(4) ? 8 : 60);
        // The state is picked from the first three values of ExchangeState.
        u.State = ExchangeState(make.Bounded(3));
        // One unit in six is plural with 1 to 4 forms; each form is empty one time in three, and
        // Target follows the first form.
        if (make.Bounded(6) == 0) {
            const int forms = int(make.Bounded(4)) + 1;
            for (int f = 0; f < forms; ++f)
                u.Forms << (make.Bounded(3) ? make.Text(10) : QString());
            u.Target = u.Forms.constFirst();
        }
        if (make.Bounded(3) == 0) {
            u.HasPrevious = true;
            u.Previous = make.Text(20);
            // Previous forms are made only for existing Forms, one each, so the two lists have the
            // same length.
            for (qsizetype f = 0; f < u.Forms.size(); ++f)
                u.PreviousForms << make.Text(10);
        }
        if (make.Bounded(4) == 0)
            u.PreviousSource = make.Text(30);
        if (make.Bounded(3) == 0)
            u.TranslatorComment = make.Text(12);
        file.Units.append(std::move(u));
    }
    return file;
}

} // namespace

class TestPoWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesAsGettextDoes_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("units");
        for (quint32 seed = 1; seed <= 40; ++seed)
            QTest::addRow("seed %u", seed) << seed << 200;
        // More than one piece of the sink, obsolete messages spread over all of them.
        QTest::newRow("many") << quint32(1000) << 20000;
        // Zero units: the file is the header alone.
        QTest::newRow("header only") << quint32(7) << 0;
    }
    void writesAsGettextDoes()
    {
        QFETCH(quint32, seed);
        QFETCH(int, units);
        QTemporaryDir tmp;
        const ExchangeFile file = randomExchange(seed, units);
        const QByteArray expected = gettextWrites(file, tmp.filePath(QStringLiteral("gettext.po")));
        QVERIFY(expected.startsWith("msgid \"\"\nmsgstr \"\"\n"));
        const QByteArray written = writtenByWritePo(file);
        // On a mismatch, `at` is the first byte that differs. `from` goes back to the start of
        // that message (the last blank line, or 0 when lastIndexOf finds none), and 300 bytes past
        // `at` of both files are printed.
        if (written != expected) {
            qsizetype at = 0;
            while (at < written.size() && at < expected.size() && written.at(at) == expected.at(at))
                ++at;
            const qsizetype from = std::max<qsizetype>(0, written.lastIndexOf("\n\n", at));
            QFAIL(qPrintable(QStringLiteral("differs at byte %1:\n--- written\n%2\n--- gettext\n%3")
                                 .arg(at)
                                 .arg(QString::fromUtf8(written.mid(from, at - from + 300)),
                                      QString::fromUtf8(expected.mid(from, at - from + 300)))));
        }
    }

    // A sink that takes nothing ends the writing with the reason, as a full disk does.
    void refusedPieceIsReported()
    {
        // calls must be 1: WritePo stops at the first refused piece and throws EFCreateError
        // instead of offering more.
        const ExchangeFile file = randomExchange(3, 10);
        int calls = 0;
        QVERIFY_THROWS_EXCEPTION(EFCreateError, WritePo(file, [&calls](QByteArrayView) {
                                     ++calls;
                                     return false;
                                 }));
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestPoWriter)
#include "tst_powriter.moc"
