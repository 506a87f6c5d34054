#pragma once

#include <csignal>

// Ends the event loop cleanly on SIGTERM and SIGINT. Without handlers of the program's own the
// database client library swallows both. Call once, after the application object exists.
void zrQuitOnSignals();

// The program's own SIGTERM and SIGINT handlers, kept so they can be put back. On its first
// attachment the database client library puts its handlers in front of them, and those shut
// down every attachment before the station can stop in order (the last backup then fails with
// "connection shutdown"). Put back after the first attachment, the station's handlers alone
// decide.
class ZRQuitHandlers
{
public:
    // Keeps the handlers installed now.
    ZRQuitHandlers();
    // Installs the kept handlers again.
    void zrReinstall() const;

private:
    struct sigaction FTerm = {};
    struct sigaction FInt = {};
};
