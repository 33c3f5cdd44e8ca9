#include "app/texts/AppTextsQml.h"

#include "app/texts/TextWithAccents.h"
#include "app/texts/StyledText.h"
#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/presentation/text/StringsManager.h"

#include <QQmlEngine>

#include <map>

namespace tanvex::app {

namespace {

struct Provided {
    LocaleResTextResolver resolver;
    std::shared_ptr<common::presentation::StringsManager> manager;
};

std::map<QQmlEngine*, Provided>& provided()
{
    static std::map<QQmlEngine*, Provided> engines;
    return engines;
}

} // namespace

AppTextsQml::AppTextsQml(LocaleResTextResolver resolver, std::shared_ptr<common::presentation::StringsManager> manager,
                         QObject* parent)
    : QObject(parent), m_resolver(std::move(resolver))
{
    if (manager) {
        m_scope->launch(manager->revision().collect([this](quint64) {
            ++m_revision;
            Q_EMIT revisionChanged();
        }));
    }
}

AppTextsQml::~AppTextsQml()
{
    m_scope->cancel();
}

AppTextsQml* AppTextsQml::create(QQmlEngine* qmlEngine, QJSEngine* /*jsEngine*/)
{
    if (auto it = provided().find(qmlEngine); it != provided().end()) {
        return new AppTextsQml(it->second.resolver, it->second.manager);
    }
    try {
        auto manager = common::app::koin().get<common::presentation::StringsManager>();
        return new AppTextsQml(LocaleResTextResolver(LocaleResTextResolver::stringsLookup(manager)), manager);
    } catch (const std::exception&) {
        return new AppTextsQml(LocaleResTextResolver());
    }
}

void AppTextsQml::provideFor(QQmlEngine* engine, LocaleResTextResolver resolver,
                             std::shared_ptr<common::presentation::StringsManager> manager)
{
    provided().insert_or_assign(engine, Provided{std::move(resolver), std::move(manager)});
    QObject::connect(engine, &QObject::destroyed, [engine]() { provided().erase(engine); });
}

QString AppTextsQml::resource(const QString& key, const QStringList& args, int /*revision*/) const
{
    return m_resolver.textResource(key, args);
}

QString AppTextsQml::text(const QVariant& textData, int /*revision*/) const
{
    if (textData.canConvert<common::text::TextData>()) {
        return m_resolver.text(textData.value<common::text::TextData>());
    }
    return textData.metaType() == QMetaType::fromType<QString>() ? textData.toString() : QString();
}

QString AppTextsQml::withAccents(const QString& text, const QString& accents, const QColor& color, int weight) const
{
    StyleSpan style;
    if (color.isValid()) {
        style.color = color;
    }
    if (weight > 0) {
        style.weight = weight;
    }
    return resTextWithAccents(text, accents, style).toHtml();
}

QString AppTextsQml::emphasised(const QString& text, const QStringList& accents) const
{
    return emphasisedInOrder(text, accents).toHtml();
}

QString AppTextsQml::stepCount(int current, int total, const QColor& currentColor, double slashPixelSize) const
{
    StyleSpan step;
    step.color = currentColor;
    StyleSpan slash;
    slash.weight = 400;
    slash.pixelSize = slashPixelSize;
    return StyledText()
        .append(QString::number(current) + QLatin1Char(' '), step)
        .append(QStringLiteral("/"), slash)
        .append(QLatin1Char(' ') + QString::number(total))
        .toHtml();
}

} // namespace tanvex::app
