#include "common/ZRStringList.h"

#include "common/ZRException.h"

ZRStringList::ZRStringList(ZRDuplicates aDuplicates)
    : FDuplicates(aDuplicates)
{
}

void ZRStringList::zrAdd(const QString &aName, const QString &aValue)
{
    if (FDuplicates != ZRDuplicates::dupAccept) {
        for (const auto &vItem : FItems) {
            if (vItem.first == aName && vItem.second == aValue) {
                if (FDuplicates == ZRDuplicates::dupIgnore)
                    return;
                throw ZRError(QStringLiteral("String list does not allow duplicates"));
            }
        }
    }
    FItems.append({aName, aValue});
}

namespace {
void zrCheckIgnore(const ZRStringList &aList)
{
    if (aList.duplicates() != ZRDuplicates::dupIgnore)
        throw ZRError(QStringLiteral("TStringList Duplicates<>dupIgnore"));
}
} // namespace

QString GetZRValue(const ZRStringList &aList, const QString &aName)
{
    zrCheckIgnore(aList);
    for (int i = 0; i < aList.count(); ++i) {
        if (aList.name(i) == aName)
            return aList.value(i);
    }
    throw ZRError(QStringLiteral("GetZRValue: Not Found Key"));
}

QString GetZRKey(const ZRStringList &aList, const QString &aValue)
{
    zrCheckIgnore(aList);
    for (int i = 0; i < aList.count(); ++i) {
        if (aList.value(i) == aValue)
            return aList.name(i);
    }
    throw ZRError(QStringLiteral("GetZRKey: Not Found Key"));
}
