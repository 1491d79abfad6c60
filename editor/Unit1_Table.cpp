// The translation table: loading a language file with its backup and head files into the
// grid, and the class index of its section rows.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/translationtable.h"
#include "langfile/LangFile.h"

#include <QFileInfo>
#include <QTimer>

#include <array>

namespace {

const QString CRLF = QStringLiteral("\r\n");

} // namespace

int TForm1::LoadTranslate()
{
    if (sComboBox2->count() == 0)
        return 0;
    const QString fileName = Dir_lng + sComboBox2->currentText();
    if (!QFileInfo(fileName).isFile())
        return 0;
    const int lines = LoadTranslateFile(fileName);
    // An empty file leaves the table as it was; the other two files belong to it no more
    // than to this one.
    if (lines == 0)
        return 0;
    const QString backup = fileName + QStringLiteral(".bak");
    if (QFileInfo(backup).isFile())
        LoadTranslateBakFile(backup);
    LoadOrigTransFile(Dir_lng + FileName_lng);
    const QStringList classes = LoadClasses(StringGrid1, HashedStringList);
    sComboBox3->clear();
    sComboBox3->addItems(classes);
    if (!classes.isEmpty())
        sComboBox3->setCurrentIndex(0);
    QTimer::singleShot(0, this, &TForm1::PrepareSearch);
    return lines;
}

int TForm1::LoadTranslateFile(const QString &FileNameTranslate)
{
    const QStringList lines = ReadEditorLangFile(FileNameTranslate);
    if (lines.isEmpty())
        return 0;
    IniStringListHeader(lines);
    TTranslationRows rows = TranslationRows(lines);
    QList<QStringList> columns(StringGrid1->ColCount());
    columns[0] = std::move(rows.Markers);
    columns[CurrentColumnComp] = std::move(rows.Names);
    columns[CurrentColumnDest] = std::move(rows.Translations);
    StringGrid1->SetTable(std::move(columns));
    StringGrid1->SetCells(CurrentColumnDest, 0, ResStr(Unit1::rs64764) + CRLF + QFileInfo(FileNameTranslate).fileName());
    StringGrid1->SetCells(CurrentColumnComp, 0, ResStr(Unit1::rs64765));
    return int(lines.size());
}

int TForm1::LoadTranslateBakFile(const QString &FileNameTranslateBak)
{
    StringGrid1->SetCells(CurrentColumnOld, 0, ResStr(Unit1::rs64763) + CRLF + QFileInfo(FileNameTranslateBak).fileName());
    const QStringList lines = ReadEditorLangFile(FileNameTranslateBak);
    if (lines.isEmpty())
        return 0;
    int changed = 0;
    QStringList old = PreviousTranslations(StringGrid1->Cols(CurrentColumnComp), StringGrid1->Cols(CurrentColumnDest),
                                           lines, &changed);
    old[0] = StringGrid1->Cells(CurrentColumnOld, 0);
    StringGrid1->SetCols(CurrentColumnOld, std::move(old));
    return changed;
}

void TForm1::LoadOrigTransFile(const QString &FileNameTranslate)
{
    StringGrid1->SetCells(CurrentColumnSour, 0, ResStr(Unit1::rs64766) + CRLF + QFileInfo(FileNameTranslate).fileName());
    const QStringList lines = ReadEditorLangFile(FileNameTranslate);
    QStringList sour = ProgramStrings(StringGrid1->Cols(CurrentColumnComp), lines);
    sour[0] = StringGrid1->Cells(CurrentColumnSour, 0);
    StringGrid1->SetCols(CurrentColumnSour, std::move(sour));
}

void TForm1::retitleColumnCaptions()
{
    const std::array<std::pair<int, const TResStringRec *>, 4> captions{{{CurrentColumnComp, &Unit1::rs64765},
                                                                         {CurrentColumnSour, &Unit1::rs64766},
                                                                         {CurrentColumnDest, &Unit1::rs64764},
                                                                         {CurrentColumnOld, &Unit1::rs64763}}};
    for (const auto &[col, caption] : captions) {
        const QString cell = StringGrid1->Cells(col, 0);
        if (cell.isEmpty())
            continue;
        const qsizetype fileName = cell.indexOf(CRLF);
        StringGrid1->SetCells(col, 0, ResStr(*caption) + (fileName < 0 ? QString() : cell.mid(fileName)));
    }
}

int TForm1::IniStringListHeader(const QStringList &StringList)
{
    StringListHeader = StringList.mid(0, FirstSectionLine(StringList));
    return LastHeaderLine(StringList);
}

QStringList TForm1::LoadClasses(const TStringGrid *StringGrid, QHash<QString, int> &HashedStringList)
{
    HashedStringList.clear();
    QStringList classes;
    // Names are looked up without regard to letter case: every spelling of a name leads to
    // the first row of any of its spellings.
    QHash<QString, int> firstRow;
    const QStringList names = StringGrid->Cols(CurrentColumnComp);
    for (qsizetype r = 1; r < names.size(); ++r) {
        const QString &name = names[r];
        if (RowKind(name) != TRowKind::Section)
            continue;
        const int row = *firstRow.insert(name.toCaseFolded(), firstRow.value(name.toCaseFolded(), int(r)));
        if (!HashedStringList.contains(name))
            HashedStringList.insert(name, row);
        classes.append(name);
    }
    return classes;
}
