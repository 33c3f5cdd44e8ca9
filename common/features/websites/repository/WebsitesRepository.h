#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/features/websites/repository/WebsiteModel.h"

#include <QList>
#include <QString>

namespace tanvex::common::websites {

// What an edit of a shortcut came to.
enum class EditSiteResult {
    Saved,
    // No shortcut has the id: nothing changed.
    NoSuchSite,
    // The address is not an http(s) address: nothing changed.
    InvalidAddress,
};

// The user's website shortcuts.
class WebsitesRepository {
public:
    virtual ~WebsitesRepository() = default;

    // Every shortcut, newest first; again after every change.
    [[nodiscard]] virtual coroutines::Flow<QList<WebsiteModel>> webSites() const = 0;
    // Parses and stores a new shortcut; false when the input is not an http(s) address.
    virtual coroutines::Task<bool> addNewSite(QString url) = 0;
    virtual coroutines::Task<void> deleteSite(QString id) = 0;
    // Changes a shortcut's address (normalised as for a new one) and title, keeping its icon and
    // place. An unknown id is looked for first: it answers NoSuchSite whatever the address.
    virtual coroutines::Task<EditSiteResult> editSite(QString id, QString url, QString title) = 0;
};

} // namespace tanvex::common::websites
