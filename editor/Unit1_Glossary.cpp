// The project's glossary in the window: its import, its terms in the hint of a row and the
// check of their translation.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "app/MyMessage.h"
#include "editor/glossary.h"
#include "langfile/FileNames.h"
#include "platform/dialogs.h"
#include "platform/resstrings.h"

#include <QFileInfo>

void TForm1::connectGlossaryHandlers()
{
    connect(ImportGlossary, &QAction::triggered, this, &TForm1::ImportGlossaryClick);
}

QString TForm1::glossaryPath() const
{
    const QString language = LangFileLanguage(StringListHeader, Dir_lng + sComboBox2->currentText());
    // A project never saved has no place of its own yet.
    if (language.isEmpty() || !QFileInfo(FileNameProject).isFile())
        return {};
    return GlossaryPath(FileNameProject, language);
}

std::shared_ptr<const TGlossary> TForm1::glossary() const
{
    return m_glossaryFile.Get(glossaryPath());
}

// Edit menu: terms from a CSV or TBX file into the glossary of the file's language.
void TForm1::ImportGlossaryClick()
{
    const QString path = glossaryPath();
    if (path.isEmpty()) {
        Mess(this, ResStr(Unit1::rsGlossaryNeedsProject), MessageCaption, mbOk);
        return;
    }
    const QString in = OpenFileDialog(this, ResStr(Unit1::rsGlossaryImportCaption), QFileInfo(FileNameProject).path(),
                                      ResStr(Unit1::rsGlossaryImportFilter));
    if (in.isEmpty())
        return;
    int count = 0;
    QString error;
    if (!::ImportGlossary(path, in, QString(), LangFileLanguage(StringListHeader, Dir_lng + sComboBox2->currentText()),
                          &count, &error)) {
        Mess(this, ResStr(Unit1::rsGlossaryNotImported) + QStringLiteral(":<br><br>") + PlainTextMessage(error),
             MessageCaption, mbOk);
        return;
    }
    StatusBar(ResStr(Unit1::rsGlossaryImported) + QStringLiteral(": ") + QString::number(count), spMessage);
    // The marks of the check follow the new terms.
    StringGrid1->viewport()->update();
}

QList<TTermMatch> TForm1::cellTerms(int Col, int Row, const QString &LookText) const
{
    if (Col != GridColumns.Sour || Row < 1)
        return {};
    return TermsInCell(*glossary(), LookText);
}

QString TForm1::glossaryHint(int Row) const
{
    const std::shared_ptr<const TGlossary> terms = glossary();
    // A glossary that cannot be read says so where its terms would stand.
    if (!m_glossaryFile.Error().isEmpty())
        return QStringLiteral("<b>") + ResStr(Unit1::rsGlossaryNotRead) + QStringLiteral(":</b><br>")
               + m_glossaryFile.Error().toHtmlEscaped();
    if (terms->IsEmpty())
        return {};
    const QString program = ValueDecoderFromHeader(StringListHeader)(StringGrid1->Cells(GridColumns.Sour, Row));
    QStringList lines;
    QList<int> shown;
    for (const TTermMatch &m : terms->Find(program)) {
        if (shown.contains(m.Term))
            continue;
        shown.append(m.Term);
        const TGlossaryTerm &t = terms->Terms().at(m.Term);
        QString line = t.Source.toHtmlEscaped() + QStringLiteral(" — <b>") + t.Translation.toHtmlEscaped() + QStringLiteral("</b>");
        if (!t.Note.isEmpty())
            line += QStringLiteral(" (") + t.Note.toHtmlEscaped() + QLatin1Char(')');
        lines.append(line);
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("<b>") + ResStr(Unit1::rsGlossaryTerms) + QStringLiteral("</b><br>") + lines.join(QStringLiteral("<br>"));
}
