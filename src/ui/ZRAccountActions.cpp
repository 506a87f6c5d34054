#include "ui/ZRAccountActions.h"

#include "integration/ZRCloudAccount.h"
#include "ui/ZRMainForm.h"

#include <QCoreApplication>

namespace ZRAccountActions {

bool zrChangePassword(ZRCloudAccount &aAccount, const QString &aCurrent, const QString &aNew, const QString &aVerify)
{
    if (!aAccount.zrChangePassword(aCurrent, aNew, aVerify))
        return false;
    zrTerminate();
    return true;
}

bool zrLogout(ZRCloudAccount &aAccount)
{
    if (!aAccount.zrLogout())
        return false;
    zrTerminate();
    return true;
}

void zrTerminate()
{
    if (ZRMainForm *vMain = ZRMainForm::zrMainForm())
        vMain->zrAllowClose();
    QCoreApplication::exit(0);
}

} // namespace ZRAccountActions
