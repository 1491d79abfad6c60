; The messages of the newer build of the small program: one string added in front, one removed,
; so that the identifiers numbered at build time move.
unit VersionUnit
rsAdded "Новая строка этой сборки"
rsGreeting "Добрый день"
rsQuestion "Сохранить изменения?"
rsFarewell "До свидания"
