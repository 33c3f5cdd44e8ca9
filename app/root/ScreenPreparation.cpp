/*
 * Waits for a window, then for a swapped frame, then handles the screens one per zero-delay timer
 * so that other events get a turn in between. m_next is both the place in the list and the count
 * of screens begun. Components are appended in list order, so an index means the same screen in
 * both containers.
 */
#include "app/root/ScreenPreparation.h"

#include "app/ui/servers/countries/CountriesScreenPreparation.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/Platform.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace tanvex::app::root {

QList<ScreenPreparation::Screen> ScreenPreparation::oneTapAway()
{
    // The component CNChildUIProvider draws the countries screen with.
    const bool onTv = common::utils::identity().isTv();
    return {{QUrl(onTv ? QStringLiteral("qrc:/qt/qml/Tanvex/Ui/Tv/TVServerCountriesScreen.qml")
                       : QStringLiteral("qrc:/qt/qml/Tanvex/Ui/Servers/Countries/ServerCountriesScreen.qml")),
             &ui::servers::prepareCountriesScreen}};
}

ScreenPreparation::ScreenPreparation(QQmlEngine& engine, QQuickItem& view, QList<Screen> screens)
    : m_engine(engine), m_screens(std::move(screens))
{
    // A view not yet placed in a scene has no window, so the watch starts when it gets one.
    if (view.window()) {
        watch(view.window());
    } else {
        QObject::connect(&view, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
            if (window && !m_window) {
                watch(window);
            }
        });
    }
}

ScreenPreparation::~ScreenPreparation() = default;

QQmlComponent* ScreenPreparation::component(qsizetype index) const
{
    // Null until the screen's turn has come: with one component kept, 0 finds it while 1 and -1
    // give null.
    return index >= 0 && std::size_t(index) < m_components.size() ? m_components[std::size_t(index)].get() : nullptr;
}

void ScreenPreparation::watch(QQuickWindow* window)
{
    m_window = window;
    // The frame may be swapped on the render thread: the start is queued to this one.
    m_frame = QObject::connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            QObject::disconnect(m_frame);
            QTimer::singleShot(0, this, &ScreenPreparation::step);
        },
        Qt::QueuedConnection);
}

void ScreenPreparation::step()
{
    // Reached with an empty list, or by a call after the last screen.
    if (m_next >= m_screens.size()) {
        return;
    }
    const Screen& screen = m_screens.at(m_next++);
    m_components.push_back(std::make_unique<QQmlComponent>(&m_engine, screen.component, QQmlComponent::Asynchronous));
    // The component may still be compiling here, since it loads asynchronously; prepare itself is
    // optional.
    if (screen.prepare) {
        screen.prepare(m_engine);
    }
    if (m_next < m_screens.size()) {
        QTimer::singleShot(0, this, &ScreenPreparation::step);
    }
}

} // namespace tanvex::app::root
