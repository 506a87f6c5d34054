#include "store/ZRConfigLogoStore.h"

#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

ZRConfigLogoStore::ZRConfigLogoStore(ZRConnection &aConnection)
    : FConnection(aConnection)
{
}

QByteArray ZRConfigLogoStore::zrReadLogo()
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("SELECT CNF_LOGO FROM ZR_CONFIG"));
    vQuery->open();
    if (vQuery->eof())
        return QByteArray();
    return vQuery->fieldByName(QStringLiteral("CNF_LOGO")).toByteArray();
}

void ZRConfigLogoStore::zrWriteLogo(const QByteArray &aBytes)
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("UPDATE ZR_CONFIG SET CNF_LOGO=:CNF_LOGO"));
    vQuery->setParam(QStringLiteral("CNF_LOGO"), aBytes);
    vQuery->zrExecSQL();
}
