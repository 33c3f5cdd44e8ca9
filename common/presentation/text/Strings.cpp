/*
 * Serves the UI's texts to QML and tells bindings when to ask again. create() picks a manager for
 * the engine; string() asks that manager for one key, while text() unpacks a variant and display()
 * walks a TextData recursively, calling string() for its resources. The manager's revision is
 * forwarded as a counter whose change signal also covers the language.
 */
#include "common/presentation/text/Strings.h"

#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/presentation/text/StringsManager.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>

#include <map>

Q_LOGGING_CATEGORY(lcStrings, "tanvex.strings")

namespace tanvex::common::presentation {

namespace {

// Managers given with provideFor, by engine. create() looks here before it turns to the registry.
std::map<QQmlEngine*, std::shared_ptr<StringsManager>>& provided()
{
    static std::map<QQmlEngine*, std::shared_ptr<StringsManager>> managers;
    return managers;
}

} // namespace

Strings::Strings(std::shared_ptr<StringsManager> manager, QObject* parent)
    : QObject(parent), m_manager(std::move(manager))
{
    if (m_manager) {
        m_scope->launch(m_manager->revision().collect([this](quint64) {
            // The manager's value is ignored: the counter just has to change before the signal
            // makes bindings read it.
            ++m_revision;
            Q_EMIT revisionChanged();
        }));
    }
}

Strings::~Strings()
{
    m_scope->cancel();
}

Strings* Strings::create(QQmlEngine* qmlEngine, QJSEngine* /*jsEngine*/)
{
    auto& managers = provided();
    if (auto it = managers.find(qmlEngine); it != managers.end()) {
        return new Strings(it->second);
    }
    // A failed registry lookup is not fatal: the instance gets a null manager, which string() and
    // language() check for.
    try {
        return new Strings(app::koin().get<StringsManager>());
    } catch (const std::exception& e) {
        qCInfo(lcStrings) << "no strings manager, texts show their keys:" << e.what();
        return new Strings(nullptr);
    }
}

void Strings::provideFor(QQmlEngine* engine, std::shared_ptr<StringsManager> manager)
{
    provided()[engine] = std::move(manager);
    // The entry goes with its engine, so a later engine at the same address cannot pick up this
    // manager. The pointer serves as a map key here and is not dereferenced.
    QObject::connect(engine, &QObject::destroyed, [engine]() { provided().erase(engine); });
}

QString Strings::language() const
{
    return m_manager ? m_manager->language().value().value_or(QString()) : QString();
}

// `revision` is unused in the body; naming it in the call is what makes a QML binding depend on
// it.
QString Strings::string(const QString& key, const QString& resolverId, const QVariantList& args, int /*revision*/) const
{
    if (!m_manager) {
        return key;
    }
    auto text = m_manager->string(key, resolverId, args);
    if (!text) {
        qCWarning(lcStrings).noquote() << text.error().message;
        return QString();
    }
    return *text;
}

QString Strings::text(const QVariant& textData, int /*revision*/) const
{
    if (!textData.canConvert<text::TextData>()) {
        // A plain string passes through as it is; other types, such as the number 5, give "".
        return textData.isValid() && textData.metaType() == QMetaType::fromType<QString>() ? textData.toString()
                                                                                           : QString();
    }
    return display(textData.value<text::TextData>());
}

QString Strings::display(const text::TextData& data) const
{
    if (const auto* s = data.as<text::TextString>()) {
        return s->text;
    }
    if (const auto* r = data.as<text::TextResource>()) {
        return string(r->resId, r->resolverId);
    }
    if (const auto* r = data.as<text::TextResourceWithStringArgs>()) {
        QVariantList args;
        for (const QString& a : r->args) {
            args.append(a);
        }
        return string(r->resId, r->resolverId, args);
    }
    if (const auto* r = data.as<text::TextResourceWithTextDataArgs>()) {
        QVariantList args;
        for (const auto& a : r->args) {
            // Nested texts become display strings first, since string() takes finished values as
            // arguments.
            args.append(display(a));
        }
        return string(r->resId, r->resolverId, args);
    }
    QString joined;
    // The remaining kind is taken without a check: std::get throws if a new kind is added to
    // TextData without a branch above.
    for (const auto& fragment : std::get<text::TextCompounded>(data.kind()).fragments) {
        joined += display(fragment);
    }
    return joined;
}

} // namespace tanvex::common::presentation
