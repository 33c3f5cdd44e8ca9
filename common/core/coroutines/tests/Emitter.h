#pragma once

#include <QObject>

class Emitter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void valueReady(int value);
    void done();
};
