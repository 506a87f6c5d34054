#pragma once

#include "common/ZRStringList.h"
#include "engine/receiver/ZRFrames.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// A new T_BELL row made from a learning frame; std::nullopt stands for null.
struct ZRLearnedBell
{
    qint64 BEL_ZRID = 0;
    QString BEL_CHIP;
    QString BEL_RECEIVE;
    QString BEL_KEY16;
    QString BEL_KEY;
    QString BEL_SEND;
    QString BEL_GROUP;
    QString BEL_TYPE;
    QString BEL_TYPESTR;
    std::optional<QString> BEL_PAIRCODE;
    std::optional<QString> BEL_SOUND;
    std::optional<QString> BEL_SECTION;
    QString BEL_MAIN_DISPLAY;
    QString BEL_PC_DISPLAY1;
    std::optional<QString> BEL_PC_DISPLAY2;
    QString BEL_COLOR;
    qint64 MAP_ZRID = 0;
    int BEL_LEFT = 0;
    int BEL_TOP = 0;
    std::optional<QString> BEL_MANAGER_NAME;
};

// Where learned bells go: the bells data set of the device screen, whose rows stay cached
// there until the operator saves them.
class ZRLearningTarget
{
public:
    virtual ~ZRLearningTarget() = default;

    // The screen exists and is shown; learning frames are refused otherwise.
    virtual bool zrIsLearning() const = 0;
    // A row with this chip and key code is already in the data set (fields "BEL_CHIP;BEL_KEY16;").
    virtual bool zrHasBell(const QString &aBEL_CHIP, const QString &aBEL_KEY16) const = 0;
    // The id of a new bell row (NextId on "GEN_COMMON4").
    virtual qint64 zrNextBellId() = 0;
    // Appends and posts the row.
    virtual void zrAppendBell(const ZRLearnedBell &aBell) = 0;
};

// The row a learned key becomes; BEL_ZRID is left 0. Raises "GetZRKey: Not Found Key" for a key
// code the key list lacks.
ZRLearnedBell zrLearnedBellRow(const ZRLearningFrame &aFrame, const ZRStringList &aKeyList);

// Hands one decoded learning frame to aTarget: a bell not yet in its data set becomes a new row.
// Raises "not Assigned(f_Bell) or not f_Bell.Visible?!?!" when there is no shown target.
void zrLearnBell(const ZRLearningFrame &aFrame, const ZRStringList &aKeyList, ZRLearningTarget *aTarget);
