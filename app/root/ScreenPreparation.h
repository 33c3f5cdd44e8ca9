#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace tanvex::app::root {

// What the screens a tap away from the main screen need that is slow to make the first time,
// made before the user asks for them and off the frames: once the window has drawn its first
// frame, one screen an event-loop turn, the screen's component is compiled in the QML engine's
// loader thread and kept (so that opening the screen finds it compiled), and the screen's own
// preparation runs (its text engines, its rows made once).
class ScreenPreparation final : public QObject {
public:
    struct Screen {
        QUrl component;
        std::function<void(QQmlEngine&)> prepare;
    };

    // The screens the main screen opens with one tap: the countries screen of this identity.
    [[nodiscard]] static QList<Screen> oneTapAway();

    ScreenPreparation(QQmlEngine& engine, QQuickItem& view, QList<Screen> screens);
    ~ScreenPreparation() override;
    ScreenPreparation(const ScreenPreparation&) = delete;
    ScreenPreparation& operator=(const ScreenPreparation&) = delete;

    // How many screens have been prepared so far.
    [[nodiscard]] qsizetype prepared() const { return m_next; }
    // The component kept for the screen at `index`, once prepared (its status may still be
    // Loading while the loader thread compiles it).
    [[nodiscard]] QQmlComponent* component(qsizetype index) const;

private:
    void watch(QQuickWindow* window);
    void step();

    QQmlEngine& m_engine;
    QList<Screen> m_screens;
    std::vector<std::unique_ptr<QQmlComponent>> m_components;
    qsizetype m_next = 0;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frame;
};

} // namespace tanvex::app::root
