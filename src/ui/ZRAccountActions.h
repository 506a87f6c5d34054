#pragma once

#include <QString>

class ZRCloudAccount;

// What the configuration screen's account buttons do. Both end the program when they went
// through, as a change of account always goes through a new start.
//
//   void Tf_Config::btn_LogoutClick() { ZRAccountActions::zrLogout(FCloudAccount); }
namespace ZRAccountActions {

// btn_ChangePasswordClick: the messages of the cloud account; true when changed (the program
// ends, the next start asks for a login).
bool zrChangePassword(ZRCloudAccount &aAccount, const QString &aCurrent, const QString &aNew, const QString &aVerify);
// btn_LogoutClick: "Logout And Terminate Program" + "Continue?" (Yes/No); true on Yes.
bool zrLogout(ZRCloudAccount &aAccount);
// Lets the main window close and ends the message loop.
void zrTerminate();

} // namespace ZRAccountActions
