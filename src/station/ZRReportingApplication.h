#pragma once

#include "common/ZRException.h"
#include "station/ZRExceptionReport.h"

#include <QEvent>
#include <QObject>
#include <QString>

#include <exception>

// The application object with the application-wide error report: an error that leaves an event
// handler, a timer or a slot is shown with its sender and the event loop goes on.
template <class TApplication> class ZRReportingApplication : public TApplication
{
public:
    using TApplication::TApplication;

    bool notify(QObject *aReceiver, QEvent *aEvent) override
    {
        try {
            return TApplication::notify(aReceiver, aEvent);
        } catch (const ZRError &vError) {
            zrReportException(aReceiver, vError.message());
        } catch (const std::exception &vError) {
            zrReportException(aReceiver, QString::fromLocal8Bit(vError.what()));
        }
        return false;
    }
};
