#include "app/ZRLoggedNotifier.h"

#include "common/ZRTextLog.h"

namespace {
void zrLog(const QString &aKind, const QString &aTitle, const QString &aText)
{
    zrLogAndPrint(QStringLiteral("%1 [%2]: %3").arg(aKind, aTitle, aText), stderr);
}
} // namespace

ZRLoggedNotifier::ZRLoggedNotifier(ZRNotifier &aWindows)
    : FWindows(aWindows)
{
}

ZRLoggedNotifier::~ZRLoggedNotifier()
{
    if (&ZRNotifier::zrInstance() == this)
        ZRNotifier::zrSetInstance(nullptr);
}

void ZRLoggedNotifier::zrInstall()
{
    ZRNotifier::zrSetInstance(this);
}

void ZRLoggedNotifier::zrShowMessage(const QString &aTitle, const QString &aText)
{
    zrLog(QStringLiteral("Message"), aTitle, aText);
    FWindows.zrShowMessage(aTitle, aText);
}

ZRConfirmAnswer ZRLoggedNotifier::zrConfirm(const QString &aTitle, const QString &aText,
                                            const std::optional<QString> &aMemo)
{
    const ZRConfirmAnswer vAnswer = FWindows.zrConfirm(aTitle, aText, aMemo);
    zrLog(QStringLiteral("Confirm"), aTitle,
          aText + (vAnswer.Yes ? QStringLiteral(" -> yes") : QStringLiteral(" -> no")));
    return vAnswer;
}

void ZRLoggedNotifier::zrNotify(const QString &aTitle, const QString &aContent)
{
    zrLog(QStringLiteral("Notification"), aTitle, aContent);
    FWindows.zrNotify(aTitle, aContent);
}

void ZRLoggedNotifier::zrWithdrawMessage(const QString &aText)
{
    FWindows.zrWithdrawMessage(aText);
}
