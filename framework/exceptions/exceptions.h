#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace loomvane {

// The base of every error the framework and the program raise: a message for the user.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QByteArray what_;
};

// The silent kind: it unwinds a handler and nobody is told.
class EAbort : public Exception
{
public:
    using Exception::Exception;
};

// The system ran out of something the framework needs, e.g. timers.
class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};

} // namespace loomvane
