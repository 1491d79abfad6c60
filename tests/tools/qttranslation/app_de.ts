<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>MainForm</name>
    <message>
        <source>Главное окно</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>Имя:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Datei öffnen</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Открыть</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Открыть</source>
        <comment>глагол в меню</comment>
        <translation>Öffnen…</translation>
    </message>
    <message numerus="yes">
        <source>%n файл(ов)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Без перевода</source>
        <translation type="unfinished">Ohne Übersetzung</translation>
    </message>
    <message>
        <source>Старый текст</source>
        <translation type="vanished">Alter Text</translation>
    </message>
</context>
</TS>
