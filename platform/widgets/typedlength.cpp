#include "platform/widgets/typedlength.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A line edit undoes a user's change only when it turns acceptable text into invalid text, so
// a text longer than the limit is refused while typing but kept when the program sets it.
class TLengthValidator : public QValidator
{
public:
    TLengthValidator(int Limit, QObject *Parent)
        : QValidator(Parent)
        , m_limit(Limit)
    {
    }

    State validate(QString &Input, int &) const override { return Input.size() <= m_limit ? Acceptable : Invalid; }

private:
    int m_limit;
};

} // namespace

void LimitTypedLength(QLineEdit *Edit, int Limit)
{
    Edit->setMaxLength(32767);
    Edit->setValidator(new TLengthValidator(Limit, Edit));
}
