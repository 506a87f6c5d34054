#pragma once

#include "sheet/ZRSheetReader.h"

#include <functional>

class QProgressDialog;
class ZRExcel;

// Reads a sheet file into aExcel on a worker thread while the GUI thread goes on with its events
// (the call engine, the receiver and the HTTP hand-over run there). aDialog shows the progress
// from 0 up to aUpTo and is shown at once, so the window under it takes no input meanwhile; its
// Cancel stops the read. False when cancelled; the reader's errors are raised here, a lack of
// memory as one of them.
bool zrLoadSheetOffThread(ZRExcel &aExcel, const QString &aFileName, QProgressDialog &aDialog, int aUpTo);

// The same with any reader, run on the worker; a progress call raises once Cancel was pressed.
using ZRSheetRead = std::function<ZRSheet(const ZRSheetProgress &aProgress)>;
bool zrLoadSheetOffThread(ZRExcel &aExcel, const ZRSheetRead &aRead, QProgressDialog &aDialog, int aUpTo);
