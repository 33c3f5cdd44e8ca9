#pragma once

#include "common/features/questionnaire/model/SupportQuestionRequest.h"

#include <QString>

#include <memory>

namespace tanvex::common::support {

// What the support navigator asks of the app's screens: the support questionnaire and the
// pop-up that says support cannot be opened right now. The app implements it.
class SupportNavigatorCore {
public:
    class Stub;

    virtual ~SupportNavigatorCore() = default;
    virtual void openCantGoToSupportPopUp() = 0;
    // Opens the questionnaire at `request`, in the language `locale`.
    virtual void openQuestionnaire(const questionnaire::SupportQuestionRequest& request, const QString& locale) = 0;
};

// The core that shows nothing (until the app's is registered).
class SupportNavigatorCore::Stub final : public SupportNavigatorCore {
public:
    [[nodiscard]] static std::shared_ptr<Stub> instance();
    void openCantGoToSupportPopUp() override {}
    void openQuestionnaire(const questionnaire::SupportQuestionRequest&, const QString&) override {}
};

} // namespace tanvex::common::support
