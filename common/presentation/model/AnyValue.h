#pragma once

#include <QHashFunctions>
#include <QString>
#include <QVariant>

#include <concepts>
#include <functional>
#include <memory>
#include <typeinfo>

namespace tanvex::common::presentation {

namespace detail {
template <class T>
concept StdHashable = requires(const T& v) { std::hash<T>()(v); };
template <class T>
concept QHashable = requires(const T& v) { qHash(v); };
template <class T>
concept HasToString = requires(const T& v) {
    { toString(v) } -> std::convertible_to<QString>;
};
template <class T>
concept VariantText = requires(const T& v) { QVariant::fromValue(v).toString(); };

template <class T>
QString textOf(const T& value)
{
    if constexpr (HasToString<T>) {
        return toString(value);
    } else if constexpr (VariantText<T>) {
        return QVariant::fromValue(value).toString();
    } else {
        return QString::fromLatin1(typeid(T).name());
    }
}
} // namespace detail

// A value of any type with value equality, a hash and a text form, or nothing. Models use it
// where a field may hold a value of a type they do not know (a tab's identity, an image of the
// UI kit). Two values are equal when both are absent, or both hold the same type and compare
// equal.
class AnyValue {
public:
    AnyValue() = default;
    template <class T>
        requires(!std::same_as<std::decay_t<T>, AnyValue>)
    AnyValue(T&& value) // NOLINT(google-explicit-constructor)
        : m_holder(std::make_shared<Holder<std::decay_t<T>>>(std::forward<T>(value)))
    {
    }

    [[nodiscard]] bool hasValue() const { return m_holder != nullptr; }
    template <class T>
    [[nodiscard]] const T* as() const
    {
        if (!m_holder || m_holder->type() != typeid(T)) {
            return nullptr;
        }
        return &static_cast<const Holder<T>*>(m_holder.get())->value;
    }
    // std::hash, else qHash of the value; 0 when absent or not hashable.
    [[nodiscard]] size_t hash() const { return m_holder ? m_holder->hash() : 0; }
    // toString(value), else the value's QVariant text; "null" when absent.
    [[nodiscard]] QString toString() const { return m_holder ? m_holder->text() : QStringLiteral("null"); }
    // The value in a QVariant (invalid when absent).
    [[nodiscard]] QVariant toVariant() const { return m_holder ? m_holder->variant() : QVariant(); }

    friend bool operator==(const AnyValue& a, const AnyValue& b)
    {
        if (!a.m_holder || !b.m_holder) {
            return !a.m_holder && !b.m_holder;
        }
        return a.m_holder->equals(*b.m_holder);
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        [[nodiscard]] virtual const std::type_info& type() const = 0;
        [[nodiscard]] virtual bool equals(const HolderBase& other) const = 0;
        [[nodiscard]] virtual size_t hash() const = 0;
        [[nodiscard]] virtual QString text() const = 0;
        [[nodiscard]] virtual QVariant variant() const = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        static_assert(std::equality_comparable<T>, "an AnyValue holds values that compare with ==");
        // Made only from the value to hold, never copied itself.
        template <class U>
        explicit Holder(U&& v) : value(std::forward<U>(v)) // NOLINT(bugprone-forwarding-reference-overload)
        {
        }
        T value;
        [[nodiscard]] const std::type_info& type() const override { return typeid(T); }
        [[nodiscard]] bool equals(const HolderBase& other) const override
        {
            return other.type() == typeid(T) && static_cast<const Holder&>(other).value == value;
        }
        [[nodiscard]] size_t hash() const override
        {
            if constexpr (detail::StdHashable<T>) {
                return std::hash<T>()(value);
            } else if constexpr (detail::QHashable<T>) {
                return qHash(value);
            } else {
                return 0;
            }
        }
        [[nodiscard]] QString text() const override { return detail::textOf(value); }
        [[nodiscard]] QVariant variant() const override { return QVariant::fromValue(value); }
    };

    std::shared_ptr<const HolderBase> m_holder;
};

[[nodiscard]] inline size_t qHash(const AnyValue& v, size_t seed = 0)
{
    return ::qHash(static_cast<quint64>(v.hash()), seed);
}

[[nodiscard]] inline QString toString(const AnyValue& v)
{
    return v.toString();
}

} // namespace tanvex::common::presentation
