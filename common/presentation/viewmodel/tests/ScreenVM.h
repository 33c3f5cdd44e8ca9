/*
 * Supplies a counter screen whose state QML reads as a gadget, and whose invokable changes that
 * state so that bindings follow.
 */
#pragma once

#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>

namespace tanvex::common::presentation::tests {

// A screen's state and view model written the way screens write theirs.
class CounterScreenState {
    Q_GADGET
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(QVariant title READ title CONSTANT)

public:
    std::optional<ToolbarState> toolbar;
    int count = 0;
    [[nodiscard]] QVariant title() const { return toolbar ? toolbar->titleVariant() : QVariant(); }
    friend bool operator==(const CounterScreenState&, const CounterScreenState&) = default;
};

// Carries Q_OBJECT and the property itself because moc does not support template classes such as
// its base. The base that is a QObject has to stay first in the list.
class CounterScreenVM : public StateAndEventsVM<CounterScreenState, int>, public ScreenVM {
    Q_OBJECT
    Q_PROPERTY(tanvex::common::presentation::tests::CounterScreenState state READ stateValue NOTIFY stateChanged)

public:
    explicit CounterScreenVM(std::shared_ptr<component::ComponentContext> ctx)
        : StateAndEventsVM([] { return CounterScreenState{}; }, std::move(ctx))
    {
    }
    Q_INVOKABLE void increment()
    {
        // Edits a copy and stores it whole; only setStateValue() leads to stateChanged().
        auto s = stateValue();
        ++s.count;
        setStateValue(s);
    }
};

} // namespace tanvex::common::presentation::tests
