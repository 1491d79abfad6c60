// Suggestions for the current row beside the grid, taking one into the editor (Ctrl+1..3),
// and filling every untranslated row that has one exact match.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/rowmarkers.h"
#include "editor/suggestions.h"
#include "editor/translationtable.h"
#include "langfile/FileNames.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

void TForm1::connectSuggestHandlers()
{
    m_suggestions = new TSuggestionBuild(this);
    connect(m_suggestions, &TSuggestionBuild::Ready, this, &TForm1::showSuggestions);
    const QList<QAction *> takes{TakeSuggestion1, TakeSuggestion2, TakeSuggestion3};
    for (int i = 0; i < takes.size(); ++i) {
        addAction(takes[i]);
        connect(takes[i], &QAction::triggered, this, [this, i] { takeSuggestion(i); });
    }
    connect(TranslateExactMatches, &QAction::triggered, this, &TForm1::TranslateExactMatchesClick);
    connect(sButtonExact, &QPushButton::clicked, TranslateExactMatches, &QAction::trigger);
    connect(sListBoxSuggest, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *Item) { takeSuggestion(sListBoxSuggest->row(Item)); });
    // The list follows the current row once the grid has moved to it.
    connect(StringGrid1, &TStringGrid::SelectCell, this,
            [this] { QTimer::singleShot(0, this, &TForm1::showSuggestions); });
}

QList<TMemorySource> TForm1::suggestionSources() const
{
    // The other language files of the project, and every file's backup: earlier translations.
    // Files of another language, or of one the name does not tell, are references only.
    const QString shown = sComboBox2->currentText();
    const QString language = LanguageOfFileName(shown);
    QList<TMemorySource> sources;
    for (int i = 0; i < sComboBox2->count(); ++i) {
        const QString name = sComboBox2->itemText(i);
        const QString code = LanguageOfFileName(name);
        const bool sameLanguage = name == shown || (!language.isEmpty() && code.compare(language, Qt::CaseInsensitive) == 0);
        const QString other = sameLanguage ? QString() : code.isEmpty() ? name : code;
        QStringList files{name + QStringLiteral(".bak")};
        if (name != shown)
            files.prepend(name);
        for (const QString &file : std::as_const(files)) {
            if (QFileInfo(Dir_lng + file).isFile())
                sources.append({file, Dir_lng + file, other});
        }
    }
    return sources;
}

void TForm1::buildSuggestions()
{
    m_suggestions->Start(tableTexts(), suggestionSources(), Dir_lng + FileName_lng);
    m_suggestionRows = StringGrid1->RowCount();
    showSuggestions();
}

bool TForm1::suggestionsReady() const
{
    return m_suggestions->IsReady();
}

void TForm1::showSuggestions()
{
    // Rows came or went since the index was built: its rows would point elsewhere.
    if (StringGrid1->RowCount() != m_suggestionRows) {
        buildSuggestions();
        return;
    }
    sListBoxSuggest->clear();
    // Until the index is built there is nothing to show but that it is coming; it shows
    // itself when ready.
    if (!m_suggestions->IsReady()) {
        m_shownSuggestions.clear();
        auto *note = new QListWidgetItem(ResStr(Unit1::rsSuggestionsPreparing), sListBoxSuggest);
        note->setFlags(Qt::NoItemFlags);
        return;
    }
    m_shownSuggestions = m_suggestions->Index().For(tableTexts(), StringGrid1->Row());
    for (int i = 0; i < m_shownSuggestions.size(); ++i) {
        const TSuggestion &s = m_shownSuggestions[i];
        const QString key = i < 3 ? QStringLiteral("Ctrl+%1  ").arg(i + 1) : QString();
        // Another language's translation is labelled with its language, and has no share.
        const QString share = s.Language.isEmpty() ? QStringLiteral("%1 %").arg(s.Percent)
                                                   : QLatin1Char('[') + s.Language + QLatin1Char(']');
        auto *item = new QListWidgetItem(key + share + QStringLiteral("  ") + s.Translation, sListBoxSuggest);
        item->setToolTip(s.Program.toHtmlEscaped() + QStringLiteral("<br>")
                         + (s.Source.isEmpty() ? ResStr(Unit1::rsSuggestThisFile) : s.Source).toHtmlEscaped());
    }
}

void TForm1::takeSuggestion(int Index)
{
    if (sPageControl1->currentWidget() != sTabSheet2 || Index < 0 || Index >= m_shownSuggestions.size())
        return;
    putIntoTranslation(m_shownSuggestions[Index].Translation);
}

void TForm1::putIntoTranslation(const QString &Text)
{
    const int row = StringGrid1->Row();
    if (RowKind(StringGrid1->Cells(GridColumns.Comp, row)) != TRowKind::Entry)
        return;
    if (sMemo1->isVisible() && FRow == row && FCol == GridColumns.Dest) {
        setCellEditorText(Text);
        return;
    }
    if (!cellEditorClosed())
        return;
    // Taken like a translation typed into the cell.
    QList<TCellChange> changes{{RoleTranslation, row, Text}};
    if (sCheckBox6->isChecked())
        changes.append({RoleMarker, row, MarkerTranslated});
    changeCells(changes);
    setTableModified(TTableChange::Edited);
}

// Every untranslated row with exactly one exact suggestion takes it.
void TForm1::TranslateExactMatchesClick()
{
    if (sPageControl1->currentWidget() != sTabSheet2 || !cellEditorClosed())
        return;
    if (StringGrid1->RowCount() != m_suggestionRows)
        buildSuggestions();
    const QString title = ResStr(Unit1::rsTranslatingExactMatches);
    // An index still being built, seconds at a large table, is waited for beside the window.
    if (!m_suggestions->IsReady()) {
        const std::function<bool()> built = m_suggestions->BuildEnded();
        const auto waitForIndex = [&built](TBackgroundTask::TControl &Control) {
            while (!built()) {
                Control.CheckCanceled();
                QThread::msleep(20);
            }
        };
        if (BackgroundTask->Run(title, waitForIndex) != TBackgroundTask::TOutcome::Done) {
            StatusBar(ResStr(Unit1::rsExactMatchesCanceled), spMessage);
            return;
        }
    }
    // The search for matches takes seconds of its own on a large table: it runs beside the
    // window too, and a cancel changes nothing.
    const TSuggestionIndex &index = m_suggestions->Index();
    const TTableTexts table = tableTexts();
    QList<QPair<int, QString>> matches;
    const auto findMatches = [&matches, &table, &index](TBackgroundTask::TControl &Control) {
        matches = index.SingleExactMatches(table);
        Control.CheckCanceled();
    };
    if (BackgroundTask->Run(title, findMatches) != TBackgroundTask::TOutcome::Done) {
        StatusBar(ResStr(Unit1::rsExactMatchesCanceled), spMessage);
        return;
    }
    // The rows stay marked untranslated: a match is a proposal to review. The column changes
    // as one: a million rows filled one cell at a time would each pay for a cell of their own.
    if (!matches.isEmpty()) {
        QStringList translations = StringGrid1->Cols(GridColumns.Dest);
        for (const auto &[row, text] : matches)
            translations[row] = text;
        changeColumn(RoleTranslation, translations);
        setTableModified(TTableChange::Edited);
    }
    StatusBar(ResStr(Unit1::rsExactMatchesTranslated) + QStringLiteral(": ") + QString::number(matches.size()), spMessage);
    showSuggestions();
}
