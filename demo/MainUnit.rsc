; Messages of the main window.
unit MainUnit
rsHello "Здравствуйте, %1!"
rsNoName "Сначала введите своё имя."
rsAbout "Демонстрационная программа\r\nВерсия %1"
rsColorChosen "Выбран цвет: %1"
