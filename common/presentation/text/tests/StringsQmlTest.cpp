#include "TextFakes.h"

#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/text/Strings.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_TextPlugin)

using namespace tanvex::common;
using namespace tanvex::common::presentation;
using namespace tanvex::common::presentation::tests;

namespace {

TEST(StringsQmlTest, BindingsFollowTheLanguageAndTheOverrides)
{
    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    auto utils = std::make_shared<CountingAppUtils>();
    auto locale = std::make_shared<FakeLocaleManager>(QStringLiteral("en"));
    auto overrides = std::make_shared<FakeOverrides>();
    auto common = std::make_shared<TableResolver>(QStringLiteral("common"),
                                                  QHash<QString, QHash<QString, QString>>{
                                                      {QStringLiteral("save"),
                                                       {{QStringLiteral("en"), QStringLiteral("Save")},
                                                        {QStringLiteral("zh"), QStringLiteral("保存")}}}},
                                                  utils);
    auto manager = std::make_shared<StringsManager>(locale, utils, overrides,
                                                    std::vector<std::shared_ptr<TextResolver>>{common}, *scope);
    presentation::testing::QmlTestScene scene;
    Strings::provideFor(&scene.engine(), manager);
    scene.engine().rootContext()->setContextProperty(QStringLiteral("title"),
                                                     QVariant::fromValue(text::textResource(QStringLiteral("save"))));
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Text
        Item {
            property string fromData: Strings.text(title, Strings.revision)
            property string fromKey: Strings.string("save", "common", [], Strings.revision)
        }
    )")) << scene.errors().toStdString();
    EXPECT_EQ(scene.root()->property("fromData").toString(), QStringLiteral("Save"));
    locale->code.setValue(QStringLiteral("zh"));
    EXPECT_EQ(scene.root()->property("fromData").toString(), QStringLiteral("保存"));
    overrides->value.setValue({{QStringLiteral("save"), {{QStringLiteral("zh"), QStringLiteral("存")}}}});
    EXPECT_EQ(scene.root()->property("fromKey").toString(), QStringLiteral("存"));
}

TEST(StringsQmlTest, WithoutAManagerResourcesShowTheirKeys)
{
    Strings preview(nullptr);
    EXPECT_EQ(preview.display(text::textResource(QStringLiteral("faq_toolbar_title"))),
              QStringLiteral("faq_toolbar_title"));
    EXPECT_EQ(preview.display(text::textString(QStringLiteral("literal"))), QStringLiteral("literal"));
}

} // namespace
