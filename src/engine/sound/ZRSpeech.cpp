#include "engine/sound/ZRSpeech.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextToSpeech>
#include <QTimer>

namespace {

const QString cPreferred = QStringLiteral("flite");
// How often a cut-off is looked at while the engine speaks.
constexpr int cPollMSecs = 20;
// An engine that has not started speaking by then is not waited on; one that speaks gets a
// generous time per character beside it.
constexpr int cStartMSecs = 5000;
constexpr int cMSecsPerChar = 250;

} // namespace

QString ZRSpeech::zrEngine()
{
    const QStringList vEngines = QTextToSpeech::availableEngines();
    if (vEngines.contains(cPreferred))
        return cPreferred;
    return vEngines.isEmpty() ? QString() : vEngines.first();
}

ZRSpeech::ZRResult ZRSpeech::zrSpeak(const QString &aText, const std::atomic_bool &aCutOff, QString &aError,
                                     const QString &aEngine)
{
    const QString &vEngine = aEngine;
    if (vEngine.isEmpty()) {
        aError = QStringLiteral("no engine is installed");
        return ZRResult::zrNoEngine;
    }
    QTextToSpeech vSpeech(vEngine);
    if (vSpeech.state() == QTextToSpeech::Error || vSpeech.engine() != vEngine) {
        aError = QStringLiteral("engine \"%1\": %2").arg(vEngine, vSpeech.errorString());
        return ZRResult::zrNoEngine;
    }
    if (aText.trimmed().isEmpty() || aCutOff.load())
        return ZRResult::zrSpoken;

    QEventLoop vLoop;
    bool vStarted = false;
    QObject::connect(&vSpeech, &QTextToSpeech::stateChanged, &vLoop, [&](QTextToSpeech::State aState) {
        if (aState == QTextToSpeech::Speaking)
            vStarted = true;
        else if (aState == QTextToSpeech::Ready || aState == QTextToSpeech::Error)
            vLoop.quit();
    });
    QElapsedTimer vElapsed;
    vElapsed.start();
    const qint64 vLimit = cStartMSecs + qint64(aText.size()) * cMSecsPerChar;
    QTimer vPoll;
    QObject::connect(&vPoll, &QTimer::timeout, &vLoop, [&] {
        if (aCutOff.load() || (!vStarted && vElapsed.elapsed() > cStartMSecs) || vElapsed.elapsed() > vLimit)
            vLoop.quit();
    });
    vPoll.start(cPollMSecs);
    vSpeech.say(aText);
    // An engine may change state within say(); a quit before exec() would be lost.
    if (vSpeech.state() != QTextToSpeech::Error && !(vStarted && vSpeech.state() == QTextToSpeech::Ready))
        vLoop.exec();
    vPoll.stop();
    if (vSpeech.state() == QTextToSpeech::Error) {
        aError = vSpeech.errorString();
        return vSpeech.errorReason() == QTextToSpeech::ErrorReason::Playback ? ZRResult::zrNoDevice
                                                                             : ZRResult::zrNoEngine;
    }
    if (vSpeech.state() != QTextToSpeech::Ready)
        vSpeech.stop(QTextToSpeech::BoundaryHint::Immediate);
    if (!vStarted && !aCutOff.load()) {
        aError = QStringLiteral("engine \"%1\" did not answer").arg(vEngine);
        return ZRResult::zrNoEngine;
    }
    return ZRResult::zrSpoken;
}
