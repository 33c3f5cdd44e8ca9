#pragma once

// The machinery every navigation configuration shares (its equality, hash, text form and serial
// name), for the bases ScreenVMArgs and PopUpVMArgs and their groups.
//
//   class FaqArgs final : public ValueArgs<FaqArgs, RootMenuArgs> {   // a record
//   public:
//       explicit FaqArgs(QString email);
//       QString email;
//       TANVEX_RECORD_FIELDS(email)          // the constructor fields, in order
//   };
//   TANVEX_JSON_SERIAL_RECORD(FaqArgs, TANVEX_SCREEN_ARGS_NAME(FaqArgs), ...)
//
//   class LogoutArgs final : public ObjectArgs<LogoutArgs, PopUpVMArgs> {   // an object
//       TANVEX_OBJECT_ARGS(LogoutArgs, PopUpVMArgs)
//   };
//   TANVEX_JSON_OBJECT(LogoutArgs, TANVEX_POPUP_ARGS_NAME(LogoutArgs))
//
// A record equals a value of its own class with equal constructor fields; its hash is the
// 31-multiplier over those fields; its text form is "FaqArgs(email=...)". An object equals every
// value of its class, hashes to the text hash of its serial name and prints its class name. The
// serial name is the configuration's fixed name: its namespace ("com.tanvex.xpl.utils.navigation.
// screen.args", "...popup", "...modal"), a dot and the class name.

#include "common/core/text/RecordForms.h"
#include "common/core/utils/json/Json.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>

#define TANVEX_SCREEN_ARGS_NAME(Class) "com.tanvex.xpl.utils.navigation.screen.args." #Class
#define TANVEX_POPUP_ARGS_NAME(Class) "com.tanvex.xpl.utils.navigation.popup." #Class
#define TANVEX_MODAL_ARGS_NAME(Class) "com.tanvex.xpl.utils.navigation.modal." #Class

namespace tanvex::app::navigation {

// The last segment of a serial name: the simple class name.
[[nodiscard]] QString simpleClassName(const QString& serialName);

// The text form of a secret: "***" when present, "null" when absent.
[[nodiscard]] std::optional<QString> maskedSecret(const std::optional<QString>& secret);

// Base: a root of configurations (ScreenVMArgs, PopUpVMArgs) or one of its groups; it names its
// root as `Root` and declares equals (behind its operator==), hashCode, toString and serialName.
template <class Self, class Base>
class ValueArgs : public Base {
public:
    using Root = typename Base::Root;

    [[nodiscard]] bool equals(const Root& other) const final
    {
        if (this == &other) {
            return true;
        }
        return typeid(other) == typeid(Self) && self().fields() == static_cast<const Self&>(other).fields();
    }
    [[nodiscard]] std::int32_t hashCode() const final { return common::text::recordHash(self().fields()); }
    [[nodiscard]] QString toString() const override
    {
        return common::text::recordText(simpleClassName(serialName()), Self::fieldNames(), self().fields());
    }
    [[nodiscard]] QString serialName() const final { return common::json::serialName<Self>(); }

protected:
    ValueArgs() = default;

private:
    [[nodiscard]] const Self& self() const { return static_cast<const Self&>(*this); }
};

template <class Self, class Base>
class ObjectArgs : public Base {
public:
    using Root = typename Base::Root;

    // The single instance, made on first use.
    [[nodiscard]] static const std::shared_ptr<const Self>& instance()
    {
        static const std::shared_ptr<const Self> one(new Self());
        return one;
    }

    [[nodiscard]] bool equals(const Root& other) const final { return typeid(other) == typeid(Self); }
    [[nodiscard]] std::int32_t hashCode() const final { return common::text::textHash(serialName()); }
    [[nodiscard]] QString toString() const final { return simpleClassName(serialName()); }
    [[nodiscard]] QString serialName() const final { return common::json::serialName<Self>(); }

protected:
    ObjectArgs() = default;
};

} // namespace tanvex::app::navigation

// Inside an object configuration: it cannot be made or copied but by instance().
#define TANVEX_OBJECT_ARGS(Class, Base)                              \
private:                                                             \
    Class() = default;                                               \
    friend class ::tanvex::app::navigation::ObjectArgs<Class, Base>; \
                                                                     \
public:                                                              \
    Class(const Class&) = delete;                                    \
    Class& operator=(const Class&) = delete;
