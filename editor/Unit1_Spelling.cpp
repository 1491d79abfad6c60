// Spell checking in the window: the dictionary of the shown file's language, the underlined
// words of the cell editor, their suggestions and "add to dictionary" on its context menu.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/spelling.h"
#include "langfile/FileNames.h"
#include "platform/resstrings.h"
#include "platform/seam.h"

#include <QFileInfo>
#include <QMenu>
#include <QTextBlock>

void TForm1::connectSpellingHandlers()
{
    m_spellHighlighter = new TSpellHighlighter(sMemo1->document());
    sMemo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sMemo1, &QWidget::customContextMenuRequested, this, &TForm1::sMemo1ContextPopup);
}

QString TForm1::shownLanguage() const
{
    return LangFileLanguage(StringListHeader, Dir_lng + sComboBox2->currentText());
}

std::shared_ptr<TSpeller> TForm1::speller() const
{
    const QString language = shownLanguage();
    if (language == m_spellerLanguage)
        return m_speller;
    m_spellerLanguage = language;
    m_speller = TSpeller::ForLanguage(language);
    if (m_speller && QFileInfo(FileNameProject).isFile()) {
        TAcceptedWords accepted;
        QString error;
        if (accepted.Load(AcceptedWordsPath(FileNameProject, language), &error)) {
            for (const QString &word : accepted.Words())
                m_speller->Accept(word);
        }
    }
    return m_speller;
}

// The cell editor opened: a translation is spell checked in its language; a language without
// a dictionary is named once in the status line.
void TForm1::prepareSpelling()
{
    const bool translation = FCol == GridColumns.Dest && !sMemo1->isReadOnly();
    const std::shared_ptr<TSpeller> dictionary = translation ? speller() : nullptr;
    m_spellHighlighter->SetSpeller(dictionary);
    const QString language = shownLanguage();
    if (translation && !dictionary && !language.isEmpty() && !m_spellingUnavailable.contains(language)) {
        m_spellingUnavailable.insert(language);
        StatusBar(ResStr(Unit1::rsSpellingNoDictionary) + QStringLiteral(": ") + language, spMessage);
    }
}

// The cell editor's context menu (Pos in its viewport): for a word the dictionary does not
// know, its suggestions and "add to dictionary" above the editor's own commands.
void TForm1::sMemo1ContextPopup(const QPoint &Pos)
{
    // The menu stays after this call while it is open; the next one replaces it.
    delete m_spellingMenu;
    QMenu *menu = sMemo1->createStandardContextMenu(Pos);
    menu->setParent(this, menu->windowFlags());
    menu->setObjectName(QStringLiteral("SpellingMenu"));
    m_spellingMenu = menu;
    QTextCursor at = sMemo1->cursorForPosition(Pos);
    const TSpeller *dictionary = m_spellHighlighter->Speller();
    const QString block = at.block().text();
    const int column = at.positionInBlock();
    TWordSpan word{};
    bool found = false;
    if (dictionary) {
        for (const TWordSpan &w : dictionary->Misspelled(block)) {
            if (column >= w.Begin && column <= w.Begin + w.Length) {
                word = w;
                found = true;
                break;
            }
        }
    }
    if (found) {
        const int begin = at.block().position() + int(word.Begin);
        const QString text = block.mid(word.Begin, word.Length);
        QAction *first = menu->actions().value(0);
        const QStringList suggestions = dictionary->Suggestions(text).mid(0, 7);
        for (qsizetype i = 0; i < suggestions.size(); ++i) {
            auto *take = new QAction(suggestions.at(i), menu);
            take->setObjectName(QStringLiteral("SpellingSuggestion%1").arg(i + 1));
            connect(take, &QAction::triggered, this, [this, begin, length = int(word.Length), replacement = suggestions.at(i)] {
                QTextCursor cursor(sMemo1->document());
                cursor.setPosition(begin);
                cursor.setPosition(begin + length, QTextCursor::KeepAnchor);
                cursor.insertText(replacement);
            });
            menu->insertAction(first, take);
        }
        auto *accept = new QAction(ResStr(Unit1::rsSpellingAccept), menu);
        accept->setObjectName(QStringLiteral("SpellingAccept"));
        connect(accept, &QAction::triggered, this, [this, text] { acceptWord(text); });
        menu->insertAction(first, accept);
        menu->insertSeparator(first);
    }
    PopupMenuAt(menu, sMemo1->viewport()->mapToGlobal(Pos));
}

// "Add to dictionary": the project accepts the word in this language from now on, kept beside
// the project file.
void TForm1::acceptWord(const QString &Word)
{
    const std::shared_ptr<TSpeller> dictionary = speller();
    if (!dictionary)
        return;
    dictionary->Accept(Word);
    m_spellHighlighter->rehighlight();
    StringGrid1->viewport()->update();
    if (!QFileInfo(FileNameProject).isFile()) {
        StatusBar(ResStr(Unit1::rsSpellingAcceptedForNow), spMessage);
        return;
    }
    TAcceptedWords accepted;
    const QString path = AcceptedWordsPath(FileNameProject, shownLanguage());
    QString error;
    if (!accepted.Load(path, &error) || !accepted.AddAndSave(Word, path, &error))
        StatusBar(ResStr(Unit1::rsSpellingNotKept) + QStringLiteral(": ") + error, spMessage);
}
