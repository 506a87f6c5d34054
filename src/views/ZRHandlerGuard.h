#pragma once

#include "common/ZRException.h"

#include <QHash>
#include <QString>

// Runs the handlers of one window and reports what they raise through the view report: the
// same failure of the same handler once until that handler works again, so a lost database does
// not flood the screen.
class ZRHandlerGuard
{
public:
    explicit ZRHandlerGuard(QString aClassName)
        : FClassName(std::move(aClassName))
    {
    }

    template <typename F> void zrRun(const QString &aHandler, F &&aHandlerBody)
    {
        try {
            aHandlerBody();
            FLastErrors.remove(aHandler);
        } catch (const ZRError &vError) {
            zrReport(aHandler, vError.message());
        }
    }
    void zrReport(const QString &aHandler, const QString &aMessage);

private:
    QString FClassName;
    QHash<QString, QString> FLastErrors;
};
