; Every message of the program, in its native language. Numbers are the identifiers
; the program's language files know them by.
unit Unit1
rs64704 64704 "Столбцы можно перетаскивать мышью. Щелчок правой кнопкой мыши по ячейкам таблицы вызовет контекстное меню или информацию в зависимости от столбца и содержимого ячейки.<br><br><b><u>Ctrl+Колёсико</u></b> — вертикальная прокрутка смещением таблицы."
rs64720 64720 "&Удалить!"
rs64721 64721 "Не могу прочитать файл настроек"
rs64722 64722 "Не могу прочитать файл проекта"
rs64723 64723 "Файл проекта отсутствует"
rs64724 64724 "Тестовая ошибка для проверки окна сообщения об ошибке"
rs64725 64725 "Среда разработки"
rs64726 64726 "Приложение"
rs64727 64727 "Компоненты стилизации"
rs64728 64728 "Локализатор"
rs64729 64729 "Где"
rs64730 64730 "Непереведённых строк не найдено"
rs64731 64731 "Осуществлён переход к непереведённым строкам"
rs64732 64732 "Помечено переведёнными строк"
rs64733 64733 "Осуществлён переход к удалённым строкам"
rs64734 64734 "Удалённых строк не найдено"
rs64735 64735 "Щелчок левой кнопкой мыши по ячейкам фиксированного столбца вызовет контекстное меню в зависимости от содержимого соответствующей строки.<br><br><b><u>Shift+Колёсико</u></b> — горизонтальная прокрутка.<br><b><u>Shift+Ctrl+Колёсико</u></b> — горизонтальная прокрутка смещением таблицы."
rs64736 64736 "Не могу запустить процесс"
rs64737 64737 "Не найду файл утилиты"
rs64738 64738 "Не найду файл локализуемой программы"
rs64739 64739 "Не найду папку файлов перевода"
rs64740 64740 "Копирование файла перевода завершено"
rs64741 64741 "Ошибка копирования"
rs64742 64742 "Нет файла"
rs64743 64743 "Сохраните текущий перевод перед обновлением"
rs64744 64744 "Папки переводов не существует"
rs64745 64745 "Опция не подлежит отключению!"
rs64746 64746 "Внимание!"
rs64747 64747 "Перед сменой языка необходимо сохранить изменения.<br>Сохранить изменения?"
rs64748 64748 "Выбран файл перевода"
rs64749 64749 "Не могу сохранить настройки"
rs64750 64750 "Не могу сохранить проект"
rs64751 64751 "&Удалить"
rs64752 64752 "Файла"
rs64753 64753 "не существует"
rs64754 64754 "Файл не выбран"
rs64755 64755 "&Удалить"
rs64756 64756 "добавлен в список пропускаемых"
rs64757 64757 "уже имеется в списке пропускаемых"
rs64758 64758 "Класс"
rs64759 64759 "Свойство"
rs64760 64760 "добавлено в список пропускаемых"
rs64761 64761 "Объект"
rs64762 64762 "Объект не найден"
rs64763 64763 "Прежний перевод"
rs64764 64764 "Перевод"
rs64765 64765 "Строковые свойства"
rs64766 64766 "Строка в программе"
rs64767 64767 "Осуществлён быстрый переход к классу"
rs64768 64768 "Переключение языков может работать некорректно!"
rs64769 64769 "Обновление переводов невозможно"
rs64770 64770 "Продолжить?"
rs64771 64771 "Поиск закончен, совпадений больше нет"
rs64772 64772 "Найдено совпадение (строка"
rs64773 64773 "колонка"
rs64774 64774 "Настройки сканирования сохранены"
rs64775 64775 "Не найду файл перевода"
rs64776 64776 "Перейти к первой строке, отмеченной как непереведённая"
rs64777 64777 "Заменить все виды переносов на"
rs64778 64778 "Строка"
rs64779 64779 "Всего строк"
rs64780 64780 "Вы уверены, что хотите удалить файл"
rs64781 64781 "с диска?"
rs64782 64782 "Файл удалён"
rs64783 64783 "Ошибка удаления файла"
rs64786 64786 "Да"
rs64787 64787 "Нет"
rs64788 64788 "Отмена"
rs64789 64789 "Добрый день, Ранвид!"
rs64790 64790 "Поставьте курсор на новую строку и нажмите Ctrl+V для вставки сюда скопированной информации об ошибке"
rs64791 64791 "Zelwin"
rs64792 64792 "Подтверждение"
rs64793 64793 "Загружено строк"
rs64794 64794 "Проект не сохранён. Сохранить?"
rs64795 64795 "Перевод не сохранён. Сохранить?"
rs64796 64796 "Перевод и проект не сохранены. Сохранить всё?"
rs64797 64797 "Проект с таким именем уже существует. Всё равно продолжить?"
rs64798 64798 "В файле перевода"
rs64799 64799 "есть красные (непереведённые или неподтверждённые) строки."
; The filter of the project file dialogs.
rsProjectFilter "Проекты локализаций (*.zelwinproj)"
; A command that runs a program, or the close of the window, while a program runs.
rsProgramRunning "Дождитесь завершения запущенной программы"
; A tool of the scan command that ended with an error: the tool's name, then its exit code.
rsToolExitCode "Программа %1 завершилась с кодом ошибки %2."
; A tool of the scan command that crashed: the tool's name.
rsToolCrashed "Программа %1 завершилась аварийно."
; The scanner failed, so the command stopped before the updater.
rsNoLanguageFileChanged "Файлы переводов не изменены."
; The updater failed for one language file: then its path.
rsLanguageFileNotUpdated "Файл перевода не обновлён"
; The run command started the target program with the language file of the grid: then its path.
rsStartedWithLanguageFile "Программа запущена с файлом перевода"
; A language file that could not be loaded, and the files of a translation changed by another
; program.
rsTranslationNotLoaded "Файл перевода не загружен (пуст, не читается или не содержит ни одной секции)"
rsFileChangedOnDisk "Файл перевода изменён другой программой после загрузки:"
rsReloadOrOverwrite "Да — перечитать файл (несохранённые изменения таблицы будут потеряны).<br>Нет — перезаписать файл таблицей.<br>Отмена — ничего не сохранять."
rsFilesChangedOnDisk "Другая программа изменила файлы загруженного перевода"
rsReloadTranslation "Перечитать перевод?"
rsUnsavedChangesLost "Несохранённые изменения таблицы будут потеряны."
rsEveryTextLeftOut "Настройки сканера отбросили все тексты программы, поэтому файлы перевода не изменены."
rsLeftOutByRequiredChars "Ни в одном тексте нет ни одного символа из поля «Обязательные символы» на вкладке настроек сканера. Впишите в это поле буквы языка самой программы (для программы на английском — латинские буквы) или очистите его, затем повторите сканирование."
rsLeftOutBySkipLists "Проверьте списки пропускаемых свойств, объектов, классов и модулей на вкладке настроек сканера, затем повторите сканирование."
; The checks of translated rows, named after their check: the reason ("rsCheck" and the
; check's name) and the switch on the settings tab ("rsCheckSwitch" and the name); then the
; hint's title, the jump to the next row with a remark (then the row and its reasons) and the
; count after a save.
rsCheckAccelerators "Число ускорителей (&) не совпадает со строкой в программе"
rsCheckSwitchAccelerators "Ускорители (число символов &)"
rsCheckPlaceholders "Местозаполнители (%1, %L1, %n, %s…) не совпадают со строкой в программе"
rsCheckSwitchPlaceholders "Местозаполнители (%1, %L1, %n, %s, %d…)"
rsCheckSpaces "Пробелы в начале или в конце не совпадают со строкой в программе"
rsCheckSwitchSpaces "Пробелы в начале и в конце"
rsCheckLineBreaks "Число переносов строк не совпадает со строкой в программе"
rsCheckSwitchLineBreaks "Число переносов строк"
rsCheckPunctuation "Знак в конце («:», «…», «.», «?», «!») не совпадает со строкой в программе"
rsCheckSwitchPunctuation "Знак в конце («:», «…», «.», «?», «!»)"
rsCheckUnchanged "Перевод совпадает со строкой в программе, хотя её буквы не из алфавита языка перевода"
rsCheckSwitchUnchanged "Не переведено (буквы чужого алфавита)"
rsCheckEmpty "Перевод пуст, хотя строка не отмечена как непереведённая"
rsCheckSwitchEmpty "Пустой перевод"
rsCheckDoubleSpaces "Число двойных пробелов не совпадает со строкой в программе"
rsCheckSwitchDoubleSpaces "Двойные пробелы"
rsRemarks "Замечания проверки:"
rsNoRemarks "Строк с замечаниями проверки не найдено"
rsRemarkFound "Строка с замечанием"
rsRemarksAfterSave "Перевод сохранён. Строк с замечаниями проверки"
; The captions of the columns of the translation statistics, separated by "|", and the name
; of its last row, the sum of all files.
rsStatColumns "Файл|Готово|Строк|Переведено|Не переведено (!)|Удалено (x)|Изменено (‡)|Слов осталось|Замечаний"
rsStatProject "Весь проект"
; Suggestions: the source of a suggestion from the table itself, and the count of rows that
; "translate all exact matches" filled.
rsSuggestThisFile "Этот файл"
rsExactMatchesTranslated "Заполнено точными совпадениями (отмечены для проверки)"
; The export and import commands of the project tab (exchange files for translators' tools).
rsExportCaption "Экспорт перевода для программ переводчиков"
rsExportFilter "Gettext PO (*.po);;XLIFF 1.2 (*.xlf);;Шаблон Gettext POT (*.pot)"
rsImportCaption "Импорт перевода из программ переводчиков"
rsImportFilter "Файлы PO и XLIFF (*.po *.xlf *.xliff)"
rsSaveBeforeExport "Сохраните текущий перевод перед экспортом"
rsSaveBeforeImport "Сохраните текущий перевод перед импортом"
rsNoLanguageFileChosen "Не выбран файл перевода"
rsReplaceFile "Файл уже существует. Заменить его?"
rsExchangeFileNotWritten "Файл для программ переводчиков не записан."
; A language file that could not be written: then the reason with the path.
rsCannotSaveTranslation "Не могу сохранить перевод"
; The native-language file is not marked translated when its encoding cannot be told: then its path.
rsEncodingUnknown "Кодировка файла не распознана, поэтому он не отмечен как переведённый и оставлен без изменений:"
rsCannotOpen "Не удалось открыть: в системе нет программы, которая открывает этот адрес или папку"
; The stored tool folder holds no scanner; the tools beside the program are used instead: then their folder.
rsToolFolderReplaced "В сохранённой папке инструментов нет сканера; взяты инструменты рядом с программой:"
; The caption of a message that asks nothing but to be read, and what stands between the
; program's name and its version in the window's title.
rsMessageCaption "Сообщение"
rsVersionMark " в."
; The filter of the grid's rows: its caption, the states, the remark switch, the text field's
; hint and the button that clears it; then the count of rows shown and the filter taken off.
rsFilterCaption "&Фильтр:"
rsFilterUntranslated "непереведённые"
rsFilterChanged "изменённые (‡)"
rsFilterDeleted "удалённые"
rsFilterTranslated "переведённые"
rsFilterRemarks "с замечаниями"
rsFilterText "текст в любом столбце"
rsFilterClear "Сброс&ить"
rsFilterShown "Строк по фильтру"
rsFilterOff "Фильтр снят, показаны все строки"
; The find-and-replace window of the translations: its title, fields, switches, the two scopes
; and buttons; then its results: the count of replacements and of rows, and a search text that
; is no valid regular expression (then the reason).
rsReplaceTitle "Найти и заменить в переводах"
rsReplaceFind "&Найти:"
rsReplaceWith "&Заменить на:"
rsReplaceCase "&Учитывать регистр"
rsReplaceWords "&Только слова целиком"
rsReplaceRegex "Р&егулярное выражение"
rsReplaceWholeFile "Во всём &файле"
rsReplaceSelection "В &выделенных строках"
rsReplaceAll "Заменить &все"
rsReplaceClose "Закрыть"
rsReplaced "Заменено"
rsReplacedRows "строк изменено"
rsReplaceBadExpression "Ошибка в регулярном выражении"

; The target program started by the run command runs beside the window.
rsTargetRuns "Локализуемая программа работает: правки видны в ней сразу, а Ctrl+Alt+Shift+щелчок по тексту в ней находит его строку"
rsTargetEnded "Локализуемая программа завершилась"
rsTargetBroughtForward "Локализуемая программа уже работает, её окно выведено вперёд (Shift+F9 — перезапустить)"
rsTargetStillRuns "Локализуемая программа ещё работает. Завершить её?<br><br>«Нет» — она останется работать и будет показывать последний сохранённый перевод."
; A text picked in the running program: then the text.
rsPickedRow "Строка текста, выбранного в программе:"
rsPickedNoRow "У текста, выбранного в программе, нет строки в этом переводе:"
; Run again while the program runs without a connection to the workbench (no runtime in it).
rsTargetNotConnected "Локализуемая программа уже работает, но не связана с редактором (в ней нет локализатора ZELWIN): её окно не выведено вперёд, правки и выбор текста в ней не действуют (Shift+F9 — перезапустить)"
; The form preview beside the table: why it shows no form (then the detail), or that the row's
; text is not seen on the form.
rsPreviewNoFormText "Выберите строку текста формы: здесь появится форма с переводом из таблицы"
rsPreviewNoTarget "Локализуемая программа не найдена:"
rsPreviewNoForms "В локализуемой программе нет описаний форм:"
rsPreviewFormNotFound "В локализуемой программе нет описания формы"
rsPreviewCannotBuild "Форму нельзя показать:"
rsPreviewNotShown "Текст этой строки не виден на форме (например, подсказка или пункт меню)"
; The button of the message window that only confirms; a mail program that could not be
; started for the error report (then the error code); a second start of the program: the words
; before and after the program's name.
rsOk "ОК"
rsCannotStartMail "Не могу запустить Вашу почтовую программуError code ="
rsProcess "Процесс"
rsAlreadyRunning "в системе уже запущен, значит программа уже открыта!"

; What the program's sources say of a text to its translator, in the hint of its row.
rsTranslatorComment "Комментарий для переводчика:"
; The check of the glossary's terms (its remark and its switch, named as the other checks'),
; the terms in the hint of a row, its import (then the reason or the count) and a glossary
; file that cannot be read (then the reason).
rsCheckGlossary "Термин глоссария переведён не так, как в глоссарии"
rsCheckSwitchGlossary "Термины глоссария"
rsGlossaryTerms "Термины глоссария:"
rsGlossaryNeedsProject "Глоссарий хранится рядом с файлом проекта, отдельно для каждого языка. Сохраните проект и откройте файл перевода, затем повторите импорт."
rsGlossaryImportCaption "Импорт глоссария"
rsGlossaryImportFilter "Глоссарии CSV и TBX (*.csv *.tbx *.xml);;Все файлы (*)"
rsGlossaryNotImported "Глоссарий не импортирован"
rsGlossaryImported "Терминов импортировано в глоссарий"
rsGlossaryNotRead "Глоссарий не прочитан"
; Spell checking: its check (remark and switch), a language the system has no dictionary for
; (then the language code), the context menu's "add to dictionary", a word accepted while the
; project has no file, and a list of accepted words that could not be written (then the reason).
rsCheckSpelling "В переводе есть слово, которого нет в словаре языка"
rsCheckSwitchSpelling "Орфография (словари Hunspell)"
rsSpellingNoDictionary "Для проверки орфографии нет словаря этого языка (установите пакет hunspell-…)"
rsSpellingAccept "Добавить в словарь"
rsSpellingAcceptedForNow "Слово принято до закрытия программы: сохраните проект, чтобы список принятых слов хранился рядом с ним"
rsSpellingNotKept "Слово принято, но список принятых слов не сохранён"
; Long work in the status line: what runs (then ": " and the file), the button that stops it,
; and what a stop left.
rsLoadingTranslation "Загрузка перевода"
rsCancelWork "Отмена"
rsLoadingCanceled "Загрузка отменена, перевод остался прежним"
rsProjectLoadingCanceled "Загрузка отменена, проект не открыт"
; A tool running in the status line (%1: its name), and a scan its Cancel stopped: the files
; put back as they were, or not (then the reason).
rsToolRuns "Работает %1…"
rsScanCanceled "Сканирование отменено, файлы перевода остались прежними"
rsScanCanceledFilesChanged "Сканирование отменено, но не все файлы перевода удалось вернуть в прежний вид"
; "Translate all exact matches" running, and stopped by its Cancel.
rsTranslatingExactMatches "Перевод точными совпадениями…"
rsExactMatchesCanceled "Перевод точными совпадениями отменён, перевод не изменился"
; The counts of the project tab read from the files, and stopped by the Cancel.
rsCountingRows "Подсчёт строк в файлах перевода…"
rsCountingCanceled "Подсчёт отменён"
; The suggestions list while the suggestions of a loaded table are being prepared.
rsSuggestionsPreparing "Подсказки готовятся…"
