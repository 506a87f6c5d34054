#pragma once

// Ends the event loop cleanly on SIGTERM and SIGINT. Without handlers of the program's own the
// database client library swallows both. Call once, after the application object exists.
void zrQuitOnSignals();
