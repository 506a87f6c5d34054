#include "settings/ZRLogo.h"

#include <QStringList>

#include <array>

namespace {
struct ZRSignature
{
    quint16 Value;
    const char *Extension;
};

constexpr std::array<ZRSignature, 8> cSignatures{{
    {18759, "gif"},
    {19280, "xlsx"},
    {19778, "bmp"},
    {20517, "pdf"},
    {20617, "png"},
    {29537, "txt"},
    {53200, "xls"},
    {55551, "jpg"},
}};
} // namespace

QString ZRLogo::zrExtension(const QByteArray &aBytes)
{
    if (aBytes.size() < 2)
        return QString();
    const quint16 vValue =
        static_cast<quint16>(static_cast<quint8>(aBytes.at(0)) | (static_cast<quint8>(aBytes.at(1)) << 8));
    for (const ZRSignature &vSignature : cSignatures) {
        if (vSignature.Value == vValue)
            return QString::fromLatin1(vSignature.Extension);
    }
    return QString();
}

ZRLogo ZRLogo::zrFromBytes(const QByteArray &aBytes)
{
    return {aBytes, zrExtension(aBytes)};
}

bool ZRLogo::zrIsPicture() const
{
    static const QStringList cPictures{QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("png"),
                                       QStringLiteral("jpg")};
    return !Bytes.isEmpty() && cPictures.contains(Extension);
}
