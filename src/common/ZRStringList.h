#pragma once

#include <QList>
#include <QString>
#include <utility>

enum class ZRDuplicates { dupIgnore, dupAccept, dupError };

// An ordered name=value list searched in insertion order, never sorted.
class ZRStringList
{
public:
    explicit ZRStringList(ZRDuplicates aDuplicates = ZRDuplicates::dupIgnore);

    ZRDuplicates duplicates() const { return FDuplicates; }

    // A pair already in the list is skipped (dupIgnore), kept (dupAccept) or refused (dupError).
    void zrAdd(const QString &aName, const QString &aValue);

    int count() const { return static_cast<int>(FItems.size()); }
    const QString &name(int aIndex) const { return FItems.at(aIndex).first; }
    const QString &value(int aIndex) const { return FItems.at(aIndex).second; }

private:
    ZRDuplicates FDuplicates;
    QList<std::pair<QString, QString>> FItems;
};

// The value of the first entry named aName; "GetZRValue: Not Found Key" when there is none.
QString GetZRValue(const ZRStringList &aList, const QString &aName);

// The name of the first entry whose value is aValue; "GetZRKey: Not Found Key" when there is none.
QString GetZRKey(const ZRStringList &aList, const QString &aValue);
