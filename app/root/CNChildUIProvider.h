#pragma once

#include "app/root/ChildUIProvider.h"
#include "app/root/ww/WWRoot.h"

#include <memory>

namespace tanvex::app::root {

// The shipped flavour's child UI provider: the first row of a table whose view-model type the
// child's view model is (its implementations and previews included) names the QML component
// that draws it, given the view model as `vm` (a pop-up built in place: its record). A type with
// no row draws nothing, and so does every modal sheet. The other flavour's splash and root are
// drawn by its WWRootUIProvider. The desktop layouts are used (the identity is not a TV).
//
// Adding a row: one line in the tables of CNChildUIProvider.cpp (see README.md).
class CNChildUIProvider final : public ChildUIProvider {
    Q_OBJECT

public:
    explicit CNChildUIProvider(std::shared_ptr<WWRootUIProvider> wwRootUIProvider, QObject* parent = nullptr);

    [[nodiscard]] ChildContent modalContent(QObject* vm) const override;
    [[nodiscard]] ChildContent popUpContent(QObject* vm) const override;
    [[nodiscard]] ChildContent stackContent(QObject* vm) const override;

    [[nodiscard]] const std::shared_ptr<WWRootUIProvider>& wwRootUIProvider() const { return m_wwRootUIProvider; }

private:
    std::shared_ptr<WWRootUIProvider> m_wwRootUIProvider;
};

} // namespace tanvex::app::root
