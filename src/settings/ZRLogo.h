#pragma once

#include <QByteArray>
#include <QString>

// The station's logo as the database keeps it: the bytes of a picture file and the extension
// its first two bytes give. Decoding the picture is left to the windows that draw it.
struct ZRLogo
{
    QByteArray Bytes;
    QString Extension;

    bool isEmpty() const { return Bytes.isEmpty(); }
    // A file format that pictures are loaded from (gif, bmp, png, jpg).
    bool zrIsPicture() const;

    // The logo of aBytes, extension by the file signature.
    static ZRLogo zrFromBytes(const QByteArray &aBytes);
    // "gif", "xlsx", "bmp", "pdf", "png", "txt", "xls", "jpg" by the first two bytes read as a
    // little-endian number; empty for any other.
    static QString zrExtension(const QByteArray &aBytes);
};

// Where the logo lives in the database: the CNF_LOGO column of ZR_CONFIG. The store provides
// it; without one the logo stays empty.
class ZRLogoStore
{
public:
    virtual ~ZRLogoStore() = default;

    // CNF_LOGO of the first ZR_CONFIG row; empty when there is no row or no logo.
    virtual QByteArray zrReadLogo() = 0;
    // Sets CNF_LOGO of every ZR_CONFIG row to aBytes (a blob parameter named CNF_LOGO) through
    // the logged statement execution.
    virtual void zrWriteLogo(const QByteArray &aBytes) = 0;
};
