#pragma once

#include "settings/ZRLogo.h"

class ZRConnection;

// The logo of the settings in the database: CNF_LOGO of ZR_CONFIG, written through the audited
// write so every change of it is in LOG_DATA.
class ZRConfigLogoStore : public ZRLogoStore
{
public:
    explicit ZRConfigLogoStore(ZRConnection &aConnection);

    QByteArray zrReadLogo() override;
    void zrWriteLogo(const QByteArray &aBytes) override;

private:
    ZRConnection &FConnection;
};
