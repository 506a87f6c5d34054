#pragma once

#include "common/ZRException.h"

#include <QString>

// A failure reported by the database server or the client library, with the server's message
// and its primary error code (0 when there is none).
class ZRDatabaseError : public ZRError
{
public:
    ZRDatabaseError(const QString &aMessage, long aCode)
        : ZRError(aMessage)
        , FCode(aCode)
    {
    }
    long zrCode() const noexcept { return FCode; }
    // The server could not be reached or the line to it broke: the server is down or away,
    // whatever the statement was.
    bool zrServerUnreachable() const noexcept
    {
        switch (FCode) {
        case 335544721: // isc_network_error
        case 335544722: // isc_net_connect_err
        case 335544726: // isc_net_read_err
        case 335544727: // isc_net_write_err
        case 335544648: // isc_conn_lost
        case 335544741: // isc_lost_db_connection
        case 335544704: // isc_net_lookup_err
        case 335544528: // isc_shutdown
        case 335544856: // isc_att_shutdown
            return true;
        default:
            return false;
        }
    }

    // The server refused a write because another transaction changed or holds the same row
    // ("update conflicts with concurrent update", a lock conflict or its time-out).
    bool zrIsUpdateConflict() const noexcept { return zrIsUpdateConflictCode(FCode); }
    static bool zrIsUpdateConflictCode(long aCode) noexcept
    {
        switch (aCode) {
        case 335544336: // isc_deadlock, the primary code of an update conflict
        case 335544451: // isc_update_conflict
        case 335544345: // isc_lock_conflict
        case 335544510: // isc_lock_timeout
            return true;
        default:
            return false;
        }
    }

private:
    long FCode;
};
