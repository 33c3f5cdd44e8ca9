// The module that filters the requests of the help windows' pages (HelpRequestFilter.h).
#include "platform/webwindow/HelpRequestFilter.h"

#include <QQuickWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <type_traits>

namespace tanvex::platform::webwindow {
namespace {

class RequestFilter final : public QWebEngineUrlRequestInterceptor {
public:
    RequestFilter(AdmitRequest admit, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_admit(std::move(admit))
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!m_admit(info.requestUrl())) {
            info.block(true);
        }
    }

private:
    const AdmitRequest m_admit;
};

} // namespace
} // namespace tanvex::platform::webwindow

// C linkage keeps the symbol's name unmangled, so the loader can find it by the text of
// kFilterRequestsEntry.
extern "C" Q_DECL_EXPORT bool tanvex_filter_help_requests(QObject* profile,
                                                          tanvex::platform::webwindow::AdmitRequest admit)
{
    auto* webProfile = qobject_cast<QQuickWebEngineProfile*>(profile);
    // The cast gives null both for a null profile and for an object of another class; an empty
    // admit would throw at the first request.
    if (!webProfile || !admit) {
        return false;
    }
    // Lives as long as the profile, which uses it.
    webProfile->setUrlRequestInterceptor(new tanvex::platform::webwindow::RequestFilter(std::move(admit), webProfile));
    return true;
}

// The loader casts the resolved symbol to FilterRequests unchecked, so a signature that drifts
// from that type has to fail here, at build time.
static_assert(std::is_same_v<decltype(&tanvex_filter_help_requests), tanvex::platform::webwindow::FilterRequests>);
