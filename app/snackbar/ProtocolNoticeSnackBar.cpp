#include "app/snackbar/ProtocolNoticeSnackBar.h"

#include "app/texts/AppTexts.h"
#include "common/core/coroutines/Clock.h"

namespace tanvex::app {

using common::presentation::SnackBarInfo;

ProtocolNoticeSnackBar::ProtocolNoticeSnackBar(SnackBars snackBars) : m_snackBars(std::move(snackBars))
{
}

void ProtocolNoticeSnackBar::ikev2Unavailable(const common::servers::ServerModel& server)
{
    const qint64 now = common::coroutines::clock().monotonicMs();
    const auto told = m_toldAtMs.constFind(server.id);
    if (told != m_toldAtMs.constEnd() && now - *told < RepeatMs) {
        return;
    }
    m_toldAtMs.insert(server.id, now);
    const QString name = server.city.isEmpty() ? server.countryName : server.city;
    m_snackBars()->showMessage(
        SnackBarInfo::error(textDataWithArgs(AppString::vpn_protocol_unavailable_ikev2, {name})));
}

} // namespace tanvex::app
