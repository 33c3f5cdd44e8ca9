#pragma once

// The sign-in screens drawn offscreen over real view models, in either of the two layouts: the
// desktop's form and the television's. One bed for the desktop's screen tests and the
// television's; the tests that load it import the QML plugins of their layout.

#include "app/images/CommonXplImageBytesProvider.h"
#include "app/resources/AppString.h"
#include "app/resources/TestStrings.h"
#include "app/texts/AppTextsQml.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/auth/testing/AuthVMTesting.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/testing/WaitForPictures.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQuickItem>

#include <algorithm>
#include <memory>
#include <utility>

namespace tanvex::app::ui::auth::testing {

// How a layout of the sign-in screen is shown.
struct AuthLayout {
    // The screen's component and the module it is in.
    const char* module;
    const char* screen;
    // The window a screen is shown in unless a test asks for another.
    QSize size;
    // How far each of the settling rounds moves the clock: past every transition of the layout.
    qint64 settleStepMs;
    // The identity of the program showing it: a television's for its layout.
    std::shared_ptr<const common::utils::AppIdentity> (*identity)();
};

inline const AuthLayout DesktopLayout{"Tanvex.Ui.Auth", "AuthScreen", {400, 800}, 1500, [] {
                                          return std::shared_ptr<const common::utils::AppIdentity>();
                                      }};
inline const AuthLayout TvLayout{"Tanvex.Ui.Tv", "TVAuthScreen", {960, 540}, 500, [] {
                                     return std::shared_ptr<const common::utils::AppIdentity>(
                                         std::make_shared<common::auth::testing::TvIdentity>());
                                 }};

// The English texts: the shared library's under "common", the app's otherwise; "%s" takes the
// arguments in turn.
inline QString englishText(const QString& textKey, const QString& resolverId, const QStringList& args)
{
    static const QHash<QString, QString> shared = [] {
        QHash<QString, QString> table;
        QFile file(qEnvironmentVariable("TANVEX_SOURCE_DIR") +
                   QStringLiteral("/common/presentation/text/bundle/common_texts.json"));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = all.begin(); it != all.end(); ++it) {
                table.insert(it.key(), it.value().toObject().value(QStringLiteral("en")).toString());
            }
        }
        return table;
    }();
    static const QHash<QString, QString> app = [] {
        QHash<QString, QString> table;
        for (const auto& [entry, text] : testStrings()) {
            table.insert(QString(key(entry)), text);
        }
        return table;
    }();
    QString text = resolverId == u"common" && shared.contains(textKey) ? shared.value(textKey)
                   : app.contains(textKey)                             ? app.value(textKey)
                                                                       : shared.value(textKey, textKey);
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at >= 0) {
            text.replace(at, 2, arg);
        }
    }
    return text;
}

// The auth test bed with a scene: the texts and pictures the screens draw, a screen of the
// layout over a view model, and the pictures written to the test's folder.
class AuthScreenBed : protected common::auth::testing::AuthTestBed {
protected:
    explicit AuthScreenBed(const AuthLayout& layout) : AuthTestBed(layout.identity()), m_layout(layout) {}
    ~AuthScreenBed()
    {
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AuthScreenBed(const AuthScreenBed&) = delete;
    AuthScreenBed& operator=(const AuthScreenBed&) = delete;

    // A new scene of `size` with the texts and the pictures.
    void open(QSize size)
    {
        holder = std::make_unique<common::presentation::testing::QmlTestScene>(size);
        AppTextsQml::provideFor(&holder->engine(), LocaleResTextResolver(&englishText));
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        common::images::DataImageWithBrush::provideFor(
            &holder->engine(),
            common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr,
                                              nullptr});
    }
    common::presentation::testing::QmlTestScene& scene() { return *holder; }
    // The layout's screen of `vm`, in a window of `size` (the layout's unless given).
    void show(const std::shared_ptr<common::auth::AuthVM>& vm, QSize size = {})
    {
        shown = vm;
        open(size.isEmpty() ? m_layout.size : size);
        scene().engine().rootContext()->setContextProperty("screenVM", vm.get());
        ASSERT_TRUE(scene().load(QByteArray("import QtQuick\nimport ") + m_layout.module + "\nItem { " +
                                 m_layout.screen + " { anchors.fill: parent; vm: screenVM } }"))
            << scene().errors().toStdString();
        settleAll();
    }
    // Lets the pictures load (read off the main thread) and every animation end.
    void settleAll()
    {
        for (int i = 0; i < 4; ++i) {
            clock->advanceBy(m_layout.settleStepMs);
            (void)scene().grab();
            (void)common::images::testing::waitForPictures(scene().root());
        }
    }
    void picture(const char* name) { scene().save(scene().grab(), QString::fromLatin1(name)); }

    template <class VM, class... A>
    std::shared_ptr<VM> make(A&&... args)
    {
        return common::presentation::makeViewModel<VM>(std::forward<A>(args)...);
    }
    std::shared_ptr<common::auth::SignInVMImpl> signIn(
        common::account::AuthMethod method = common::account::AuthMethod::Phone)
    {
        return make<common::auth::SignInVMImpl>(method, deps, context, checker, account, loading, tracking, configs,
                                                support, snackBar);
    }

    std::shared_ptr<common::auth::AuthVM> shown;
    std::unique_ptr<common::presentation::testing::QmlTestScene> holder;

private:
    const AuthLayout& m_layout;
};

} // namespace tanvex::app::ui::auth::testing
