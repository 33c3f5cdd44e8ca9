#pragma once

#include "common/presentation/viewmodel/BaseVM.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

namespace tanvex::app::root {

// The child of a pop-up whose model is built in place (a value record with its callbacks, such
// as Success or SystemExtensionNotGrantedVM): the pop-up slot holds objects, so the record
// travels in one. `model` is what the pop-up's QML takes as its `vm`.
class InPlacePopUp final : public QObject, public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the child resolver")
    Q_PROPERTY(QVariant model READ model CONSTANT)

public:
    template <class M>
    [[nodiscard]] static std::shared_ptr<InPlacePopUp> of(M model)
    {
        auto popUp = std::shared_ptr<InPlacePopUp>(new InPlacePopUp(typeid(M), QVariant::fromValue(model)));
        popUp->m_dismiss = [model]() mutable { model.onDismiss(); };
        return popUp;
    }

    [[nodiscard]] QVariant model() const { return m_model; }
    // The record, when it is an M.
    template <class M>
    [[nodiscard]] std::optional<M> as() const
    {
        if (m_type != std::type_index(typeid(M))) {
            return std::nullopt;
        }
        return m_model.value<M>();
    }
    template <class M>
    [[nodiscard]] bool holds() const
    {
        return m_type == std::type_index(typeid(M));
    }

    // The record's onDismiss.
    void onDismiss() override { m_dismiss(); }

private:
    InPlacePopUp(std::type_index type, QVariant model) : m_type(type), m_model(std::move(model)) {}

    std::type_index m_type;
    QVariant m_model;
    std::function<void()> m_dismiss;
};

// The mark of a modal sheet's view model (there are no modal sheets yet).
class ModalVM {
public:
    virtual ~ModalVM() = default;
};

// What the modal-sheet slot gets for any configuration: nothing to draw.
class EmptyModalVM final : public QObject, public ModalVM {
    Q_OBJECT
};

} // namespace tanvex::app::root
