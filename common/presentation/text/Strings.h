#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/text/TextData.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tanvex::common::presentation {

class StringsManager;

// The texts of the UI. A binding that passes `Strings.revision` is evaluated again when the
// language, the remote overrides or a bundle change:
//   Text { text: Strings.text(vm.state.title, Strings.revision) }
//   Text { text: Strings.string("action_save", "common", [], Strings.revision) }
// Without a strings manager (a preview) a resource shows its key.
class Strings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString language READ language NOTIFY revisionChanged)

public:
    explicit Strings(std::shared_ptr<StringsManager> manager, QObject* parent = nullptr);
    ~Strings() override;

    // The engine's instance: the one given with provideFor, else one over the registry's
    // StringsManager, else a preview instance.
    static Strings* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // Makes `manager` the strings of `engine` (set it before QML first uses Strings).
    static void provideFor(QQmlEngine* engine, std::shared_ptr<StringsManager> manager);

    [[nodiscard]] int revision() const { return m_revision; }
    [[nodiscard]] QString language() const;

    // The display string of a TextData (an invalid value gives "").
    Q_INVOKABLE QString text(const QVariant& textData, int revision = 0) const;
    Q_INVOKABLE QString string(const QString& key, const QString& resolverId = QStringLiteral("common"),
                               const QVariantList& args = {}, int revision = 0) const;

    [[nodiscard]] QString display(const text::TextData& data) const;

Q_SIGNALS:
    void revisionChanged();

private:
    std::shared_ptr<StringsManager> m_manager;
    int m_revision = 0;
    coroutines::OwnedScope m_scope;
};

} // namespace tanvex::common::presentation
