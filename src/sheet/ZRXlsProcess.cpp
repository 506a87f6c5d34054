#include "sheet/ZRXlsProcess.h"

#include "common/ZRException.h"
#include "sheet/ZRSheetFormats.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The records of the pipe: a cell, an error, the end. Strings travel as UTF-16 units.
enum ZRRecord : quint8 { zrCellNumber = 1, zrCellBool = 2, zrCellText = 3, zrFailure = 4, zrEnd = 5 };
// More than a full sheet of text and numbers ever takes.
constexpr qint64 cMaxOutputBytes = 512ll * 1024 * 1024;
const char *const cHelperName = "station-xlsread";

QString zrHelperPath()
{
    // An installed station keeps the helper in its libexec folder, a build in the build tree.
    for (const QString &vPath : {QStringLiteral(STATION_XLSREAD_INSTALLED), QStringLiteral(STATION_XLSREAD_BUILT)}) {
        if (QFileInfo(vPath).isExecutable())
            return vPath;
    }
    throw ZRError(QStringLiteral("the .xls reader %1 is not installed").arg(QString::fromLatin1(cHelperName)));
}

void zrWriteString(QDataStream &aOut, const QString &aText)
{
    aOut << quint32(aText.size());
    aOut.writeRawData(reinterpret_cast<const char *>(aText.utf16()), int(aText.size() * 2));
}

QString zrReadString(QDataStream &aIn)
{
    quint32 vSize = 0;
    aIn >> vSize;
    // The child is not trusted: no length beyond what a cell may hold.
    ZRCellText::zrCheckSize(vSize);
    QString vText(qsizetype(vSize), Qt::Uninitialized);
    if (aIn.readRawData(reinterpret_cast<char *>(vText.data()), int(vSize * 2)) != int(vSize * 2))
        throw ZRError(QStringLiteral("the .xls reader sent a truncated answer"));
    return vText;
}

void zrWriteSheet(QDataStream &aOut, const ZRSheet &aSheet)
{
    for (int vRow = 0; vRow < aSheet.zrRowCount(); ++vRow) {
        for (int vColumn = 0; vColumn < aSheet.zrColumnCount(); ++vColumn) {
            const QVariant vValue = aSheet.zrCell(vRow, vColumn);
            if (!vValue.isValid())
                continue;
            const auto vHead = [&](ZRRecord aRecord) { aOut << quint8(aRecord) << qint32(vRow) << qint32(vColumn); };
            if (vValue.typeId() == QMetaType::Bool) {
                vHead(zrCellBool);
                aOut << vValue.toBool();
            } else if (vValue.typeId() == QMetaType::Double) {
                vHead(zrCellNumber);
                aOut << vValue.toDouble();
            } else {
                vHead(zrCellText);
                zrWriteString(aOut, vValue.toString());
            }
        }
    }
}

ZRSheet zrParseAnswer(const QByteArray &aAnswer)
{
    QDataStream vIn(aAnswer);
    ZRSheet vSheet;
    while (true) {
        quint8 vRecord = 0;
        vIn >> vRecord;
        if (vIn.status() != QDataStream::Ok)
            throw ZRError(QStringLiteral("the .xls reader sent a truncated answer"));
        if (vRecord == zrEnd)
            return vSheet;
        if (vRecord == zrFailure)
            throw ZRError(zrReadString(vIn));
        qint32 vRow = 0;
        qint32 vColumn = 0;
        vIn >> vRow >> vColumn;
        QVariant vValue;
        if (vRecord == zrCellNumber) {
            double vNumber = 0;
            vIn >> vNumber;
            vValue = vNumber;
        } else if (vRecord == zrCellBool) {
            bool vTruth = false;
            vIn >> vTruth;
            vValue = vTruth;
        } else if (vRecord == zrCellText) {
            vValue = zrReadString(vIn);
        } else {
            throw ZRError(QStringLiteral("the .xls reader sent an answer it should not"));
        }
        if (vIn.status() != QDataStream::Ok)
            throw ZRError(QStringLiteral("the .xls reader sent a truncated answer"));
        // Refuses what lies outside a sheet or beyond its limits.
        vSheet.zrSetCell(vRow, vColumn, vValue);
    }
}

} // namespace

ZRSheet ZRXlsProcess::zrRead(const QString &aFileName, const ZRSheetProgress &aProgress)
{
    QProcess vChild;
    vChild.setProgram(zrHelperPath());
    vChild.setArguments({aFileName});
    vChild.setChildProcessModifier([] {
        const rlimit vMemory{rlim_t(zrMemoryLimit), rlim_t(zrMemoryLimit)};
        setrlimit(RLIMIT_AS, &vMemory);
        const rlimit vCpu{rlim_t(zrTimeLimitSeconds), rlim_t(zrTimeLimitSeconds)};
        setrlimit(RLIMIT_CPU, &vCpu);
        const rlimit vNoCore{0, 0};
        setrlimit(RLIMIT_CORE, &vNoCore);
    });
    vChild.start(QIODevice::ReadOnly);
    if (!vChild.waitForStarted())
        throw ZRError(QStringLiteral("the .xls reader does not start (%1)").arg(vChild.errorString()));
    QElapsedTimer vClock;
    vClock.start();
    QByteArray vAnswer;
    try {
        while (vChild.state() != QProcess::NotRunning) {
            vChild.waitForFinished(100);
            vAnswer += vChild.readAllStandardOutput();
            // The child tells its progress as one byte per percent reached.
            const QByteArray vProgress = vChild.readAllStandardError();
            if (aProgress && !vProgress.isEmpty())
                aProgress(qBound(0, int(quint8(vProgress.back())), 100));
            if (vAnswer.size() > cMaxOutputBytes)
                throw ZRError(QStringLiteral("the .xls reader sent more than a sheet can hold"));
            if (vClock.elapsed() > zrTimeLimitSeconds * 1000)
                throw ZRError(QStringLiteral("reading the file took longer than %1 s").arg(zrTimeLimitSeconds));
        }
    } catch (...) {
        vChild.kill();
        vChild.waitForFinished();
        throw;
    }
    vAnswer += vChild.readAllStandardOutput();
    // A memory checker ends the child with an exit code of its own, a fault with a signal.
    if (vChild.exitStatus() != QProcess::NormalExit || vChild.exitCode() != 0)
        throw ZRError(QStringLiteral("the file is damaged (the .xls reader stopped on it)"));
    return zrParseAnswer(vAnswer);
}

int ZRXlsProcess::zrChildMain(int aArgc, char **aArgv)
{
    if (aArgc != 2) {
        std::fprintf(stderr, "usage: %s FILE.xls\n", cHelperName);
        return 2;
    }
    QFile vOutput;
    if (!vOutput.open(stdout, QIODevice::WriteOnly))
        return 2;
    QDataStream vOut(&vOutput);
    const auto vFail = [&vOut](const QString &aMessage) {
        vOut << quint8(zrFailure);
        zrWriteString(vOut, aMessage);
    };
    try {
        const ZRSheet vSheet = ZRSheetFormats::zrReadXls(QFile::decodeName(aArgv[1]), [](int aPercent) {
            const char vByte = char(aPercent);
            (void)!write(STDERR_FILENO, &vByte, 1);
        });
        zrWriteSheet(vOut, vSheet);
        vOut << quint8(zrEnd);
    } catch (const ZRError &vError) {
        vFail(vError.message());
    } catch (const std::bad_alloc &) {
        vFail(QStringLiteral("reading the file needs more than %1 MiB of memory").arg(zrMemoryLimit / (1024 * 1024)));
    }
    vOutput.close();
    return 0;
}
