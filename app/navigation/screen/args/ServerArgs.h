/*
 * Holds the starting data of the server screens as values that can be compared, hashed, printed
 * and written as JSON. Each class names its fields twice: TANVEX_RECORD_FIELDS gives those used
 * for equality, hash and text form, and the JSON record at the end gives the serial elements. A
 * new field therefore has to be added to both lists. Reading starts from the private default
 * constructor and fills the elements in.
 */
#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "app/ui/servers/model/ServerOptionItem.h"
#include "common/core/text/TextData.h"
#include "common/features/account/AccessTier.h"

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::app::navigation {

// The countries screen: the current server's id (none: the optimal choice), whether the
// personal-servers entry shows, and the country rows of the General and VIP tabs. Built by
// ServersModalArgsProvider only.
class ServerCountriesArgs final : public ValueArgs<ServerCountriesArgs, ScreenVMArgs> {
public:
    ServerCountriesArgs(std::optional<QString> selectedId, bool personalServersAvailable,
                        QList<ui::servers::ServerOptionItem> general, QList<ui::servers::ServerOptionItem> vip = {});

    // Part of equality, so the same rows with another current server make a different
    // configuration.
    std::optional<QString> selectedId; // required in the serial form, null allowed
    bool personalServersAvailable = false;
    QList<ui::servers::ServerOptionItem> general;
    // May be empty; the serial form then leaves it out, while `general` is written even as [].
    QList<ui::servers::ServerOptionItem> vip;

    // The text form prints the fields in this order. `transition` is left out on purpose, so that
    // a faded and a sliding configuration stay equal.
    TANVEX_RECORD_FIELDS(selectedId, personalServersAvailable, general, vip)

private:
    // Starting point for JsonAccess; other code has to pass the values through the public
    // constructor.
    ServerCountriesArgs() = default;
    friend struct common::json::JsonAccess;
};

// One country's servers of one tier, titled with the country row's title.
class CountryServersArgs final : public ValueArgs<CountryServersArgs, ScreenVMArgs> {
public:
    CountryServersArgs(QString countryCode, common::account::AccessTier tier, common::text::TextData title,
                       QList<ui::servers::ServerOptionItem> servers);

    QString countryCode;
    // The initial value matters just until a read sets it: `tier` is required in the serial form.
    common::account::AccessTier tier = common::account::AccessTier::General;
    common::text::TextData title;
    QList<ui::servers::ServerOptionItem> servers;

    TANVEX_RECORD_FIELDS(countryCode, tier, title, servers)

private:
    CountryServersArgs() = default;
    friend struct common::json::JsonAccess;
};

// The user's personal servers. Built by PersonalServersArgsProvider only.
class PersonalServersArgs final : public ValueArgs<PersonalServersArgs, ScreenVMArgs> {
public:
    // Explicit, so a plain list of rows does not turn into a screen configuration by accident.
    explicit PersonalServersArgs(QList<ui::servers::ServerOptionItem> servers);

    QList<ui::servers::ServerOptionItem> servers;

    TANVEX_RECORD_FIELDS(servers)

private:
    PersonalServersArgs() = default;
    friend struct common::json::JsonAccess;
};

// The optional id is required but nullable: a missing key is an error, a null is not. With no id
// and empty lists the text is {"selectedId":null,"personalServersAvailable":true,"general":[]}.
TANVEX_JSON_SERIAL_RECORD(ServerCountriesArgs, TANVEX_SCREEN_ARGS_NAME(ServerCountriesArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"),
                          TANVEX_JSON_REQUIRED_NULLABLE(selectedId, "selectedId"),
                          TANVEX_JSON_REQUIRED(personalServersAvailable, "personalServersAvailable"),
                          TANVEX_JSON_REQUIRED(general, "general"), TANVEX_JSON_DEFAULT(vip, "vip"))
TANVEX_JSON_SERIAL_RECORD(CountryServersArgs, TANVEX_SCREEN_ARGS_NAME(CountryServersArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"),
                          TANVEX_JSON_REQUIRED(countryCode, "countryCode"), TANVEX_JSON_REQUIRED(tier, "tier"),
                          TANVEX_JSON_REQUIRED(title, "title"), TANVEX_JSON_REQUIRED(servers, "servers"))
TANVEX_JSON_SERIAL_RECORD(PersonalServersArgs, TANVEX_SCREEN_ARGS_NAME(PersonalServersArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_REQUIRED(servers, "servers"))

} // namespace tanvex::app::navigation
