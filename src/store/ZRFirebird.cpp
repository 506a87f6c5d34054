#include "store/ZRFirebird.h"

namespace ZRFirebird {

Firebird::IMaster *zrMaster()
{
    static Firebird::IMaster *const vMaster = Firebird::fb_get_master_interface();
    return vMaster;
}

Firebird::IUtil *zrUtil()
{
    static Firebird::IUtil *const vUtil = zrMaster()->getUtilInterface();
    return vUtil;
}

Firebird::IProvider *zrProvider()
{
    static Firebird::IProvider *const vProvider = zrMaster()->getDispatcher();
    return vProvider;
}

QString zrStatusText(const Firebird::IStatus *aStatus)
{
    char vBuffer[2048];
    const unsigned vLength = zrUtil()->formatStatus(vBuffer, sizeof vBuffer, const_cast<Firebird::IStatus *>(aStatus));
    return QString::fromUtf8(vBuffer, static_cast<qsizetype>(qMin<unsigned>(vLength, sizeof vBuffer))).trimmed();
}

} // namespace ZRFirebird
