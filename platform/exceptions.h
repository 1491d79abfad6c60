/*
 * Declares the base of the program's errors, a macro that makes named subclasses, and the file,
 * conversion and system errors made with it.
 */
#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The base of every error the program raises. Handlers that report an error show
// "ClassName(): Message", so each subclass names itself.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message);
    ~Exception() override;

    QString Message;

    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    // Rebuilds "ClassName: Message" into m_what on each call; the pointer lasts until the next
    // call or destruction.
    const char *what() const noexcept override;

private:
    // Mutable, so the const what() can keep the bytes alive.
    mutable QByteArray m_what;
};

// Inherits Base's constructors and names the class by its stringised Name, so EFOpenError reports
// "EFOpenError".
#define ZELWIN_DECLARE_EXCEPTION(Name, Base)                                   \
    class Name : public Base                                                   \
    {                                                                          \
    public:                                                                    \
        using Base::Base;                                                      \
        QString ClassName() const override { return QStringLiteral(#Name); }   \
    };

ZELWIN_DECLARE_EXCEPTION(EFOpenError, Exception)
ZELWIN_DECLARE_EXCEPTION(EFCreateError, Exception)
ZELWIN_DECLARE_EXCEPTION(EConvertError, Exception)
ZELWIN_DECLARE_EXCEPTION(EInOutError, Exception)
ZELWIN_DECLARE_EXCEPTION(EOSError, Exception)
