<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>Report</name>
    <message>
        <source>Открыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть</source>
        <comment>глагол в меню</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n файл(ов)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Без перевода</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
