// The options part of the main window: interface language, styling, hints, the colour-set
// switch, row heights, the service folder, and the Shift-dependent captions of two buttons.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/InterfaceLanguage.h"
#include "app/MyMessage.h"
#include "app/options/AlphaHints.h"
#include "app/options/KeyPreview.h"
#include "app/options/LanguageFolders.h"
#include "app/options/Skins.h"
#include "app/help/helpbrowser.h"
#include "langfile/FileNames.h"
#include "editor/replacedialog.h"
#include "editor/rowfilterbar.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/paths.h"
#include "platform/seam.h"
#include "platform/system.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include <climits>

namespace {

// A value of the options page takes the range and default its settings key is read with.
void UseKeyRange(TTrackEdit *Edit, const TSettingKey<int> &Key)
{
    Edit->setMinimum(Key.Min);
    Edit->setMaximum(Key.Max);
    Edit->setValue(Key.Default);
}

} // namespace

void TForm1::connectOptionsHandlers()
{
    UseKeyRange(sTrackEdit2, SettingKeys::memProj);
    UseKeyRange(sTrackEdit4, SettingKeys::AutoScrollAfterLines);
    UseKeyRange(sTrackEdit3, SettingKeys::HeightString);
    // After the row height, which is the open cell's least height.
    UseKeyRange(sTrackEdit1, SettingKeys::HeightOpenMemo);
    sAlphaHints1 = new TAlphaHints(this);
    // The grid and the recent-projects count have their own hint switch.
    sAlphaHints1->KeepOwnHints(StringGrid1);
    sAlphaHints1->KeepOwnHints(sTrackEdit2);
    new TKeyPreview(this, [this](Qt::KeyboardModifiers Shift) { GenMKeyLabel(Shift); });

    const QString skins = QStringLiteral("Styles");
    const QString skinFolder = FolderWithFolder(InterfaceLanguageFolders(::AppDir(), QDir::currentPath()), skins);
    sSkinManager1 = std::make_unique<TSkinManager>((skinFolder.isEmpty() ? ::AppDir() : skinFolder) + skins);
    sSkinSelector1->addItems(sSkinManager1->SkinNames());
    sSkinSelector1->setCurrentText(QLatin1String(SettingKeys::SkinName.Default));
    sSkinManager1->SetSkinName(sSkinSelector1->currentText());
    connect(sSkinSelector1, &QComboBox::currentTextChanged, this, &TForm1::sSkinSelector1Change);
    sCheckBox16Click();
    connect(sCheckBox16, &QCheckBox::toggled, this, &TForm1::sCheckBox16Click);

    const std::array<std::pair<QRadioButton *, void (TForm1::*)()>, 3> languages{
        {{sRadioButton1, &TForm1::sRadioButton1Click},
         {sRadioButton2, &TForm1::sRadioButton2Click},
         {sRadioButton3, &TForm1::sRadioButton3Click}}};
    for (const auto &[button, handler] : languages) {
        connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool Checked) {
            if (Checked)
                (this->*handler)();
        });
    }
    connect(sComboBox4, &QComboBox::currentTextChanged, this, &TForm1::sComboBox4Change);
    connect(sCheckBox8, &QCheckBox::toggled, this, &TForm1::sCheckBox8Click);
    connect(sGroupBox6, &QGroupBox::toggled, this, &TForm1::sGroupBox6CheckBoxChanged);
    connect(sGroupBox7, &QGroupBox::toggled, this, &TForm1::sGroupBox7CheckBoxChanged);
    connect(sButton7, &QPushButton::clicked, this, &TForm1::sButton7Click);
}

// Interface language chosen by the locale.
void TForm1::sRadioButton1Click()
{
    locale = UserLocaleCode();
    loadInterfaceLanguage(InterfaceLanguageOfLocale(locale));
    SetCombo();
}

// Interface language Russian.
void TForm1::sRadioButton2Click()
{
    if (loadInterfaceLanguage(RussianLanguage))
        SetCombo();
}

// Interface language English.
void TForm1::sRadioButton3Click()
{
    if (loadInterfaceLanguage(EnglishLanguage))
        SetCombo();
}

bool TForm1::loadInterfaceLanguage(const QString &Name)
{
    const QString folder = FolderWithLanguageFile(InterfaceLanguageFolders(::AppDir(), QDir::currentPath()), Name);
    if (folder.isEmpty())
        return false;
    ZariRavivivoz->SetLanguageFolder(folder);
    // The runtime replaces the duration box's items; the pause must not follow their texts.
    m_switchingLanguage = true;
    ZariRavivivoz->LoadLanguageFile(Name);
    m_switchingLanguage = false;
    WebBrowser1->SetLanguage(LanguageOfFileName(Name + LangFileExtension));
    retitleWindow();
    retitleColumnCaptions();
    retitleCheckSwitches();
    m_rowFilter->Retitle();
    m_replaceDialog->Retitle();
    return true;
}

void TForm1::SetCombo()
{
    const int pause = sAlphaHints1->HintPause();
    if (pause == -1)
        sComboBox4->setCurrentIndex(0);
    else
        sComboBox4->setCurrentText(QString::number(pause / 1000));
}

// How long hints stay shown.
void TForm1::sComboBox4Change()
{
    if (m_switchingLanguage)
        return;
    bool isNumber = false;
    const int seconds = sComboBox4->currentText().toInt(&isNumber);
    // A number of seconds too large for a pause in ms gives the longest pause in whole seconds.
    const int pause = qBound(INT_MIN / 1000, seconds, INT_MAX / 1000) * 1000;
    sAlphaHints1->SetHintPause(isNumber && seconds != -1 ? pause : -1);
}

// Hints shown or not.
void TForm1::sCheckBox8Click()
{
    sAlphaHints1->SetShowHint(sCheckBox8->isChecked());
}

// Skins on or off.
void TForm1::sCheckBox16Click()
{
    sSkinManager1->SetActive(sCheckBox16->isChecked());
    sSkinSelector1->setEnabled(sCheckBox16->isChecked());
}

// The skin chosen.
void TForm1::sSkinSelector1Change()
{
    sSkinManager1->SetSkinName(sSkinSelector1->currentText());
}

// A set cannot be unticked on its own: exactly one colour set is in force.
void TForm1::sGroupBox6CheckBoxChanged()
{
    sGroupBox7->setChecked(!sGroupBox6->isChecked());
}

// The dark colour set chosen instead of the light one, or back.
void TForm1::sGroupBox7CheckBoxChanged()
{
    sGroupBox6->setChecked(!sGroupBox7->isChecked());
}

// The row height of the grid.
void TForm1::sTrackEdit3Change()
{
    StringGrid1->SetDefaultRowHeight(sTrackEdit3->value());
    // Raising the minimum raises the open-cell height with it; lowering it keeps the height.
    sTrackEdit1->setMinimum(sTrackEdit3->value());
}

void TForm1::GenMKeyLabel(Qt::KeyboardModifiers Shift)
{
    const bool backwards = (Shift & Qt::ShiftModifier) && !(Shift & (Qt::AltModifier | Qt::ControlModifier));
    sButton4->setText(backwards ? QStringLiteral("↑") : QStringLiteral("↓"));
    sButtonDel->setText(ResStr(backwards ? Unit1::rsDeleteForGood : Unit1::rsDelete));
}

// Opens the service folder in the file manager.
void TForm1::sButton7Click()
{
    ShellOpenOrSay(this, QUrl::fromLocalFile(ServiceFolder));
}
