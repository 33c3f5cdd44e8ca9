#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "common/features/questionnaire/model/SupportQuestionRequest.h"

#include <QString>

namespace tanvex::app::navigation {

// The settings screen with the values of its two switches when it opens.
class SettingsArgs final : public ValueArgs<SettingsArgs, ScreenVMArgs> {
public:
    SettingsArgs(bool switchCountriesAllowed, bool showWebsitesAfterSuccessfulConnection)
        : switchCountriesAllowed(switchCountriesAllowed),
          showWebsitesAfterSuccessfulConnection(showWebsitesAfterSuccessfulConnection)
    {
    }

    bool switchCountriesAllowed = false;
    bool showWebsitesAfterSuccessfulConnection = false;

    TANVEX_RECORD_FIELDS(switchCountriesAllowed, showWebsitesAfterSuccessfulConnection)

private:
    SettingsArgs() = default;
    friend struct common::json::JsonAccess;
};

// The language switcher, as a screen of its own or embedded in the account screen and the
// support questionnaire: the language marked current and whether it starts visible.
class ChangeLanguageArgs final : public ValueArgs<ChangeLanguageArgs, ScreenVMArgs> {
public:
    explicit ChangeLanguageArgs(QString locale, bool show = true) : locale(std::move(locale)), show(show) {}

    QString locale;
    bool show = true;

    TANVEX_RECORD_FIELDS(locale, show)

private:
    ChangeLanguageArgs() = default;
    friend struct common::json::JsonAccess;
};

// One level of the support questionnaire: its node, the language of its texts, whether it offers
// the language switcher, and that switcher's configuration.
class SupportQuestionnaireArgs final : public ValueArgs<SupportQuestionnaireArgs, ScreenVMArgs> {
public:
    SupportQuestionnaireArgs(QString locale, common::questionnaire::SupportQuestionRequest request,
                             bool showLanguageOption = true);

    QString locale;
    common::questionnaire::SupportQuestionRequest request;
    bool showLanguageOption = true;
    // ChangeLanguageArgs(locale, showLanguageOption) when built; a read configuration keeps the
    // value it was read with. Not part of equality, hash or text form.
    ChangeLanguageArgs langArgs;

    TANVEX_RECORD_FIELDS(locale, request, showLanguageOption)

    [[nodiscard]] ChangeLanguageArgs derivedLangArgs() const { return ChangeLanguageArgs(locale, showLanguageOption); }

private:
    SupportQuestionnaireArgs();
    friend struct common::json::JsonAccess;
};

TANVEX_JSON_SERIAL_RECORD(SettingsArgs, TANVEX_SCREEN_ARGS_NAME(SettingsArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"),
                          TANVEX_JSON_REQUIRED(switchCountriesAllowed, "switchCountriesAllowed"),
                          TANVEX_JSON_REQUIRED(showWebsitesAfterSuccessfulConnection,
                                               "showWebsitesAfterSuccessfulConnection"))
TANVEX_JSON_SERIAL_RECORD(ChangeLanguageArgs, TANVEX_SCREEN_ARGS_NAME(ChangeLanguageArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_REQUIRED(locale, "locale"),
                          TANVEX_JSON_DEFAULT(show, "show"))
TANVEX_JSON_SERIAL_RECORD(SupportQuestionnaireArgs, TANVEX_SCREEN_ARGS_NAME(SupportQuestionnaireArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_REQUIRED(locale, "locale"),
                          TANVEX_JSON_REQUIRED(request, "request"),
                          TANVEX_JSON_DEFAULT(showLanguageOption, "showLanguageOption"),
                          TANVEX_JSON_DERIVED(langArgs, "langArgs", &SupportQuestionnaireArgs::derivedLangArgs))

} // namespace tanvex::app::navigation
