#include "desktop/ZRMainStatusBar.h"

#include <QLabel>

namespace {
const QString cBold = QStringLiteral("<b>");
}

ZRMainStatusBar::ZRMainStatusBar(QWidget *aParent)
    : QStatusBar(aParent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    for (int i = 0; i < zrPanelCount; ++i) {
        auto *vPanel = new QLabel(this);
        vPanel->setObjectName(QStringLiteral("StatusBar_Panel%1").arg(i));
        vPanel->setTextFormat(Qt::RichText);
        vPanel->setContentsMargins(6, 0, 6, 0);
        // Panels 0 to 2 as wide as their texts; panel 3 takes the width that is left.
        if (i < zrPanelCount - 1)
            vPanel->setMinimumWidth(100);
        addPermanentWidget(vPanel, i == zrPanelCount - 1 ? 1 : 0);
        FPanels[size_t(i)] = vPanel;
    }
    FPaging = new QLabel(this);
    FPaging->setObjectName(QStringLiteral("StatusBar_Paging"));
    FPaging->setContentsMargins(6, 0, 6, 0);
    insertPermanentWidget(zrPanelCount - 1, FPaging);
    FPaging->hide();
}

void ZRMainStatusBar::zrSetPaging(const QString &aText)
{
    FPaging->setText(aText);
    FPaging->setVisible(!aText.isEmpty());
}

QString ZRMainStatusBar::zrPaging() const
{
    return FPaging->text();
}

void ZRMainStatusBar::zrSetPanel(int aPanel, const QString &aText)
{
    if (aPanel < 0 || aPanel >= zrPanelCount)
        return;
    FTexts[size_t(aPanel)] = aText;
    FPanels[size_t(aPanel)]->setText(zrPanelHtml(aText));
}

QString ZRMainStatusBar::zrPanel(int aPanel) const
{
    return aPanel >= 0 && aPanel < zrPanelCount ? FTexts[size_t(aPanel)] : QString();
}

QString ZRMainStatusBar::zrPanelHtml(const QString &aText)
{
    QString vHtml;
    qsizetype vAt = 0;
    while (vAt < aText.size()) {
        const qsizetype vOpen = aText.indexOf(cBold, vAt, Qt::CaseInsensitive);
        if (vOpen < 0) {
            vHtml += aText.mid(vAt).toHtmlEscaped();
            break;
        }
        vHtml += aText.mid(vAt, vOpen - vAt).toHtmlEscaped();
        const qsizetype vStart = vOpen + cBold.size();
        // The receiver's own texts close with "</>"; both endings count.
        qsizetype vClose = aText.indexOf(QStringLiteral("</"), vStart);
        const qsizetype vEnd = vClose < 0 ? aText.size() : aText.indexOf(QLatin1Char('>'), vClose);
        if (vClose < 0)
            vClose = aText.size();
        vHtml += QStringLiteral("<b>") + aText.mid(vStart, vClose - vStart).toHtmlEscaped() + QStringLiteral("</b>");
        vAt = vEnd < 0 ? aText.size() : vEnd + 1;
    }
    return vHtml;
}
