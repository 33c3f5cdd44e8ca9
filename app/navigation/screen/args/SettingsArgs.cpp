/*
 * Builds the support questionnaire's configuration, including the one for its embedded language
 * switcher.
 */
#include "app/navigation/screen/args/SettingsArgs.h"

namespace tanvex::app::navigation {

// `langArgs` must stay the last member: derivedLangArgs() reads `locale` and `showLanguageOption`,
// which have to be initialised by then.
SupportQuestionnaireArgs::SupportQuestionnaireArgs(QString locale,
                                                   common::questionnaire::SupportQuestionRequest request,
                                                   bool showLanguageOption)
    : locale(std::move(locale)),
      request(std::move(request)),
      showLanguageOption(showLanguageOption),
      langArgs(derivedLangArgs())
{
}

// ChangeLanguageArgs has a private default constructor, so the empty one comes from JsonAccess,
// its friend.
SupportQuestionnaireArgs::SupportQuestionnaireArgs() : langArgs(common::json::JsonAccess::make<ChangeLanguageArgs>())
{
}

} // namespace tanvex::app::navigation
