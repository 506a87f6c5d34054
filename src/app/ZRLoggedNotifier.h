#pragma once

#include "common/ZRNotifier.h"

// Puts every message, confirmation and notification of the desktop station into the log "LOG"
// and on the console too, then hands it to the windows. Install it in place of aWindows.
class ZRLoggedNotifier : public ZRNotifier
{
public:
    explicit ZRLoggedNotifier(ZRNotifier &aWindows);
    ~ZRLoggedNotifier() override;

    void zrInstall();

    void zrShowMessage(const QString &aTitle, const QString &aText) override;
    ZRConfirmAnswer zrConfirm(const QString &aTitle, const QString &aText,
                              const std::optional<QString> &aMemo = std::nullopt) override;
    void zrNotify(const QString &aTitle, const QString &aContent) override;
    void zrWithdrawMessage(const QString &aText) override;

private:
    ZRNotifier &FWindows;
};
