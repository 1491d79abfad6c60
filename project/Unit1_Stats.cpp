// The statistics of the project's language files on the project tab.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/translationstats.h"
#include "platform/exceptions.h"
#include "platform/freedmemory.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>

#include <optional>

namespace {

enum TStatColumn { StatFile, StatDone, StatEntries, StatTranslated, StatUntranslated, StatDeleted, StatChanged,
                   StatWords, StatChecks, StatColumnCount };

void setStatRow(QTableWidget *Grid, int Row, const QString &Name, const TTranslationStats &Stats, const QString &Error)
{
    auto *name = new QTableWidgetItem(Name);
    name->setToolTip(Error.isEmpty() ? Name : Error);
    Grid->setItem(Row, StatFile, name);
    const int counts[] = {Stats.Entries, Stats.Translated, Stats.Untranslated, Stats.Deleted,
                          Stats.Changed, Stats.Words, Stats.Checks};
    for (int i = 0; i < int(std::size(counts)); ++i) {
        auto *item = new QTableWidgetItem(Error.isEmpty() ? QString::number(counts[i]) : QString());
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid->setItem(Row, StatEntries + i, item);
    }
    auto *bar = new QProgressBar(Grid);
    bar->setRange(0, 100);
    bar->setValue(Error.isEmpty() ? Stats.Percent() : 0);
    bar->setEnabled(Error.isEmpty());
    Grid->setCellWidget(Row, StatDone, bar);
}

} // namespace

void TForm1::showTranslationStatistics()
{
    StatGrid->clear();
    StatGrid->setColumnCount(StatColumnCount);
    StatGrid->setHorizontalHeaderLabels(ResStr(Unit1::rsStatColumns).split(QLatin1Char('|')));
    StatGrid->verticalHeader()->hide();
    const int files = sComboBox2->count();
    StatGrid->setRowCount(files > 0 ? files + 1 : 0);
    // The captions show whole while the counts are read.
    StatGrid->resizeColumnsToContents();
    const QString shown = m_loadedTranslation.IsLoaded() ? sComboBox2->currentText() : QString();
    QStringList names;
    for (int i = 0; i < files; ++i)
        names.append(sComboBox2->itemText(i));
    QList<TTranslationStats> counts(files);
    QStringList errors(files);
    // The files not in the grid are read beside the window: a large one takes seconds.
    const QString folder = Dir_lng;
    const QString head = Dir_lng + FileName_lng;
    const TCheckKinds checks = enabledChecks();
    // The file in the grid may hold changes not yet saved: it is counted from the table, with
    // every check the grid shows, spelling included, which at a million rows takes a second.
    const TTableTexts shownTable = shown.isEmpty() ? TTableTexts() : tableTexts();
    std::optional<TTranslationChecks> shownChecks;
    if (!shown.isEmpty())
        shownChecks.emplace(translationChecks());
    const bool readFromDisk = names.size() > (names.contains(shown) ? 1 : 0);
    const auto countFiles = [&](TBackgroundTask::TControl &Control) {
        // Each file is counted as it is read; the head file is read once for all of them.
        qint64 total = readFromDisk ? QFileInfo(head).size() : 0;
        for (const QString &name : std::as_const(names)) {
            if (name != shown)
                total += QFileInfo(folder + name).size() + QFileInfo(folder + name + QStringLiteral(".bak")).size();
        }
        Control.SetTotal(total);
        const THeadTexts headTexts = readFromDisk ? THeadTexts(head) : THeadTexts();
        for (int i = 0; i < files; ++i) {
            if (names[i] == shown) {
                counts[i] = TableStats(shownTable, *shownChecks);
                continue;
            }
            try {
                counts[i] = LanguageFileStats(folder + names[i], headTexts, checks);
            } catch (const Exception &E) {
                errors[i] = E.Message;
            }
        }
    };
    if (files > 0 && BackgroundTask->Run(ResStr(Unit1::rsCountingRows), countFiles) != TBackgroundTask::TOutcome::Done)
        errors.fill(ResStr(Unit1::rsCountingCanceled));
    TTranslationStats project;
    for (int i = 0; i < files; ++i) {
        project += counts[i];
        setStatRow(StatGrid, i, names[i], counts[i], errors[i]);
    }
    // The head file's texts read for the counts are gone.
    if (readFromDisk)
        ReleaseFreedMemory();
    if (files > 0)
        setStatRow(StatGrid, files, ResStr(Unit1::rsStatProject), project, QString());
    StatGrid->resizeColumnsToContents();
    // Export and import work on a file of the list; without one they have nothing to work on.
    sButtonExport->setEnabled(files > 0);
    sButtonImport->setEnabled(files > 0);
}
