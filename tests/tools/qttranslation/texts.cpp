// The texts of a small Qt program, for lupdate: a form (mainform.ui), plain texts, two texts
// told apart by their disambiguation, a plural text, and one that stays untranslated.

#include <QCoreApplication>
#include <QString>

QStringList texts(int count)
{
    return {QCoreApplication::translate("Report", "Открыть"),
            QCoreApplication::translate("Report", "Открыть", "глагол в меню"),
            QCoreApplication::translate("Report", "%n файл(ов)", nullptr, count),
            QCoreApplication::translate("Report", "Без перевода")};
}
