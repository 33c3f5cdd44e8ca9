/*
 * Gives the pop-up records their hashes, their text forms and the values QML reads from them. Each
 * hash draws on the same fields as the record's operator==, so equal records hash alike. Most
 * records hand a tuple of their fields to recordHash and recordText, while QR and the
 * questionnaire warning work from an object's address, and Success allows for a request that is
 * null.
 */
#include "app/navigation/popup/PopUpRecords.h"

#include "app/resources/AppString.h"

#include <tuple>

namespace tanvex::app::navigation {

using common::text::recordHash;
using common::text::recordText;

namespace {

// The address in hexadecimal without a prefix: an object at 0x1f40 gives "1f40".
QString identityText(const void* p)
{
    return QString::number(reinterpret_cast<quintptr>(p), 16);
}

// Cut to 32 bits, so two different objects can share a hash; only operator== settles whether they
// are the same.
std::int32_t identityHash(const void* p)
{
    return common::text::detail::cut(std::hash<const void*>()(p));
}

} // namespace

// m_identity is not listed because its field initializer allocates a new object here. Two QRs
// built from the same string therefore differ, while copies share the pointer and stay equal.
QR::QR(QString qr, Callback onDismiss, std::shared_ptr<common::utils::AppUtils> appUtils)
    : m_qr(std::move(qr)), m_onDismiss(std::move(onDismiss)), m_appUtils(std::move(appUtils))
{
}

std::int32_t QR::hashCode() const
{
    return identityHash(m_identity.get());
}

QString QR::toString() const
{
    return QStringLiteral("QR@") + identityText(m_identity.get());
}

Success::Success(std::shared_ptr<const SuccessArgs> request, Callback onDismiss)
    : m_request(std::move(request)), m_onDismiss(std::move(onDismiss))
{
}

// A default-constructed Success has no request; the invalid QVariant then reaches QML as
// undefined.
QVariant Success::descriptionVariant() const
{
    return m_request ? QVariant::fromValue(m_request->description) : QVariant();
}

QVariant Success::titleVariant() const
{
    return m_request ? QVariant::fromValue(m_request->title) : QVariant();
}

QVariant Success::buttonTextVariant() const
{
    return m_request ? QVariant::fromValue(m_request->buttonText) : QVariant();
}

bool operator==(const Success& a, const Success& b)
{
    // The pointer comparison comes first: it accepts two null requests and skips the deep
    // comparison for a shared one. Contents are compared only when both are set, so null against
    // non-null is unequal.
    const bool sameRequest = a.m_request == b.m_request || (a.m_request && b.m_request && *a.m_request == *b.m_request);
    return sameRequest && a.m_onDismiss == b.m_onDismiss;
}

std::int32_t Success::hashCode() const
{
    // 0 stands in for a null request, which keeps two equal records without one on the same hash.
    return common::text::combineHash(m_request ? m_request->hashCode() : 0, common::text::valueHash(m_onDismiss));
}

QString Success::toString() const
{
    // Names pair with the tied values by position, so both lists must keep the same order.
    static const QString names[] = {QStringLiteral("request"), QStringLiteral("onDismiss")};
    const QString request = m_request ? m_request->toString() : QStringLiteral("null");
    return recordText(u"Success", names, std::tie(request, m_onDismiss));
}

std::int32_t ReconnectReminder::hashCode() const
{
    return recordHash(std::tie(m_onDismiss));
}

QString ReconnectReminder::toString() const
{
    static const QString names[] = {QStringLiteral("onDismiss")};
    return recordText(u"ReconnectReminder", names, std::tie(m_onDismiss));
}

std::int32_t Loading::hashCode() const
{
    return recordHash(std::tie(m_text));
}

QString Loading::toString() const
{
    static const QString names[] = {QStringLiteral("text")};
    return recordText(u"Loading", names, std::tie(m_text));
}

std::int32_t AlwaysOnVPNBlockingVM::hashCode() const
{
    // A field added to operator== may be left out here, but one added only here would break equal
    // records hashing alike.
    return recordHash(std::tie(m_onSettings, m_onDismiss));
}

QString AlwaysOnVPNBlockingVM::toString() const
{
    static const QString names[] = {QStringLiteral("onSettings"), QStringLiteral("onDismiss")};
    return recordText(u"AlwaysOnVPNBlockingVM", names, std::tie(m_onSettings, m_onDismiss));
}

std::int32_t CantGoToSupportVM::hashCode() const
{
    return recordHash(std::tie(m_onDismiss));
}

QString CantGoToSupportVM::toString() const
{
    static const QString names[] = {QStringLiteral("onDismiss")};
    return recordText(u"CantGoToSupportVM", names, std::tie(m_onDismiss));
}

std::int32_t PermissionDeniedPopUpVM::hashCode() const
{
    // The class takes no part in the hash: a ReconnectReminder holding the same callback gets the
    // same value.
    return recordHash(std::tie(m_onDismiss));
}

QString PermissionDeniedPopUpVM::toString() const
{
    static const QString names[] = {QStringLiteral("onDismiss")};
    return recordText(u"PermissionDeniedPopUpVM", names, std::tie(m_onDismiss));
}

std::int32_t SupportQuestionnaireOtherOptionWarningPopUpVM::hashCode() const
{
    return identityHash(m_vm.get());
}

QString SupportQuestionnaireOtherOptionWarningPopUpVM::toString() const
{
    // The view model is shown by address, not by its contents.
    const QString vm =
        m_vm ? QStringLiteral("SupportQuestionnaireVM@") + identityText(m_vm.get()) : QStringLiteral("null");
    return QStringLiteral("SupportQuestionnaireOtherOptionWarningPopUpVM(vm=") + vm + u')';
}

QString SystemExtensionNotGrantedVM::titleKey() const
{
    // A stopped helper outranks a hanging one: with both flags true the key is that of
    // helper_stopped_title.
    return QString(key(m_helperStopped ? AppString::helper_stopped_title
                       : m_helperHangs ? AppString::helper_not_answering_title
                                       : AppString::system_extension_not_granted_title));
}

QString SystemExtensionNotGrantedVM::descriptionKey() const
{
    // Tests the flags in the same order as titleKey(), so title and description describe the same
    // case.
    return QString(key(m_helperStopped ? AppString::helper_stopped_description
                       : m_helperHangs ? AppString::helper_not_answering_description
                                       : AppString::system_extension_not_granted_description));
}

std::int32_t SystemExtensionNotGrantedVM::hashCode() const
{
    return recordHash(std::tie(m_onOpenSettings, m_onCopyEmail, m_onDismiss, m_helperHangs, m_helperStopped));
}

QString SystemExtensionNotGrantedVM::toString() const
{
    static const QString names[] = {QStringLiteral("onOpenSettings"), QStringLiteral("onCopyEmail"),
                                    QStringLiteral("onDismiss"), QStringLiteral("helperHangs"),
                                    QStringLiteral("helperStopped")};
    return recordText(u"SystemExtensionNotGrantedVM", names,
                      std::tie(m_onOpenSettings, m_onCopyEmail, m_onDismiss, m_helperHangs, m_helperStopped));
}

QString RestorationSuccessfulVM::methodName() const
{
    return common::json::toId(m_method);
}

std::int32_t RestorationSuccessfulVM::hashCode() const
{
    return recordHash(std::tie(m_method, m_onDismiss, m_onSignIn));
}

QString RestorationSuccessfulVM::toString() const
{
    static const QString names[] = {QStringLiteral("method"), QStringLiteral("onDismiss"), QStringLiteral("onSignIn")};
    return recordText(u"RestorationSuccessfulVM", names, std::tie(m_method, m_onDismiss, m_onSignIn));
}

} // namespace tanvex::app::navigation
