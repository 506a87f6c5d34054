#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Every failure of the station is an exception carrying a text that can be shown as it is.
class ZRError : public std::exception
{
public:
    explicit ZRError(QString aMessage);
    const char *what() const noexcept override;
    const QString &message() const noexcept { return FMessage; }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Errors of the library layer: "ZRException", a carriage return and the detail.
class ZRException : public ZRError
{
public:
    explicit ZRException(const QString &aDetail = QString());
    const QString &detail() const noexcept { return FDetail; }

    static QString zrFormatMessage(const QString &aPrefix, const QString &aDetail);

private:
    QString FDetail;
};

// Errors of the VDN utility class, same form with "VDNException".
class VDNException : public ZRError
{
public:
    explicit VDNException(const QString &aDetail = QString());
    const QString &detail() const noexcept { return FDetail; }

private:
    QString FDetail;
};
