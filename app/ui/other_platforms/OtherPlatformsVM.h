#pragma once

#include "app/ui/other_platforms/OtherPlatformsState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::other_platforms {

// The view model of the other-platforms screen.
class OtherPlatformsVM
    : public common::presentation::StateAndEventsVM<OtherPlatformsState, common::presentation::NoEvent>,
      public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::other_platforms::OtherPlatformsState state READ stateValue NOTIFY stateChanged)

public:
    OtherPlatformsVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                     OtherPlatformsState initial);

    virtual void sendAction(OtherPlatformsAction action) = 0;

    // A row's copy button and its edition button (`platform` as the row carries it).
    Q_INVOKABLE void copy(int platform);
    Q_INVOKABLE void share(int platform);
};

// A screen for previews and pictures: the editions listed whatever the configuration says, the
// toolbar's back and every tap do nothing.
class OtherPlatformsVMPreview final : public OtherPlatformsVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")

public:
    explicit OtherPlatformsVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext);
    void sendAction(OtherPlatformsAction) override {}
};

} // namespace tanvex::app::ui::other_platforms
