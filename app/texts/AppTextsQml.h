#pragma once

#include "app/texts/AppTexts.h"
#include "common/core/coroutines/CoroutineScope.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tanvex::app {

// The app's text lookups for QML, as the singleton `AppTexts`. Pass `AppTexts.revision` so a
// binding is evaluated again when the language or the texts change:
//   Text { text: AppTexts.resource("share_info_title", [], AppTexts.revision) }
// Without a provided lookup an engine shows keys (the default lookup).
class AppTextsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppTexts)
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit AppTextsQml(LocaleResTextResolver resolver,
                         std::shared_ptr<common::presentation::StringsManager> manager = nullptr,
                         QObject* parent = nullptr);
    ~AppTextsQml() override;

    static AppTextsQml* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // The lookup of `engine`'s AppTexts (set before QML first uses it); with a manager the
    // revision follows the manager's.
    static void provideFor(QQmlEngine* engine, LocaleResTextResolver resolver,
                           std::shared_ptr<common::presentation::StringsManager> manager = nullptr);

    [[nodiscard]] int revision() const { return m_revision; }
    [[nodiscard]] const LocaleResTextResolver& resolver() const { return m_resolver; }

    Q_INVOKABLE QString resource(const QString& key, const QStringList& args = {}, int revision = 0) const;
    Q_INVOKABLE QString text(const QVariant& textData, int revision = 0) const;
    // Rich text (Text.RichText) of `text` with every phrase of `accents` (see resTextWithAccents)
    // in `color` and, when above 0, `weight`; every character of the texts is escaped.
    Q_INVOKABLE QString withAccents(const QString& text, const QString& accents, const QColor& color,
                                    int weight = 0) const;
    // Rich text (Text.RichText) of `text` with the first occurrence of each accent set semibold,
    // until one does not occur (emphasisedInOrder).
    Q_INVOKABLE QString emphasised(const QString& text, const QStringList& accents) const;
    // Rich text (Text.RichText) of a step count, "2 / 3": the current step in `currentColor`,
    // the slash normal (400) at `slashPixelSize`.
    Q_INVOKABLE QString stepCount(int current, int total, const QColor& currentColor, double slashPixelSize) const;

Q_SIGNALS:
    void revisionChanged();

private:
    LocaleResTextResolver m_resolver;
    int m_revision = 0;
    common::coroutines::OwnedScope m_scope;
};

} // namespace tanvex::app
