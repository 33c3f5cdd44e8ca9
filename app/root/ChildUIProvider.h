#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::root {

// What draws one child: the QML component at `source` made with `properties` (the child's view
// model, usually as `vm`). An empty source draws nothing.
class ChildContent {
    Q_GADGET
    QML_VALUE_TYPE(childContent)
    Q_PROPERTY(QUrl source MEMBER source CONSTANT)
    Q_PROPERTY(QVariantMap properties MEMBER properties CONSTANT)
    Q_PROPERTY(bool drawn READ drawn CONSTANT)

public:
    QUrl source;
    QVariantMap properties;

    [[nodiscard]] bool drawn() const { return !source.isEmpty(); }
    friend bool operator==(const ChildContent&, const ChildContent&) = default;

    // `vm` handed to the component as its `vm`.
    [[nodiscard]] static ChildContent of(const QString& source, const QVariant& vm);
};

// Chooses the screen or pop-up UI that draws a child of the root's navigation places, by the
// type of its view model. It adds nothing around it (the root draws the stack's motion, the
// pop-up's scrim and the sheet).
class ChildUIProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the registry's object")

public:
    using QObject::QObject;

    // A modal sheet's view model.
    Q_INVOKABLE virtual tanvex::app::root::ChildContent modalContent(QObject* vm) const = 0;
    // A pop-up's view model.
    Q_INVOKABLE virtual tanvex::app::root::ChildContent popUpContent(QObject* vm) const = 0;
    // A screen's view model.
    Q_INVOKABLE virtual tanvex::app::root::ChildContent stackContent(QObject* vm) const = 0;
};

} // namespace tanvex::app::root
