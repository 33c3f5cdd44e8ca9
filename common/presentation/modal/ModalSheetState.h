#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/Task.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <limits>

namespace tanvex::common::modal {

// What moves in the modal bottom sheet, in device pixels: whether it is shown, its measured
// height, how far it is pushed down from its open position (0 open, height closed) and whether
// dragging is allowed. show() slides it up, hide() slides it down and then reports onHide,
// settle() decides where a released drag goes. Animations run on the kit's clock in the
// caller's coroutine; a cancelled one leaves `translation` where it was.
//
// QML hosts use the request forms, which run one motion at a time in the state's own scope:
//   ModalSheetState { id: sheetState; onHidden: vm.closeModal() }
//   sheetState.requestShow()   sheetState.requestHide()
class ModalSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(double translation READ translation WRITE setTranslation NOTIFY translationChanged)
    Q_PROPERTY(bool canDrag READ canDrag WRITE setCanDrag NOTIFY canDragChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY fractionChanged)

public:
    static constexpr double HiddenTranslation = 5000.0;
    static constexpr double FlingVelocity = 2000.0; // px/s; a faster downward release flings
    static constexpr double CloseFraction = 0.6; // released further down than this closes

    explicit ModalSheetState(std::function<void()> onHide = {}, QObject* parent = nullptr);

    [[nodiscard]] double height() const { return m_height.value(); }
    void setHeight(double height);
    [[nodiscard]] double translation() const { return m_translation; }
    void setTranslation(double translation);
    [[nodiscard]] bool canDrag() const { return m_canDrag; }
    void setCanDrag(bool canDrag);
    [[nodiscard]] bool visible() const { return m_visible; }
    void setVisible(bool visible);
    // How closed the sheet is: 1 unmeasured, else translation / height within 0..1.
    [[nodiscard]] double fraction() const;

    // Sets the measured height when it differs (NaN always differs).
    Q_INVOKABLE void initHeight(double height);
    // A drag movement (positive downwards), kept between open and closed.
    Q_INVOKABLE void drag(double delta);

    // A new motion replaces the running one; a hide while one is already closing the sheet is
    // ignored, so one closing reports onHide once.
    Q_INVOKABLE void requestShow();
    Q_INVOKABLE void requestHide();
    Q_INVOKABLE void requestSettle(double velocity);
    [[nodiscard]] bool closing() const { return m_closing; }

    coroutines::Task<void> show();
    coroutines::Task<void> hide();
    // `velocity`: release speed in px/s, positive downwards.
    coroutines::Task<void> settle(double velocity);

Q_SIGNALS:
    void heightChanged();
    void translationChanged();
    void canDragChanged();
    void visibleChanged();
    void fractionChanged();
    // After every completed close, with onHide.
    void hidden();

private:
    coroutines::Task<void> tweenTo(double from, double to);
    void reset();
    template <class F>
    void runMotion(F motion, bool closing);

    coroutines::Job m_motion;
    bool m_closing = false;

    std::function<void()> m_onHide;
    coroutines::MutableStateFlow<double> m_height{std::numeric_limits<double>::quiet_NaN()};
    double m_translation = HiddenTranslation;
    bool m_canDrag = false;
    bool m_visible = false;
    coroutines::OwnedScope m_scope; // last: its work uses the members above
};

} // namespace tanvex::common::modal
