#pragma once

#include "common/core/coroutines/Task.h"
#include "common/features/questionnaire/model/SupportQuestionRequest.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tanvex::common::support {

// The one way into the hosted support desk: every contact-support action of the app goes
// through it. It decides by platform and by the user's open requests what a request opens, and
// attaches the desk tags, subject and fields to it. On macOS a request opens the desk's web
// support form.
class SupportNavigator {
public:
    virtual ~SupportNavigator() = default;

    // Opens the user's support; `request` is the questionnaire node the user came from, if any.
    // Returns once the support has been opened (or could not be, which the user is told).
    virtual coroutines::Task<void> navigateToSupport(std::optional<questionnaire::SupportQuestionRequest> request) = 0;
    // The support questionnaire's affiliate branch.
    virtual coroutines::Task<void> navigateToAffiliateSupport() = 0;
    // Files a request with the desk tags plus `extraTags`, first message `message` when given,
    // then opens the user's requests.
    virtual coroutines::Task<void> createAndOpenNewTicket(QStringList extraTags, std::optional<QString> message) = 0;
    // Opens a new mail to the support address.
    virtual coroutines::Task<void> openEmailSupport() = 0;
    // Shows one help-centre article.
    virtual void openArticle(const QString& id) = 0;
    // The subject of the desk requests of this device.
    virtual coroutines::Task<QString> supportSubject() = 0;
};

} // namespace tanvex::common::support
