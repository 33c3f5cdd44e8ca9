#pragma once

#include "common/presentation/viewmodel/BaseVM.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::common::network {
class ConnectivityManager;
}
namespace tanvex::common::support {
class SupportNavigator;
}
namespace tanvex::common::utils {
class LoadingIndicationManager;
}

namespace tanvex::app {

class NoInternetTracker;

// The view model of the no-internet pop-up: a connectivity re-check under the loading overlay,
// and the e-mail support. It never dismisses the pop-up (onDismiss does nothing); whoever showed
// it removes it. Work runs in viewModelScope, so it ends with the pop-up's component.
class NoInternetVM final : public common::presentation::BaseVM, public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")

public:
    // How long a re-check keeps the loading overlay up.
    static constexpr qint64 RetryLoadingMs = 2000;

    NoInternetVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                 std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                 std::shared_ptr<common::network::ConnectivityManager> connectivityManager,
                 std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                 std::shared_ptr<NoInternetTracker> noInternetTracker);

    // Reports "no_internet_retry", then, under a loading of its own, asks for a connectivity
    // re-check and waits 2 s; the loading goes however the wait ends. Retries do not wait for
    // each other: the overlay stays until the last one ends.
    Q_INVOKABLE void retryConnectionCheck();
    // Reports "no_internet_support", then opens a new mail to the support address.
    Q_INVOKABLE void openEmailSupport();
    Q_INVOKABLE void onDismiss() override {}

private:
    std::shared_ptr<common::support::SupportNavigator> m_supportNavigator;
    std::shared_ptr<common::network::ConnectivityManager> m_connectivityManager;
    std::shared_ptr<common::utils::LoadingIndicationManager> m_loadingIndicationManager;
    std::shared_ptr<NoInternetTracker> m_noInternetTracker;
};

} // namespace tanvex::app
