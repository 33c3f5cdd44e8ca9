/*
 * Gives tests a QObject with signals to emit, and tells whether anything is connected to
 * valueReady.
 */
#pragma once

#include <QMetaMethod>
#include <QObject>

class Emitter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] bool valueReadyConnected() const
    {
        return isSignalConnected(QMetaMethod::fromSignal(&Emitter::valueReady));
    }
Q_SIGNALS:
    void valueReady(int value);
    void done();
};
