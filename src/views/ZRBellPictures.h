#pragma once

#include <QImage>
#include <QString>
#include <optional>

enum class ZRBellPicture { bpCall, bpCancel };

// The pictures of the bell icons and the map view's status picture: image/call.gif (open
// calls) and image/cancel.gif (pending calls) of the station folder. A picture file that is
// missing or unreadable is reported once (ZRViewReport), until it reads again, and a built-in picture of the
// same kind takes its place: a lost file must never hide the calls of a floor.
namespace ZRBellPictures {

QString zrFileName(ZRBellPicture aPicture);
// The call picture for "0", "1", "8", the cancel picture for "3", "5", "7", none for others.
std::optional<ZRBellPicture> zrPictureForStatus(const QString &aCAL_STATUS);

// image/<aFileName> below the station folder, read again when the file changed. Any name but
// "cancel.gif" falls back to the call picture.
QImage zrLoad(const QString &aFileName);
QImage zrLoad(ZRBellPicture aPicture);

// The pictures drawn by the station itself (the shipped files are made from them).
QImage zrBuiltIn(ZRBellPicture aPicture, int aSize = 64);

} // namespace ZRBellPictures
