/*
 * Watches application events for a palette change and then recomputes the dark flag, signalling
 * only when it flips.
 */
#include "common/presentation/cupertino/SystemAppearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace tanvex::common::cupertino {

SystemAppearance::SystemAppearance(QObject* parent) : QObject(parent)
{
    if (qApp) {
        qApp->installEventFilter(this);
    }
    refresh();
}

SystemAppearance* SystemAppearance::instance()
{
    // Needs a live application object at the first call: without one, the constructor installs no
    // event filter.
    static auto* appearance = new SystemAppearance(qApp);
    return appearance;
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        refresh();
    }
    return QObject::eventFilter(watched, event);
}

void SystemAppearance::refresh()
{
    // Lightness runs from 0 to 255, so 127 counts as dark and 128 does not.
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    if (dark != m_dark) {
        m_dark = dark;
        Q_EMIT darkChanged();
    }
}

} // namespace tanvex::common::cupertino
