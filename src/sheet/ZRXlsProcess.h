#pragma once

#include "sheet/ZRSheetReader.h"

// FreeXL is not safe on crafted files (it reads outside its buffers), so an .xls is parsed by a
// short-lived child process under memory and time limits and its cells come back over a pipe:
// whatever the file does to the reader, the station only sees cells or an error.
namespace ZRXlsProcess {

// What the child may take before it is stopped.
inline constexpr qint64 zrMemoryLimit = 1024ll * 1024 * 1024;
inline constexpr int zrTimeLimitSeconds = 30;

// The first sheet of the .xls, read by the child; raises ZRError with the cause alone. A progress
// callback that raises stops the child.
ZRSheet zrRead(const QString &aFileName, const ZRSheetProgress &aProgress);

// The child's side: reads the file named in argv[1] and writes the cells to standard output.
int zrChildMain(int aArgc, char **aArgv);

} // namespace ZRXlsProcess
