<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>TControl</name>
    <message>
        <source>Line<byte value="13"/>break</source>
        <translation>Разрыв<byte value="13"/>строки</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)<byte value="xd"/></source>
        <translation>
            <numerusform>%n файл<byte value="13"/></numerusform>
            <numerusform>%n файла<byte value="xd"/></numerusform>
            <numerusform>%n файлов</numerusform>
        </translation>
    </message>
</context>
</TS>
