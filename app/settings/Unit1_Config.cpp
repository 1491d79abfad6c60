// The settings part of the main window: reading the application settings file at start and
// writing it at exit, and what the window does at its close and destruction.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/InterfaceLanguage.h"
#include "app/MyMessage.h"
#include "platform/inifile.h"
#include "platform/system.h"
#include "project/ScanCommand.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

QString SettingsFilePath(const QString &Folder)
{
    return Folder + QStringLiteral("/zelwingdi.ini");
}

QString TForm1::FailureText(const QString &Text, const std::exception &E)
{
    const auto *error = dynamic_cast<const Exception *>(&E);
    const QString reason = error ? error->ClassName() + QStringLiteral(": ") + error->Message
                                 : QStringLiteral("Exception: ") + QString::fromLocal8Bit(E.what());
    // The reason names paths, which may hold characters of markup.
    return Text + QStringLiteral(":<br><br>") + PlainTextMessage(reason);
}

bool TForm1::LoadConfig()
{
    try {
        const TIniFile ini(SettingsFilePath(ServiceFolder));
        applySettings(TAppSettings::Read(ini, AppDir, size()));
        return true;
    } catch (const std::exception &e) {
        Mess(this, FailureText(ResStr(Unit1::rsCannotReadSettings), e), MessageCaption, mbOk);
        return false;
    }
}

// Each control is set as the user would set it, so that its change handler applies the
// option; the order is that of the file's consumers.
void TForm1::applySettings(const TAppSettings &Settings)
{
    applyInterfaceLanguage(Settings.Locale);

    int skin = sSkinSelector1->findText(Settings.SkinName);
    if (skin < 0) {
        // A skin missing from the skin folder stays the choice, so that it is not lost.
        sSkinSelector1->addItem(Settings.SkinName);
        skin = sSkinSelector1->count() - 1;
    }
    sSkinSelector1->setCurrentIndex(skin);
    sCheckBox16->setChecked(Settings.Stylization);

    sCheckBox8->setChecked(Settings.ShowHints);
    sCheckBox10->setChecked(Settings.ShiftGridUp);
    if (Settings.durationShowHints == -1)
        sComboBox4->setCurrentIndex(0);
    else
        sComboBox4->setCurrentText(QString::number(Settings.durationShowHints));

    sCheckBox9->setChecked(Settings.WinPos);
    applyWindowPlacement(Settings);

    sCheckBox17->setChecked(Settings.StdOutZelwinscan);
    sCheckBox18->setChecked(Settings.StdOutZelwinMerge);
    const QString tools = UsableToolFolder(Settings.ZELWIN, AppDir + QLatin1String(SettingKeys::ZELWIN.Default));
    sDirectoryEdit2->setText(tools);
    if (tools != Settings.ZELWIN)
        StatusBar(ResStr(Unit1::rsToolFolderReplaced) + QLatin1Char(' ') + tools, spMessage);
    sCheckBox3->setChecked(Settings.LeaveNotUsed);
    sCheckBox4->setChecked(Settings.RealLineWrapping);

    GridColumns = TGridColumns(ColumnsFromSequence(Settings.ColumnSequence));

    sTrackEdit1->setValue(Settings.HeightOpenMemo);
    sTrackEdit4->setValue(Settings.AutoScrollAfterLines);
    sTrackEdit3->setValue(Settings.HeightString);
    sTrackEdit3Change();

    sCheckBox6->setChecked(Settings.AutoMarkTranslated);
    setEnabledChecks(Settings.TranslationChecks);
    sCheckBox19->setChecked(Settings.SelectAfterOpen);
    sGroupBox6->setChecked(Settings.MarkColorStyleLight);
    sGroupBox7->setChecked(!Settings.MarkColorStyleLight);
    const std::array<TColorSelect *, 8> colors{sColorSelect1, sColorSelect2, sColorSelect3, sColorSelect4,
                                               sColorSelect5, sColorSelect6, sColorSelect7, sColorSelect8};
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i]->setColorValue(Settings.Colors[i]);
    ColumnPercents = Settings.Columns;

    sTrackEdit2->setValue(Settings.memProj);
    const std::array<QCheckBox *, 4> findColumns{sCheckBox12, sCheckBox13, sCheckBox14, sCheckBox15};
    for (size_t i = 0; i < findColumns.size(); ++i)
        findColumns[i]->setChecked(Settings.FindColumns[i]);
    for (const QString &path : Settings.ProjPaths)
        AddLastProjInMenu(path, true);
    sCheckBox7->setChecked(Settings.OpenLastProj);

    const QString last = Settings.LastProjectName.value_or(QString());
    FileNameProject = QFileInfo(last).isFile() ? last : QString();
    // A project named on the command line is opened in place of the last one.
    const QString open = !m_startProject.isEmpty() ? m_startProject
                         : sCheckBox7->isChecked() ? FileNameProject
                                                   : QString();
    if (m_startOpening == TStartOpening::Shown) {
        m_startProject = open;
        // Until it is open, the window is as with no project.
        openStartProject(QString());
        return;
    }
    openStartProject(open);
}

void TForm1::openStartProject(const QString &Path)
{
    if (!Path.isEmpty() && LoadProject(Path))
        DisableCurrentProgectItems(Path);
    // With no project open, also when the one to open failed, the recent projects are offered.
    else if (m_projectState == TProjectState::None && !N12->actions().isEmpty())
        N12->setEnabled(true);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!startProjectPending().isEmpty())
        QTimer::singleShot(0, this, [this] { openStartProjectWhenExposed(0); });
}

void TForm1::openStartProjectWhenExposed(int Tries)
{
    const QString path = startProjectPending();
    if (path.isEmpty())
        return;
    // A window manager may take a moment to map the window; the project does not wait long.
    constexpr int MaxTries = 25;
    constexpr int TryIntervalMs = 20;
    if (Tries < MaxTries && !(windowHandle() && windowHandle()->isExposed())) {
        QTimer::singleShot(TryIntervalMs, this, [this, Tries] { openStartProjectWhenExposed(Tries + 1); });
        return;
    }
    m_startProject.clear();
    repaint();
    openStartProject(path);
}

void TForm1::applyInterfaceLanguage(int Locale)
{
    // The stored choice is selected and its handler loads the language, once, also when the
    // choice was selected already.
    QRadioButton *choice = Locale == 0 ? sRadioButton1 : IsRussianLocale(Locale) ? sRadioButton2 : sRadioButton3;
    if (Locale != 0)
        locale = Locale;
    {
        const QSignalBlocker silent(choice);
        choice->setChecked(true);
    }
    if (choice == sRadioButton1)
        sRadioButton1Click();
    else if (choice == sRadioButton2)
        sRadioButton2Click();
    else
        sRadioButton3Click();
}

void TForm1::applyWindowPlacement(const TAppSettings &Settings)
{
    if (!Settings.WinPos || Settings.WinState == swCentred) {
        // Only the normal rectangle moves; moving drops the state, which stays as it was.
        const Qt::WindowStates state = windowState();
        QRect centred(QPoint(), size());
        centred.moveCenter(screen()->availableGeometry().center());
        move(centred.topLeft());
        setWindowState(state);
        return;
    }
    // Maximized: the window opens as designed and the stored rectangle is not applied.
    if (Settings.WinState == swMaximized)
        return;
    setWindowState(Qt::WindowNoState);
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.append(s->availableGeometry());
    setGeometry(PlacedOnScreens(Settings.Placement, screens));
    if (Settings.WinState == swMinimized)
        setWindowState(Qt::WindowMinimized);
}

void TForm1::SaveConfig()
{
    try {
        TIniFile ini(SettingsFilePath(ServiceFolder));
        settingsFromControls().Write(ini);
        ini.UpdateFile();
    } catch (const std::exception &e) {
        Mess(this, FailureText(ResStr(Unit1::rsCannotSaveSettings), e), MessageCaption, mbOk);
    }
}

TAppSettings TForm1::settingsFromControls() const
{
    TAppSettings s;
    s.ShowHints = sCheckBox8->isChecked();
    s.ShiftGridUp = sCheckBox10->isChecked();
    bool isNumber = false;
    const int seconds = sComboBox4->currentText().toInt(&isNumber);
    s.durationShowHints = isNumber ? seconds : -1;
    s.WinPos = sCheckBox9->isChecked();
    s.WinState = isMinimized() ? swMinimized : isMaximized() ? swMaximized : swNormal;
    s.Placement = normalGeometry().isValid() ? normalGeometry() : geometry();
    if (!sSkinSelector1->currentText().isEmpty())
        s.SkinName = sSkinSelector1->currentText();
    s.Stylization = sCheckBox16->isChecked();
    s.StdOutZelwinscan = sCheckBox17->isChecked();
    s.StdOutZelwinMerge = sCheckBox18->isChecked();
    s.Locale = sRadioButton1->isChecked() ? 0 : sRadioButton2->isChecked() ? 1049 : 1033;

    s.ZELWIN = sDirectoryEdit2->text();
    s.LeaveNotUsed = sCheckBox3->isChecked();
    s.RealLineWrapping = sCheckBox4->isChecked();

    s.ColumnSequence = SequenceFromColumns(GridColumns.Positions());
    s.HeightOpenMemo = sTrackEdit1->value();
    s.AutoScrollAfterLines = sTrackEdit4->value();
    s.HeightString = sTrackEdit3->value();
    s.AutoMarkTranslated = sCheckBox6->isChecked();
    s.TranslationChecks = enabledChecks();
    s.SelectAfterOpen = sCheckBox19->isChecked();
    s.MarkColorStyleLight = sGroupBox6->isChecked();
    const std::array<const TColorSelect *, 8> colors{sColorSelect1, sColorSelect2, sColorSelect3, sColorSelect4,
                                                     sColorSelect5, sColorSelect6, sColorSelect7, sColorSelect8};
    for (size_t i = 0; i < colors.size(); ++i)
        s.Colors[i] = colors[i]->colorValue();
    s.Columns = ColumnPercents;

    const std::array<const QCheckBox *, 4> findColumns{sCheckBox12, sCheckBox13, sCheckBox14, sCheckBox15};
    for (size_t i = 0; i < findColumns.size(); ++i)
        s.FindColumns[i] = findColumns[i]->isChecked();

    // A project never saved has no file to reopen; the name stored before stays.
    if (FileNameProject != NewProjectName)
        s.LastProjectName = FileNameProject;
    s.OpenLastProj = sCheckBox7->isChecked();
    s.memProj = sTrackEdit2->value();
    s.ProjPaths = m_recentProjects.Paths();
    return s;
}

void TForm1::FormDestroy()
{
    ScanSettingsFormDestroy();
    SaveConfig();
}
