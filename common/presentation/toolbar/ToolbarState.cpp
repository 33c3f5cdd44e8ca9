/*
 * Gives toolbar buttons and toolbar states their hash, their text form and their view for QML.
 * Both hashes fold the fields in a fixed order, multiplying by 31 in 32 bits, and mix in the seed
 * only at the end. A state builds its hash and its text from those of its buttons.
 */
#include "common/presentation/toolbar/ToolbarState.h"

namespace tanvex::common::presentation {

namespace {

// Keeps the low 32 bits, so the sums below wrap the same way where size_t is wider.
quint32 h32(size_t v)
{
    return static_cast<quint32>(v);
}

template <class T>
QString textOf(const std::optional<T>& v)
{
    return v ? toString(*v) : QStringLiteral("null");
}

} // namespace

ToolbarAction ToolbarAction::menuAction(Callback onMenu, AnyValue menuIcon)
{
    return ToolbarAction(std::move(menuIcon), std::move(onMenu));
}

size_t qHash(const ToolbarAction& a, size_t seed)
{
    // Hashes the address, not the object, to agree with shared_ptr equality.
    const quint32 responder = a.accentResponderInfo ? h32(std::hash<const void*>()(a.accentResponderInfo.get())) : 0;
    quint32 h = h32(a.image.hash());
    h = h * 31u + a.tint.argb;
    h = h * 31u + responder;
    h = h * 31u + h32(a.action.hash());
    return ::qHash(h, seed);
}

QString toString(const ToolbarAction& a)
{
    const QString responder = a.accentResponderInfo
                                  ? QStringLiteral("AccentInfoResponder@%1")
                                        .arg(reinterpret_cast<quintptr>(a.accentResponderInfo.get()), 0, 16)
                                  : QStringLiteral("null");
    return QStringLiteral("ToolbarAction(image=%1, tint=%2, accentResponderInfo=%3, action=Callback@%4)")
        .arg(a.image.toString(), toString(a.tint), responder)
        .arg(a.action.hash(), 0, 16);
}

const ToolbarState ToolbarState::hidden{};

QVariant ToolbarState::titleVariant() const
{
    // An absent title gives an invalid QVariant, since the optional must not be dereferenced when
    // empty.
    return title ? QVariant::fromValue(*title) : QVariant();
}

QVariant ToolbarState::leadingVariant() const
{
    return leadingAction ? QVariant::fromValue(*leadingAction) : QVariant();
}

QVariant ToolbarState::trailingVariant() const
{
    return trailingAction ? QVariant::fromValue(*trailingAction) : QVariant();
}

QVariant ToolbarState::iosBackTitleVariant() const
{
    return iosBackTitle ? QVariant::fromValue(*iosBackTitle) : QVariant();
}

size_t qHash(const ToolbarState& s, size_t seed)
{
    // An absent field counts as 0 but still takes its step: a title alone with hash t ends as t *
    // 29791 (31 cubed).
    auto h = [](const auto& opt) -> quint32 { return opt ? h32(qHash(*opt)) : 0; };
    quint32 v = h(s.title);
    v = v * 31u + h(s.leadingAction);
    v = v * 31u + h(s.trailingAction);
    v = v * 31u + h(s.iosBackTitle);
    return ::qHash(v, seed);
}

QString toString(const ToolbarState& s)
{
    // One call fills all four places in a single pass, so a "%1" inside a title stays as it is.
    return QStringLiteral("ToolbarState(title=%1, leadingAction=%2, trailingAction=%3, iosBackTitle=%4)")
        .arg(textOf(s.title), textOf(s.leadingAction), textOf(s.trailingAction), textOf(s.iosBackTitle));
}

} // namespace tanvex::common::presentation
