; The messages of the older build of the small program.
unit VersionUnit
rsGreeting "Добрый день"
rsRemoved "Эта строка есть только в старой сборке"
rsQuestion "Сохранить изменения?"
rsFarewell "До свидания"
