#pragma once

// The tr() texts of the fixture program. The two builds define the same texts in different
// places (TrMessages.cpp, moved/TrMessagesMoved.cpp); each also has one text the other lacks.

#include <QList>
#include <QObject>
#include <QString>

struct TPrintedText
{
    QString Tag;
    QString Text;
};

class TrMessages : public QObject
{
    Q_OBJECT

public:
    static QList<TPrintedText> Texts();
    static QString Copied(int N);
    static QString Greeting();
};
