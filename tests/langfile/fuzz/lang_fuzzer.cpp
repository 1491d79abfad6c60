// libFuzzer target for the value codec and the language-file readers.
//
// Every input is read the way each reader reads a file, split into lines, and each line's
// value is run through every decoder. Invariants checked (abort on violation):
//   - decoders raise only EDelphiToStringError / Exception, never anything else;
//   - StringToDelphi round-trips through DelphiToString and DelphiToStringEx;
//   - the writer's bytes read back (editor reader, runtime reader) to the same lines;
//   - the file readers and the chunked line decoding give what the whole-text decoders give;
//   - a file's first bytes say whether its first line is the signature line as the editor
//     reader's first line does.
#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        fprintf(stderr, "lang_fuzzer: invariant violated: %s\n", what);
        abort();
    }
}

void Decoders(const QString &value, const QString &cr, const QString &crlf, const QString &lf)
{
    try {
        DelphiToString(value);
    } catch (const EDelphiToStringError &e) {
        Check(e.Position >= 1 && e.Position <= value.size(), "EDelphiToStringError position in range");
        Check(e.PartialResult.size() <= value.size(), "partial result not longer than the value");
    } catch (const Exception &) {
    }
    try {
        DelphiToStringEx(value);
    } catch (const EDelphiToStringError &) {
        Check(false, "EDelphiToStringError escaped DelphiToStringEx");
    } catch (const Exception &) {
    }
    HumanizedToString(value, cr, crlf, lf, QStringLiteral("\r"));
    HumanizedToString(value, cr, cr, lf, QStringLiteral("\r\n"));
    try {
        LngToString(value, value.size() & 1, cr, crlf, lf, QStringLiteral("\r"));
    } catch (const EDelphiToStringError &) {
        Check(false, "EDelphiToStringError escaped LngToString");
    } catch (const Exception &) {
    }
    const QString encoded = StringToDelphi(value);
    Check(DelphiToString(encoded) == value, "StringToDelphi -> DelphiToString round trip");
    Check(DelphiToStringEx(encoded) == value, "StringToDelphi -> DelphiToStringEx round trip");
    StringToHumanized(value, cr, crlf, lf);
}

void Lines(const QStringList &lines)
{
    // Sequences taken from the input itself, so that the humanized decoder meets real matches.
    QString cr = QStringLiteral("\\"), crlf = QStringLiteral("\\"), lf = QStringLiteral("\\");
    if (!lines.isEmpty()) {
        const QString &first = lines.first();
        cr = first.left(1);
        crlf = first.mid(1, 2);
        lf = first.mid(3, 1);
    }
    for (const QString &line : lines) {
        QString rest = line;
        SplitBy(rest, QStringLiteral("="));
        Decoders(rest, cr, crlf, lf);
        Decoders(line, cr, crlf, lf);
    }
    bool found = false;
    LangHeaderValue(lines, QStringLiteral("Humanize"), &found);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const int codePages[] = {1251, 1252, 1250, 1253, 1254, 1255, 1256, 1257, 1258,
                                    874, 932, 936, 949, 950, 12345};
    const int codePage = codePages[size ? data[0] % 15 : 0];

    const QStringList editorLines = SplitLangLines(DecodeEditorLangBytes(bytes, codePage));
    const QStringList runtimeLines = SplitLangLines(DecodeRuntimeLangBytes(bytes));
    // The readers' line-by-line decoding agrees with decoding the whole text.
    Check(DecodeEditorLangLines(bytes, codePage) == editorLines, "editor lines");
    Check(DecodeRuntimeLangLines(bytes) == runtimeLines, "runtime lines");
    for (const QString &line : editorLines)
        Check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), "no break in a line");
    // The tools' check of a file's first bytes agrees with the first line the editor reads.
    Check(LangFileStartIsSigned(QByteArrayView(bytes).first(qMin(bytes.size(), LangSignatureProbeSize)))
              == (!editorLines.isEmpty() && editorLines.first() == LangSignature),
          "signature at the start = signature line");
    Lines(editorLines);
    Lines(runtimeLines);

    // The bytes as raw UTF-16 code units: lone surrogates and every other unit reach the codec.
    QString raw(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        raw[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    Lines(SplitLangLines(raw));

    // Writer against readers: the runtime's lines are valid UTF-16, so they survive UTF-8.
    const QByteArray written = EncodeLangFile(runtimeLines);
    Check(SplitLangLines(DecodeEditorLangBytes(written, codePage)) == runtimeLines, "writer -> editor reader");
    Check(SplitLangLines(DecodeRuntimeLangBytes(written)) == runtimeLines, "writer -> runtime reader");

    // Now and then through real files, to keep the file readers and the writer in the run.
    if (size % 32 == 7) {
        static const QString dir = QDir::tempPath() + QStringLiteral("/lang_fuzzer.") + QString::number(getpid());
        static const bool made = QDir().mkpath(dir);
        (void)made;
        const QString path = dir + QStringLiteral("/input.lng");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) {
            f.close();
            SetAnsiCodePageForTesting(codePage);
            Check(ReadEditorLangFile(path) == editorLines, "ReadEditorLangFile = decoder");
            bool ok = false;
            Check(ReadRuntimeLangFile(path, &ok) == runtimeLines && ok, "ReadRuntimeLangFile = decoder");
            WriteLangFile(path, runtimeLines);
            Check(ReadRuntimeLangFile(path, &ok) == runtimeLines, "WriteLangFile -> ReadRuntimeLangFile");
            QFile::remove(path);
        }
    }
    return 0;
}
