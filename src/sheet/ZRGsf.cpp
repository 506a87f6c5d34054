// GLib headers use "signals" as a name; they come before anything of Qt.
#include <gsf/gsf.h>

#include "sheet/ZRGsf.h"

#include "common/ZRException.h"

#include <QFile>
#include <mutex>

namespace {

void zrInitGsf()
{
    static std::once_flag vOnce;
    std::call_once(vOnce, [] { gsf_init(); });
}

QString zrTakeError(GError *aError, const char *aFallback)
{
    const QString vText = QString::fromUtf8(aError ? aError->message : aFallback);
    if (aError)
        g_error_free(aError);
    return vText;
}

// Drops one reference when it goes out of scope.
struct ZRObjectRef
{
    gpointer Object = nullptr;
    ~ZRObjectRef()
    {
        if (Object)
            g_object_unref(Object);
    }
};

// The compound document of a file, one reference owned by the caller.
gpointer zrOpenOle2(const QString &aFileName)
{
    zrInitGsf();
    GError *vError = nullptr;
    const ZRObjectRef vInput{gsf_input_stdio_new(QFile::encodeName(aFileName).constData(), &vError)};
    if (!vInput.Object)
        throw ZRError(zrTakeError(vError, "cannot open the file"));
    gpointer vOle = gsf_infile_msole_new(GSF_INPUT(vInput.Object), &vError);
    if (!vOle)
        throw ZRError(QStringLiteral("the file is damaged or truncated (%1)").arg(zrTakeError(vError, "OLE2")));
    return vOle;
}

} // namespace

QStringList ZRGsf::zrOle2Streams(const QString &aFileName)
{
    const ZRObjectRef vOle{zrOpenOle2(aFileName)};
    QStringList vNames;
    const int vCount = gsf_infile_num_children(GSF_INFILE(vOle.Object));
    for (int i = 0; i < vCount; ++i) {
        if (const char *vName = gsf_infile_name_by_index(GSF_INFILE(vOle.Object), i))
            vNames << QString::fromUtf8(vName);
    }
    return vNames;
}

QByteArray ZRGsf::zrOle2Stream(const QString &aFileName, const QString &aStreamName, qint64 aLimit)
{
    const ZRObjectRef vOle{zrOpenOle2(aFileName)};
    ZRObjectRef vStream{gsf_infile_child_by_name(GSF_INFILE(vOle.Object), aStreamName.toUtf8().constData())};
    if (!vStream.Object)
        return QByteArray();
    const gsf_off_t vSize = gsf_input_size(GSF_INPUT(vStream.Object));
    if (vSize > aLimit)
        throw ZRError(
            QStringLiteral("the stream %1 is larger than %2 MiB").arg(aStreamName).arg(aLimit / (1024 * 1024)));
    QByteArray vBytes(qsizetype(vSize), Qt::Uninitialized);
    if (vSize > 0 &&
        !gsf_input_read(GSF_INPUT(vStream.Object), size_t(vSize), reinterpret_cast<guint8 *>(vBytes.data())))
        throw ZRError(QStringLiteral("the file is damaged or truncated (stream %1)").arg(aStreamName));
    return vBytes;
}

void ZRGsf::zrWriteOle2(const QString &aFileName, const QString &aStreamName, const QByteArray &aBytes)
{
    zrInitGsf();
    GError *vError = nullptr;
    // The stdio sink writes a temporary file and renames it on close: no half-written file.
    GsfOutput *vSink = gsf_output_stdio_new(QFile::encodeName(aFileName).constData(), &vError);
    if (!vSink)
        throw ZRError(zrTakeError(vError, "cannot create the file"));
    ZRObjectRef vOle{gsf_outfile_msole_new(vSink)};
    g_object_unref(vSink);
    GsfOutput *vStream = gsf_outfile_new_child(GSF_OUTFILE(vOle.Object), aStreamName.toUtf8().constData(), FALSE);
    const bool vWritten = vStream && gsf_output_write(vStream, gsize(aBytes.size()),
                                                      reinterpret_cast<const guint8 *>(aBytes.constData()));
    bool vClosed = vStream && gsf_output_close(vStream);
    if (vStream)
        g_object_unref(vStream);
    vClosed = gsf_output_close(GSF_OUTPUT(vOle.Object)) && vClosed;
    if (!vWritten || !vClosed)
        throw ZRError(QStringLiteral("the file could not be written"));
}
