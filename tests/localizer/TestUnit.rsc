; Resource strings of the runtime's tests.
unit TestUnit
rsFirst 100 "Первая строка"
rsSecond 200 "Вторая строка"
rsThird 300 "Третья строка"
rsFourth 400 "Четвёртая строка"
