#pragma once

// The station without windows: one core, the view in use that takes the place of the monitoring
// window, and the console. Runs the event loop until SIGTERM or SIGINT (exit code 0) or a lost
// database (exit code 1), and always leaves through the core's shutdown. Answers the exit code.
int zrRunHeadlessStation();
