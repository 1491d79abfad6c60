// The rules that name the texts of a form, read from .ui XML.

#include "platform/componentmodel/uiformreader.h"

#include <QtTest>

namespace {

// Builds a whole .ui document whose root widget is named TForm and has the given class, with the
// <class> element also saying TForm. Body goes inside the root widget and customWidgets inside
// <customwidgets>, which stays as an empty element when none is given. The result is UTF-8 bytes
// because ReadFormTexts takes bytes.
QByteArray form(const QString &rootClass, const QString &body, const QString &customWidgets = {})
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>TForm</class>"
                          "<widget class=\"%1\" name=\"TForm\">%2</widget><customwidgets>%3</customwidgets></ui>")
        .arg(rootClass, body, customWidgets)
        .toUtf8();
}

// One string property. Attrs is pasted as is into the <string> start tag, so it must begin with a
// space, e.g. " notr=\"true\"". Name and text are not XML-escaped, so callers pass no '&' or '<'
// in them.
QString prop(const QString &name, const QString &text, const QString &attrs = {})
{
    return QStringLiteral("<property name=\"%1\"><string%3>%2</string></property>").arg(name, text, attrs);
}

// One child widget element. An empty name gives name="", which the unnamed-widget row relies on.
QString widget(const QString &cls, const QString &name, const QString &body)
{
    return QStringLiteral("<widget class=\"%1\" name=\"%2\">%3</widget>").arg(cls, name, body);
}

} // namespace

// Feeds hand-built .ui XML to ReadFormTexts and checks the paths, texts, class chains and
// translator comments it gives, and that broken XML throws EParserError.
class TestFormTexts : public QObject
{
    Q_OBJECT

private slots:
    // Each row is one .ui and the expected "path=text" lines. Texts of the root form have no
    // component prefix, e.g. "windowTitle". List and memo lines are joined with '\r', and an empty
    // combo item still adds its separator: "Один\r\rТри". In the status bar, only the labels count
    // as panels, so the label after the progress bar becomes panel (1), not (2).
    void paths_data()
    {
        QTest::addColumn<QByteArray>("ui");
        // Path() is joined to the text with '=' in paths() to give these strings.
        QTest::addColumn<QStringList>("expected"); // path=text, in document order

        QTest::newRow("form's own and a component's properties")
            << form(QStringLiteral("QDialog"), prop(QStringLiteral("windowTitle"), QStringLiteral("Окно"))
                                                   + widget(QStringLiteral("QLabel"), QStringLiteral("lbl"),
                                                            prop(QStringLiteral("text"), QStringLiteral("Текст"))
                                                                + prop(QStringLiteral("toolTip"), QStringLiteral("Подсказка"))))
            << QStringList{QStringLiteral("windowTitle=Окно"), QStringLiteral("lbl.text=Текст"), QStringLiteral("lbl.toolTip=Подсказка")};
        QTest::newRow("notr, styleSheet and unnamed widgets are no texts")
            << form(QStringLiteral("QWidget"), widget(QStringLiteral("QLabel"), QStringLiteral("lbl"),
                                                      prop(QStringLiteral("text"), QStringLiteral("x"), QStringLiteral(" notr=\"true\""))
                                                          + prop(QStringLiteral("styleSheet"), QStringLiteral("color: red"))
                                                          + prop(QStringLiteral("statusTip"), QStringLiteral("Строка")))
                                                   + widget(QStringLiteral("QLabel"), QString(), prop(QStringLiteral("text"), QStringLiteral("y"))))
            << QStringList{QStringLiteral("lbl.statusTip=Строка")};
        // The middle item has an empty text, so the expected list shows two '\r' in a row for it.
        QTest::newRow("combo box items as one list")
            << form(QStringLiteral("QWidget"),
                    widget(QStringLiteral("QComboBox"), QStringLiteral("cmb"),
                           QStringLiteral("<item>%1</item><item>%2</item><item>%3</item>")
                               .arg(prop(QStringLiteral("text"), QStringLiteral("Один")), prop(QStringLiteral("text"), QString()),
                                    prop(QStringLiteral("text"), QStringLiteral("Три")))))
            << QStringList{QStringLiteral("cmb.Items.Strings=Один\r\rТри")};
        QTest::newRow("list widget subclass through customwidgets")
            << form(QStringLiteral("QWidget"), widget(QStringLiteral("TMyList"), QStringLiteral("lst"),
                                                      QStringLiteral("<item>%1</item>").arg(prop(QStringLiteral("text"), QStringLiteral("А")))),
                    QStringLiteral("<customwidget><class>TMyList</class><extends>QListWidget</extends></customwidget>"))
            << QStringList{QStringLiteral("lst.Items.Strings=А")};
        // The memo text mixes "\n" and "\r\n" line ends, and both come out as a single '\r'.
        QTest::newRow("plain-text edit lines")
            << form(QStringLiteral("QWidget"), widget(QStringLiteral("QPlainTextEdit"), QStringLiteral("mem"),
                                                      prop(QStringLiteral("plainText"), QStringLiteral("а\nб\r\nв"))))
            << QStringList{QStringLiteral("mem.Lines.Strings=а\rб\rв")};
        // p0's toolTip keeps its own path, while its text becomes the panel caption of the status
        // bar sb.
        QTest::newRow("status line panels")
            << form(QStringLiteral("QMainWindow"),
                    widget(QStringLiteral("QStatusBar"), QStringLiteral("sb"),
                           widget(QStringLiteral("QLabel"), QStringLiteral("p0"), prop(QStringLiteral("text"), QStringLiteral("Ноль"))
                                                                                     + prop(QStringLiteral("toolTip"), QStringLiteral("П")))
                               + widget(QStringLiteral("QProgressBar"), QStringLiteral("bar"), QString())
                               + widget(QStringLiteral("QLabel"), QStringLiteral("p1"), prop(QStringLiteral("text"), QStringLiteral("Один")))))
            << QStringList{QStringLiteral("sb.Panels.(0).Text=Ноль"), QStringLiteral("p0.toolTip=П"), QStringLiteral("sb.Panels.(1).Text=Один")};
        // A tab page's "title" attribute keeps its name, but its "toolTip" attribute comes out as
        // tabToolTip.
        QTest::newRow("tab captions")
            << form(QStringLiteral("QWidget"),
                    widget(QStringLiteral("QTabWidget"), QStringLiteral("tabs"),
                           widget(QStringLiteral("QWidget"), QStringLiteral("page"),
                                  QStringLiteral("<attribute name=\"title\"><string>Вкладка</string></attribute>"
                                                 "<attribute name=\"toolTip\"><string>Совет</string></attribute>"))))
            << QStringList{QStringLiteral("page.title=Вкладка"), QStringLiteral("page.tabToolTip=Совет")};
        // Widgets nested in layouts are still found, and so are actions both at top level and
        // inside an action group.
        QTest::newRow("widgets inside layouts, actions and action groups")
            << form(QStringLiteral("QMainWindow"),
                    QStringLiteral("<layout class=\"QVBoxLayout\" name=\"l\"><item><layout class=\"QHBoxLayout\" name=\"l2\"><item>%1</item>"
                                   "</layout></item></layout><action name=\"act\">%2</action><actiongroup name=\"g\"><action name=\"a2\">%3"
                                   "</action></actiongroup>")
                        .arg(widget(QStringLiteral("QPushButton"), QStringLiteral("btn"), prop(QStringLiteral("text"), QStringLiteral("Кнопка"))),
                             prop(QStringLiteral("text"), QStringLiteral("Действие")), prop(QStringLiteral("iconText"), QStringLiteral("Д"))))
            << QStringList{QStringLiteral("btn.text=Кнопка"), QStringLiteral("act.text=Действие"), QStringLiteral("a2.iconText=Д")};
        // TFrame1 is in the class list that paths() passes, so the frame's own toolTip is read but
        // the label inside it gives no text.
        QTest::newRow("a nested frame keeps its insides")
            << form(QStringLiteral("QWidget"),
                    widget(QStringLiteral("TFrame1"), QStringLiteral("frame"),
                           prop(QStringLiteral("toolTip"), QStringLiteral("Рамка"))
                               + widget(QStringLiteral("QLabel"), QStringLiteral("inner"), prop(QStringLiteral("text"), QStringLiteral("Внутри")))),
                    QStringLiteral("<customwidget><class>TFrame1</class><extends>QFrame</extends></customwidget>"))
            << QStringList{QStringLiteral("frame.toolTip=Рамка")};
    }

    void paths()
    {
        QFETCH(QByteArray, ui);
        QFETCH(QStringList, expected);
        QStringList actual;
        // The first argument is the form's class. TFrame1 in the list is what drops the inner
        // label in the nested-frame row.
        for (const FormText &t : ReadFormTexts(ui, QStringLiteral("TForm"), {QStringLiteral("TForm"), QStringLiteral("TFrame1")}))
            actual.append(t.Path() + QLatin1Char('=') + t.Text);
        QCOMPARE(actual, expected);
    }

    // The class chain starts with the widget's own class and follows each <extends> through the
    // custom widgets: TEdit, TBaseEdit, QLineEdit. For the root form the chain is the form class
    // and then the root widget's class, and its Component is empty, while a child's Component is
    // its object name.
    void classChains()
    {
        const QByteArray ui = form(QStringLiteral("QDialog"), prop(QStringLiteral("windowTitle"), QStringLiteral("О"))
                                       + widget(QStringLiteral("TEdit"), QStringLiteral("ed"), prop(QStringLiteral("text"), QStringLiteral("Т"))),
                                   QStringLiteral("<customwidget><class>TEdit</class><extends>TBaseEdit</extends></customwidget>"
                                                  "<customwidget><class>TBaseEdit</class><extends>QLineEdit</extends></customwidget>"));
        const QList<FormText> texts = ReadFormTexts(ui, QStringLiteral("TForm"), {});
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0].ClassChain, QStringList({QStringLiteral("TForm"), QStringLiteral("QDialog")}));
        QCOMPARE(texts[0].Component, QString());
        QCOMPARE(texts[1].ClassChain, QStringList({QStringLiteral("TEdit"), QStringLiteral("TBaseEdit"), QStringLiteral("QLineEdit")}));
        QCOMPARE(texts[1].Component, QStringLiteral("ed"));
    }

    // A custom widget's base is found however the file spells its declaration.
    void customWidgetsInAnyEncoding_data()
    {
        QTest::addColumn<QByteArray>("ui");
        // The body ends in %2, where each row puts the customwidgets declaration (or an entity
        // reference to it), followed by the closing </ui>. Each row puts its own prolog and <ui>
        // start tag in front of the body.
        const QString body = QStringLiteral("<class>TForm</class><widget class=\"QWidget\" name=\"TForm\">%1</widget>%2</ui>")
                                 .arg(widget(QStringLiteral("TMyList"), QStringLiteral("lst"),
                                             QStringLiteral("<item>%1</item>").arg(prop(QStringLiteral("text"), QStringLiteral("А")))));
        const QString declaration = QStringLiteral("<customwidgets><customwidget><class>TMyList</class><extends>QListWidget"
                                                   "</extends></customwidget></customwidgets>");
        const QString plain = QStringLiteral("<ui version=\"4.0\">") + body.arg(declaration);
        QTest::newRow("UTF-8") << (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + plain).toUtf8();
        QTest::newRow("no declaration") << plain.toUtf8();
        // Puts a byte-order mark in front, then takes the QString's UTF-16 code units as raw
        // bytes, so they are in host byte order and the mark tells the reader which order that is.
        const auto utf16 = [](const QString &text) {
            const QString marked = QChar(QChar::ByteOrderMark) + text;
            return QByteArray(reinterpret_cast<const char *>(marked.utf16()), marked.size() * 2);
        };
        QTest::newRow("UTF-16 declared") << utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + plain);
        QTest::newRow("UTF-16 by its byte-order mark") << utf16(plain);
        // The declaration reaches the document only through an internal DTD entity, and its
        // element names are partly spelled with a character reference. The reader must expand both
        // to learn that TMyList is a list widget.
        QTest::newRow("declaration from an entity")
            << QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE ui [<!ENTITY decl \"<%1ustomwidgets><%1ustomwidget><class>TMyList"
                              "</class><extends>QListWidget</extends></%1ustomwidget></%1ustomwidgets>\">]><ui version=\"4.0\">")
                       .arg(QStringLiteral("&#99;"))
                       .append(body.arg(QStringLiteral("&decl;")))
                       .toUtf8();
    }

    // The list path appears only if TMyList was resolved to QListWidget. Each encoding row must
    // give exactly that one line.
    void customWidgetsInAnyEncoding()
    {
        QFETCH(QByteArray, ui);
        QStringList actual;
        for (const FormText &t : ReadFormTexts(ui, QStringLiteral("TForm"), {}))
            actual.append(t.Path() + QLatin1Char('=') + t.Text);
        QCOMPARE(actual, QStringList{QStringLiteral("lst.Items.Strings=А")});
    }

    // Designer's disambiguation (the "comment" attribute) and comment ("extracomment") of a
    // text go with it to its translator; a list's items give theirs together.
    void commentsForTranslators_data()
    {
        // Each row is one .ui and the expected "path=comment" lines, including an empty comment
        // after '=' where a text has none.
        QTest::addColumn<QByteArray>("ui");
        QTest::addColumn<QStringList>("expected"); // path=comment, in document order

        // When a text has both, the disambiguation comes first and the extracomment second, joined
        // by '\n'. The extracomment is trimmed, so " Short. " gives "Short.". A text with neither
        // gives an empty comment.
        QTest::newRow("both, one, none")
            << form(QStringLiteral("QWidget"),
                    widget(QStringLiteral("QLabel"), QStringLiteral("lbl"),
                           prop(QStringLiteral("text"), QStringLiteral("Открыть"),
                                QStringLiteral(" comment=\"verb\" extracomment=\"Opens a file.\""))
                               + prop(QStringLiteral("toolTip"), QStringLiteral("Т"), QStringLiteral(" extracomment=\" Short. \""))
                               + prop(QStringLiteral("statusTip"), QStringLiteral("С"))))
            << QStringList{QStringLiteral("lbl.text=verb\nOpens a file."), QStringLiteral("lbl.toolTip=Short."),
                           QStringLiteral("lbl.statusTip=")};
        // The items' comments are joined with '\n' in item order, and an item without one adds no
        // empty line ("first\nthird"). The label after the list gets an empty comment, so a list's
        // comments do not run on into the next text.
        QTest::newRow("list items and a later text")
            << form(QStringLiteral("QWidget"),
                    widget(QStringLiteral("QComboBox"), QStringLiteral("cmb"),
                           QStringLiteral("<item>%1</item><item>%2</item><item>%3</item>")
                               .arg(prop(QStringLiteral("text"), QStringLiteral("Один"), QStringLiteral(" extracomment=\"first\"")),
                                    prop(QStringLiteral("text"), QStringLiteral("Два")),
                                    prop(QStringLiteral("text"), QStringLiteral("Три"), QStringLiteral(" comment=\"third\""))))
                        + widget(QStringLiteral("QLabel"), QStringLiteral("lbl"), prop(QStringLiteral("text"), QStringLiteral("Т"))))
            << QStringList{QStringLiteral("cmb.Items.Strings=first\nthird"), QStringLiteral("lbl.text=")};
        // The notr text is dropped, and its extracomment is not attached to the toolTip that
        // follows it.
        QTest::newRow("a notr text's comment goes nowhere")
            << form(QStringLiteral("QWidget"),
                    widget(QStringLiteral("QLabel"), QStringLiteral("lbl"),
                           prop(QStringLiteral("text"), QStringLiteral("x"), QStringLiteral(" notr=\"true\" extracomment=\"no\""))
                               + prop(QStringLiteral("toolTip"), QStringLiteral("Т"))))
            << QStringList{QStringLiteral("lbl.toolTip=")};
    }

    void commentsForTranslators()
    {
        QFETCH(QByteArray, ui);
        QFETCH(QStringList, expected);
        QStringList actual;
        for (const FormText &t : ReadFormTexts(ui, QStringLiteral("TForm"), {}))
            actual.append(t.Path() + QLatin1Char('=') + t.Comment);
        QCOMPARE(actual, expected);
    }

    // Each row must make ReadFormTexts throw EParserError.
    void badXml_data()
    {
        QTest::addColumn<QByteArray>("ui");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a form") << QByteArray("<html><body/></html>");
        QTest::newRow("no widget") << QByteArray("<ui version=\"4.0\"><class>X</class></ui>");
        QTest::newRow("unclosed") << QByteArray("<ui><widget class=\"QWidget\" name=\"X\"><property name=\"text\"><string>a");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5);
        // The root widget gets 5000 nested widget start tags under it, and none of them is closed.
        QByteArray deep = "<ui><widget class=\"QWidget\" name=\"X\">";
        for (int i = 0; i < 5000; ++i)
            deep += "<widget class=\"QWidget\" name=\"w\">";
        QTest::newRow("nested too deeply") << deep;
    }

    void badXml()
    {
        QFETCH(QByteArray, ui);
        // The form class X matches the class element of the "no widget" row, so that row fails for
        // lack of a widget and not because of a name mismatch.
        QVERIFY_THROWS_EXCEPTION(EParserError, ReadFormTexts(ui, QStringLiteral("X"), {}));
    }
};

QTEST_GUILESS_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
