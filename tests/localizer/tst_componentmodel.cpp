// The runtime's side of the component model: property conversion, owned components, frames.

#include "TestForms.h"
#include "TestFrame.h"

#include "localizer/ComponentModel.h"

#include <QColor>
#include <QMetaProperty>
#include <QSize>
#include <QtTest>

// An object with a property of every kind a language file may set.
class TProbe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(int Number MEMBER Number)
    Q_PROPERTY(uint Count MEMBER Count)
    Q_PROPERTY(short Small MEMBER Small)
    Q_PROPERTY(qlonglong Big MEMBER Big)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(float Single MEMBER Single)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(QChar Letter MEMBER Letter)
    Q_PROPERTY(Qt::CheckState State MEMBER State)
    Q_PROPERTY(Qt::Alignment Align MEMBER Align)
    Q_PROPERTY(QColor Colour MEMBER Colour)
    Q_PROPERTY(QSize Size MEMBER Size)

public:
    // Each field is exposed as a MEMBER property, so QMetaProperty::write and read act on it
    // directly without accessor methods.
    QString Text;
    int Number = 0;
    uint Count = 0;
    short Small = 0;
    qlonglong Big = 0;
    double Ratio = 0;
    float Single = 0;
    bool Flag = false;
    QChar Letter;
    // An enumeration property, so text for it may be a key name or a number that must be one of
    // the enum's values.
    Qt::CheckState State = Qt::Unchecked;
    // A flags property, so text for it may join several keys with "|".
    Qt::Alignment Align;
    QColor Colour;
    // Conversion is expected to refuse QSize, so this field is the case with no text conversion.
    QSize Size;
};

// Checks the component-model helpers from ComponentModel.h against TProbe and the test forms,
// mainly through the names, order, errors and lookup results they produce.
class TestComponentModel : public QObject
{
    Q_OBJECT

    static QStringList names(const QObjectList &objects)
    {
        // Collects object names in list order, so tests can check both order and duplicates with
        // indexOf and count.
        QStringList n;
        for (const QObject *o : objects)
            n.append(o->objectName());
        return n;
    }

private slots:
    // Each row gives a property name, the text to convert, and either the expected value or the
    // exact EConvertError message; an empty error column means the conversion must succeed.
    void conversion_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("error");

        // Text properties take the input unchanged, including leading and trailing spaces and the
        // characters % and =.
        QTest::newRow("text as is") << "Text" << " 50% =a " << QVariant(QStringLiteral(" 50% =a ")) << "";
        QTest::newRow("integer") << "Number" << "-42" << QVariant(-42) << "";
        QTest::newRow("integer with a percent sign") << "Number" << "50%" << QVariant() << "'50%' is not a valid integer value";
        // 2147483648 is one past the largest int, so the range is checked against the property's
        // own type and not just parsed.
        QTest::newRow("integer too big") << "Number" << "2147483648" << QVariant() << "'2147483648' is not a valid integer value";
        // Only decimal digits are accepted, so a 0x prefix makes the value invalid.
        QTest::newRow("integer in hex is no integer") << "Number" << "0x10" << QVariant() << "'0x10' is not a valid integer value";
        QTest::newRow("empty integer") << "Number" << "" << QVariant() << "'' is not a valid integer value";
        // 4294967295 is the largest uint and is accepted, while -1 is refused for the same
        // unsigned property.
        QTest::newRow("unsigned") << "Count" << "4294967295" << QVariant(4294967295u) << "";
        QTest::newRow("negative unsigned") << "Count" << "-1" << QVariant() << "'-1' is not a valid integer value";
        // -32768 is the smallest short and is accepted; 32768 is one past the largest short and is
        // refused.
        QTest::newRow("short in range") << "Small" << "-32768" << QVariant(short(-32768)) << "";
        QTest::newRow("short out of range") << "Small" << "32768" << QVariant() << "'32768' is not a valid integer value";
        QTest::newRow("64 bits") << "Big" << "-9223372036854775808" << QVariant(std::numeric_limits<qlonglong>::min()) << "";
        QTest::newRow("floating point") << "Ratio" << "2.5" << QVariant(2.5) << "";
        // Only a dot marks the decimal point, so "2,5" is refused.
        QTest::newRow("decimal comma") << "Ratio" << "2,5" << QVariant() << "'2,5' is not a valid floating point value";
        // 1e300 fits in a double but not in a float, so the float property refuses it even though
        // it parses.
        QTest::newRow("single out of range") << "Single" << "1e300" << QVariant() << "'1e300' is not a valid floating point value";
        // "True" is accepted with a capital letter and "0" reads as false, but "yes" is refused.
        QTest::newRow("true") << "Flag" << "True" << QVariant(true) << "";
        QTest::newRow("0") << "Flag" << "0" << QVariant(false) << "";
        QTest::newRow("no boolean") << "Flag" << "yes" << QVariant() << "'yes' is not a valid boolean value";
        QTest::newRow("character") << "Letter" << "Ж" << QVariant(QChar(u'Ж')) << "";
        QTest::newRow("two characters") << "Letter" << "ab" << QVariant() << "'ab' is not a single character";
        QTest::newRow("enumeration key") << "State" << "Checked" << QVariant(int(Qt::Checked)) << "";
        // The number 1 is accepted because it is the value of Qt::PartiallyChecked; 7 matches no
        // value of Qt::CheckState and is refused.
        QTest::newRow("enumeration number") << "State" << "1" << QVariant(int(Qt::PartiallyChecked)) << "";
        QTest::newRow("enumeration number out of range") << "State" << "7" << QVariant()
                                                         << "'7' is not a valid value of Qt::CheckState";
        QTest::newRow("unknown key") << "State" << "Maybe" << QVariant() << "'Maybe' is not a valid value of Qt::CheckState";
        // The flag keys are OR-ed together: AlignRight|AlignTop is expected as their combined
        // integer.
        QTest::newRow("flags") << "Align" << "AlignRight|AlignTop" << QVariant(int(Qt::AlignRight | Qt::AlignTop)) << "";
        QTest::newRow("colour") << "Colour" << "#ff0000" << QVariant(QColor(Qt::red)) << "";
        QTest::newRow("no conversion") << "Size" << "10x20" << QVariant() << "'10x20' cannot be converted to QSize";
    }

    // Converts the text for the named property of a fresh TProbe. On success it writes the value
    // and reads it back for comparison; on EConvertError it compares the message. A success where
    // an error was expected fails at the QVERIFY2.
    void conversion()
    {
        QFETCH(QString, property);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, error);
        TProbe probe;
        // indexOfProperty gives -1 for an unknown name, which yields an invalid QMetaProperty, so
        // a misspelt row fails at the next check and not inside the conversion.
        const QMetaProperty p = probe.metaObject()->property(probe.metaObject()->indexOfProperty(property.toLatin1()));
        QVERIFY(p.isValid());
        try {
            const QVariant v = PropertyValueFromText(p, text);
            QVERIFY2(error.isEmpty(), "no EConvertError");
            QVERIFY(p.write(&probe, v));
            // An enumeration property reads back as a variant of the enum type while the expected
            // column holds a plain int, so both sides are compared as ints.
            if (p.isEnumType())
                QCOMPARE(p.read(&probe).toInt(), value.toInt());
            else
                QCOMPARE(p.read(&probe), value);
        } catch (const EConvertError &e) {
            QCOMPARE(e.Message, error);
        }
    }

    // SetPropertyText finds properties whatever the letter case ("number" reaches Number, "TEXT"
    // reaches Text) and returns false for an unknown name.
    void propertiesByNameInAnyCase()
    {
        TProbe probe;
        const auto persistent = PersistentOf(&probe);
        QVERIFY(persistent->SetPropertyText(QStringLiteral("number"), QStringLiteral("7")));
        QVERIFY(persistent->SetPropertyText(QStringLiteral("TEXT"), QStringLiteral("t")));
        QVERIFY(!persistent->SetPropertyText(QStringLiteral("NoSuch"), QStringLiteral("x")));
        QCOMPARE(probe.Number, 7);
        QCOMPARE(probe.Text, QStringLiteral("t"));
    }

    void ownedComponents()
    {
        TTestForm form;
        const QStringList owned = names(OwnedComponents(&form));
        // Depth first in child order; the frame is owned, its insides are not.
        for (const char *name : {"centralwidget", "Options", "Label1", "Panel1", "Button1", "ComboBox1", "TabSheet2",
                                 "StatusBar1", "pnlSecond", "Action1"})
            QVERIFY2(owned.contains(QLatin1String(name)), name);
        // Label1 and Button1 also exist inside the frame Options; a count of 1 shows that the
        // frame's own children are not listed with the form's.
        QCOMPARE(owned.count(QStringLiteral("Label1")), 1);
        QCOMPARE(owned.count(QStringLiteral("Button1")), 1);
        QVERIFY(owned.indexOf(QStringLiteral("Options")) < owned.indexOf(QStringLiteral("Label1")));
        QVERIFY(owned.indexOf(QStringLiteral("Panel1")) < owned.indexOf(QStringLiteral("Button1")));
        QVERIFY(owned.indexOf(QStringLiteral("Button1")) < owned.indexOf(QStringLiteral("ComboBox1")));
        // Objects without a name are left out of the list.
        QVERIFY(!owned.contains(QString()));

        // Lookup ignores letter case in the name.
        QCOMPARE(FindOwnedComponent(&form, QStringLiteral("button1")), form.Button1);
        QCOMPARE(FindOwnedComponent(&form, QStringLiteral("LABEL1")), form.Label1);
        // Searching from the frame finds the frame's own Label1, a different object from the
        // form's Label1.
        QCOMPARE(FindOwnedComponent(form.Options, QStringLiteral("Label1")), form.Options->Label1);
        // An unknown name and an empty name both give nullptr.
        QCOMPARE(FindOwnedComponent(&form, QStringLiteral("NoSuch")), nullptr);
        QCOMPARE(FindOwnedComponent(&form, QString()), nullptr);
    }

    // kind chooses which object forms() builds; ownForm is the expected result of HasOwnForm for
    // it.
    void forms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ownForm");
        QTest::newRow("form") << "form" << true;
        QTest::newRow("frame") << "frame" << true;
        QTest::newRow("frame class without a form of its own") << "frame child" << true;
        QTest::newRow("inherited form") << "derived" << true;
        QTest::newRow("plain widget") << "widget" << false;
        // "null" matches no branch in forms(), so the pointer stays empty and HasOwnForm receives
        // nullptr.
        QTest::newRow("nothing") << "null" << false;
    }

    void forms()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ownForm);
        std::unique_ptr<QObject> object;
        if (kind == QLatin1String("form"))
            object = std::make_unique<TTestForm>();
        else if (kind == QLatin1String("frame"))
            object = std::make_unique<TTestFrame>();
        else if (kind == QLatin1String("frame child"))
            object = std::make_unique<TTestFrameChild>();
        else if (kind == QLatin1String("derived"))
            object = std::make_unique<TTestDerived>();
        else if (kind == QLatin1String("widget"))
            object = std::make_unique<QWidget>();
        QCOMPARE(HasOwnForm(object.get()), ownForm);
    }

    // Checks which meta-objects count as form base classes: the Qt window classes, QObject and
    // nullptr do, while QFrame and the test class TTestBase do not.
    void formBaseClasses()
    {
        QVERIFY(IsFormBaseClass(&QMainWindow::staticMetaObject));
        QVERIFY(IsFormBaseClass(&QDialog::staticMetaObject));
        QVERIFY(IsFormBaseClass(&QWidget::staticMetaObject));
        QVERIFY(IsFormBaseClass(&QObject::staticMetaObject));
        QVERIFY(IsFormBaseClass(nullptr));
        QVERIFY(!IsFormBaseClass(&QFrame::staticMetaObject));
        QVERIFY(!IsFormBaseClass(&TTestBase::staticMetaObject));
    }

    // Checks that OpenForms lists noted forms in the order they were noted and drops one when it
    // is destroyed or given a parent.
    void openFormsInCreationOrder()
    {
        TTestDerived first;
        TTestForm second;
        auto third = std::make_unique<TTestForm>();
        // Only these three are noted as created forms; the widgets declared below are not noted.
        for (QObject *f : std::initializer_list<QObject *>{&first, &second, third.get()})
            NoteFormCreated(f);
        QWidget plain;
        TTestFrame looseFrame;
        // The plain QWidget is not listed, but the top-level TTestFrame is listed after the noted
        // forms although it was never noted.
        QCOMPARE(OpenForms(), (QList<QWidget *>{&first, &second, third.get(), &looseFrame}));
        // Destroying the third form removes it from the list without any further call.
        third.reset();
        QCOMPARE(OpenForms(), (QList<QWidget *>{&first, &second, &looseFrame}));
        // A form placed inside another is no longer open by itself.
        looseFrame.setParent(&second);
        QCOMPARE(OpenForms(), (QList<QWidget *>{&first, &second}));
    }

    void panelsAreTheStatusLinesLabels()
    {
        TTestForm form;
        // ClassProperty finds "panels" on the status bar although the name is written in lower
        // case here.
        const auto panels = PersistentOf(form.StatusBar1)->ClassProperty(QStringLiteral("panels"));
        QVERIFY(panels && panels->AsCollection());
        QCOMPARE(panels->AsCollection()->Count(), 2);
        // Item 1 stands for the status bar label pnlSecond, so setting its Text changes that
        // label.
        QVERIFY(panels->AsCollection()->Item(1)->SetPropertyText(QStringLiteral("Text"), QStringLiteral("second")));
        QCOMPARE(form.pnlSecond->text(), QStringLiteral("second"));
        // A negative index throws EListError and does not return a null item.
        QVERIFY_THROWS_EXCEPTION(EListError, panels->AsCollection()->Item(-1));
        // Panels and Items are not class properties of a label, so both lookups give null.
        QVERIFY(!PersistentOf(form.Label1)->ClassProperty(QStringLiteral("Panels")));
        QVERIFY(!PersistentOf(form.Label1)->ClassProperty(QStringLiteral("Items")));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order; the .moc include
// is needed because the Q_OBJECT classes are declared in this source file.
QTEST_MAIN(TestComponentModel)
#include "tst_componentmodel.moc"
