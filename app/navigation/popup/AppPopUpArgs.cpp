/*
 * Builds the pop-up configurations whose constructors do more than store one value. SuccessArgs
 * texts left out by a caller come from the header's field initializers.
 */
#include "app/navigation/popup/AppPopUpArgs.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"

namespace tanvex::app::navigation {

using common::text::TextData;

SuccessArgs::SuccessArgs(TextData description) : description(std::move(description))
{
}

SuccessArgs::SuccessArgs(TextData description, TextData title)
    : description(std::move(description)), title(std::move(title))
{
}

SuccessArgs::SuccessArgs(TextData description, TextData title, TextData buttonText)
    : description(std::move(description)), title(std::move(title)), buttonText(std::move(buttonText))
{
}

TextData SuccessArgs::defaultTitle()
{
    return textData(AppString::success_title);
}

TextData SuccessArgs::defaultButtonText()
{
    return textData(AppString::action_ok);
}

// updateMethod is declared before outsideDismissableValue, so it is already set when
// derivedOutsideDismissable() reads it; keep that field order. Force yields false, Regular true.
InAppUpdateArgs::InAppUpdateArgs(Method updateMethod)
    : updateMethod(updateMethod), outsideDismissableValue(derivedOutsideDismissable())
{
}

} // namespace tanvex::app::navigation
