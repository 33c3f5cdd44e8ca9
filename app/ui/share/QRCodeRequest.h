#pragma once

#include "common/core/coroutines/CoroutineScope.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::share {

// The QR pop-up's picture: once the element is complete it asks the platform utilities of its
// `popUp` (a QR pop-up model; without utilities of its own, the registry's) for the PNG of the
// model's text, once, and offers it as `image` (an ImageData value for DataImage), or leaves
// `image` null when no code can be made. A later `popUp` asks nothing more: the code is made
// once per appearance. The request ends with the element.
//   QRCodeRequest { id: code; popUp: root.model }   DataImage { imageData: code.image }
class QRCodeRequest : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant popUp READ popUp WRITE setPopUp NOTIFY popUpChanged)
    Q_PROPERTY(QVariant image READ image NOTIFY imageChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

public:
    explicit QRCodeRequest(QObject* parent = nullptr);
    ~QRCodeRequest() override;

    [[nodiscard]] QVariant popUp() const { return m_popUp; }
    void setPopUp(const QVariant& popUp);
    [[nodiscard]] QVariant image() const { return m_image; }
    [[nodiscard]] bool finished() const { return m_finished; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void popUpChanged();
    void imageChanged();
    void finishedChanged();

private:
    void start();

    QVariant m_popUp;
    QVariant m_image;
    bool m_started = false;
    bool m_complete = false;
    bool m_finished = false;
    common::coroutines::OwnedScope m_scope;
};

} // namespace tanvex::app::ui::share
