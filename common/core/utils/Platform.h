#pragma once

// The process-wide identity and the running platform, and the helpers that pick a value per
// platform:
//
//   int x = android(1, 2).apple(End);                 // 1 on Android, 2 on iOS and macOS
//   int y = android(1, 2).ios(3).macOS(End);           // 1 on Android, 2 on iOS, 3 on macOS
//   auto z = withPlatform<QString>([](PlatformBuilder<QString>& b) { b.android(...); b.apple(...); });

#include "common/core/app/UninitializedPropertyError.h"
#include "common/core/utils/AppIdentity.h"

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::common::utils {

// Set once by the app entry before the registry starts.
void setIdentity(std::shared_ptr<const AppIdentity> identity);
// The app identity; throws UninitializedPropertyError("identity") while unset.
[[nodiscard]] const AppIdentity& identity();
[[nodiscard]] std::shared_ptr<const AppIdentity> identityPtr();
// The running platform: the identity's platform, fixed by the first successful read. Throws like
// identity() while the identity is unset (and stays uncomputed then).
[[nodiscard]] Platform platform();

// Ends a platform expression.
struct PlatformEnd {};
inline constexpr PlatformEnd End{};

template <class T>
class PlatformSpecificExpression {
public:
    // An expression whose slot for `p` holds `first` and whose pending value is `pending`.
    static PlatformSpecificExpression starting(Platform p, T first, T pending)
    {
        PlatformSpecificExpression e;
        (p == Platform::Android ? e.m_android : p == Platform::IOS ? e.m_ios : e.m_macOS) = std::move(first);
        e.m_pending = std::move(pending);
        return e;
    }

    // Each keyword gives the pending value to its platforms; with a next value it goes on, with
    // End it returns the value for the running platform.
    PlatformSpecificExpression& android(T next) { return assign(&m_android, nullptr, std::move(next)); }
    PlatformSpecificExpression& apple(T next) { return assign(&m_macOS, &m_ios, std::move(next)); }
    PlatformSpecificExpression& ios(T next) { return assign(&m_ios, nullptr, std::move(next)); }
    PlatformSpecificExpression& macOS(T next) { return assign(&m_macOS, nullptr, std::move(next)); }
    T android(PlatformEnd) { return finish(&m_android, nullptr); }
    T apple(PlatformEnd) { return finish(&m_macOS, &m_ios); }
    T ios(PlatformEnd) { return finish(&m_ios, nullptr); }
    T macOS(PlatformEnd) { return finish(&m_macOS, nullptr); }

    // The value for the running platform; throws UninitializedPropertyError naming the slot.
    [[nodiscard]] T value() const
    {
        switch (platform()) {
        case Platform::Android: return slot(m_android, "android");
        case Platform::IOS: return slot(m_ios, "ios");
        case Platform::MacOS: return slot(m_macOS, "macOS");
        }
        return slot(m_macOS, "macOS");
    }

private:
    PlatformSpecificExpression() = default;

    PlatformSpecificExpression& assign(std::optional<T>* a, std::optional<T>* b, T next)
    {
        give(a, b);
        m_pending = std::move(next);
        return *this;
    }
    T finish(std::optional<T>* a, std::optional<T>* b)
    {
        give(a, b);
        return value();
    }
    void give(std::optional<T>* a, std::optional<T>* b)
    {
        *a = m_pending;
        if (b) {
            *b = m_pending;
        }
    }
    static T slot(const std::optional<T>& v, const char* name)
    {
        if (!v) {
            throw app::UninitializedPropertyError(QString::fromLatin1(name));
        }
        return *v;
    }

    std::optional<T> m_android;
    std::optional<T> m_macOS;
    std::optional<T> m_ios;
    std::optional<T> m_pending;
};

// Start an expression: `first` for the named platform, `pending` for the next keyword.
template <class T, class U>
[[nodiscard]] PlatformSpecificExpression<T> android(T first, U pending)
{
    return PlatformSpecificExpression<T>::starting(Platform::Android, std::move(first), T(std::move(pending)));
}
template <class T, class U>
[[nodiscard]] PlatformSpecificExpression<T> ios(T first, U pending)
{
    return PlatformSpecificExpression<T>::starting(Platform::IOS, std::move(first), T(std::move(pending)));
}
template <class T, class U>
[[nodiscard]] PlatformSpecificExpression<T> macOS(T first, U pending)
{
    return PlatformSpecificExpression<T>::starting(Platform::MacOS, std::move(first), T(std::move(pending)));
}

// One routine per platform; value() runs the running platform's.
template <class T>
class PlatformBuilder {
public:
    using Routine = std::function<T()>;

    void android(Routine r) { m_android = std::move(r); }
    void ios(Routine r) { m_ios = std::move(r); }
    void macos(Routine r) { m_macos = std::move(r); }
    void apple(const Routine& r)
    {
        m_ios = r;
        m_macos = r;
    }
    void mobile(const Routine& r)
    {
        m_android = r;
        m_ios = r;
    }

    // Throws UninitializedPropertyError naming the unset slot ("android", "ios" or "macos").
    [[nodiscard]] T value() const
    {
        switch (platform()) {
        case Platform::Android: return run(m_android, "android");
        case Platform::IOS: return run(m_ios, "ios");
        case Platform::MacOS: return run(m_macos, "macos");
        }
        return run(m_macos, "macos");
    }

private:
    static T run(const Routine& r, const char* name)
    {
        if (!r) {
            throw app::UninitializedPropertyError(QString::fromLatin1(name));
        }
        return r();
    }
    Routine m_android;
    Routine m_ios;
    Routine m_macos;
};

// The builder of UI routines has the same slots.
template <class T>
using ComposePlatformBuilder = PlatformBuilder<T>;

template <class T, class Block>
[[nodiscard]] T withPlatform(Block&& block)
{
    PlatformBuilder<T> builder;
    block(builder);
    return builder.value();
}

template <class T, class S, class Block>
[[nodiscard]] T withPlatform(const S& subject, Block&& block)
{
    PlatformBuilder<T> builder;
    block(builder, subject);
    return builder.value();
}

template <class T, class S, class Block>
[[nodiscard]] T withComposeMultiplatform(const S& subject, Block&& block)
{
    ComposePlatformBuilder<T> builder;
    block(builder, subject);
    return builder.value();
}

// A routine that calls `first`, then `second`, with the same argument.
template <class A>
[[nodiscard]] std::function<void(A)> plus(std::function<void(A)> first, std::function<void(A)> second)
{
    return [first = std::move(first), second = std::move(second)](A arg) {
        first(arg);
        second(arg);
    };
}

} // namespace tanvex::common::utils
