/*
 * Builds text keys at run time by joining a fixed prefix, a variable part and, in one case, a
 * suffix; the public functions differ only in the pieces they hand to joined().
 */
#include "app/resources/AppString.h"

namespace tanvex::app::app_string_keys {

namespace {

QString joined(QLatin1StringView prefix, QStringView part, QLatin1StringView suffix = {})
{
    QString result;
    // One Latin-1 byte becomes one QString character, so the sum is the exact length and the
    // appends need no further allocation.
    result.reserve(prefix.size() + part.size() + suffix.size());
    result.append(prefix).append(part).append(suffix);
    return result;
}

} // namespace

QString buttonStatus(QStringView vpnStateId)
{
    return joined(kButtonStatusPrefix, vpnStateId);
}

QString menu(QStringView optionKey)
{
    return joined(kMenuPrefix, optionKey);
}

QString accountChangeAccount(QStringView languageCode)
{
    return joined(kAccountChangeAccountPrefix, languageCode);
}

QString accountShortLocale(QStringView languageCode)
{
    return joined(kAccountShortLocalePrefix, languageCode);
}

QString restoreSuccessDescription(QStringView methodKey)
{
    return joined(QLatin1StringView("restore_"), methodKey, QLatin1StringView("_success_description"));
}

QString shareInstructions(QStringView suffix)
{
    return joined(kShareInstructionsPrefix, suffix);
}

QString faqTitle(int itemNumber)
{
    // The temporary QString lives until joined() has copied it, so the view on it stays valid.
    return joined(kFaqTitlePrefix, QString::number(itemNumber));
}

QString faqDescription(int itemNumber)
{
    return joined(kFaqDescriptionPrefix, QString::number(itemNumber));
}

QString faqMainOption(int itemNumber)
{
    return joined(kFaqMainOptionPrefix, QString::number(itemNumber));
}

QString faqSecondaryOption(int itemNumber)
{
    return joined(kFaqSecondaryOptionPrefix, QString::number(itemNumber));
}

} // namespace tanvex::app::app_string_keys
