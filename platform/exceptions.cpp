/*
 * Implements Exception, whose what() builds its text from ClassName() and Message on every call.
 */
#include "platform/exceptions.h"

Exception::Exception(const QString &message)
    : Message(message)
{
}

Exception::~Exception() = default;

const char *Exception::what() const noexcept
{
    m_what = (ClassName() + QStringLiteral(": ") + Message).toUtf8();
    return m_what.constData();
}
