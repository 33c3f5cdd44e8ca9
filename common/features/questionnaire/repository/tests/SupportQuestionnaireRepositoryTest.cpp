/*
 * Checks the questionnaire repository against the packaged file and against small files written to
 * a temporary folder, then the JSON, model and request forms of a node on their own. The fixture
 * owns a virtual clock, a scope and the folder, and each repository runs its reading job in that
 * scope. A test starts questions() in the scope, runs execute() and processes events until the
 * call completes, since the reading goes on in the background.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/ResourceFileName.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepositoryImpl.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tanvex::common::questionnaire {
namespace {

using coroutines::Task;

// Ids the packaged file must contain; renaming or dropping one there fails the first test.
const QStringList kOtherOptionIds{QStringLiteral("payment_other"), QStringLiteral("other_usage_issues"),
                                  QStringLiteral("other_connection_issues"), QStringLiteral("referral_other"),
                                  QStringLiteral("affiliate_other")};

class QuestionnaireRepositoryTest : public ::testing::Test {
protected:
    ~QuestionnaireRepositoryTest() override
    {
        // Runs before the members go: cancelling stops the jobs, the wait lets work already on the
        // pool finish, and the last event pass handles what was posted to this thread while the
        // scope and clock still exist.
        scope->cancel();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    // A questions() call run until it ends (the reading runs on the background); its failure
    // rethrown.
    SupportQuestionModel questions(SupportQuestionnaireRepositoryImpl& repository)
    {
        auto deferred = scope->async(repository.questions());
        if (!coroutines::processEventsUntil([&] { return deferred.isCompleted(); }, 20000)) {
            // Reported and thrown by hand, as the ASSERT macros return without a value and this
            // method must return a model.
            ADD_FAILURE() << "questions() kept waiting";
            throw std::runtime_error("hung");
        }
        return deferred.takeCompleted();
    }
    // A packaged file of `bytes` in the temporary folder.
    void writeFile(const QByteArray& bytes)
    {
        // The file object closes at the end of this method, so the bytes are written out before a
        // test starts reading.
        QFile f(dir.filePath(utils::resourceFileName(QStringLiteral("support_questionnaire"))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    SupportQuestionnaireRepositoryImpl repositoryOverDir()
    {
        return SupportQuestionnaireRepositoryImpl(dir.path(), *scope);
    }

    // Members are destroyed in reverse order: the folder, then the scope, and the clock last.
    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    QTemporaryDir dir;
};

TEST_F(QuestionnaireRepositoryTest, TheShippedQuestionnaireHasWhatTheAppReliesOn)
{
    SupportQuestionnaireRepositoryImpl repository(Res::kFilesRoot, *scope);
    // execute() only launches the reading, so the file may still be unread when this returns;
    // questions() does the waiting.
    coroutines::runTest(*clock, repository.execute());
    const SupportQuestionModel root = questions(repository);

    // The update prompt opens its second option, the affiliate support goes 5, 2, 0 deep.
    ASSERT_GE(root.options.size(), 6U);
    EXPECT_FALSE(root.options[1].options.empty());
    // Sizes are asserted before indexing: the path 5, 2, 0 needs at least 6, 3 and 1 options, and
    // a failed ASSERT ends the test before an index runs past the end.
    ASSERT_GE(root.options[5].options.size(), 3U);
    ASSERT_GE(root.options[5].options[2].options.size(), 1U);
    EXPECT_EQ(root.options[5].options[2].options[0].tag, QStringLiteral("affiliate_interested"));

    std::set<QString> ids;
    int deepest = 0;
    // A std::function, since the lambda has to call itself by name through its capture.
    std::function<void(const SupportQuestionModel&, int)> walk = [&](const SupportQuestionModel& node, int depth) {
        EXPECT_TRUE(ids.insert(node.id).second) << node.id.toStdString() << " twice";
        EXPECT_TRUE(node.text.contains(QStringLiteral("en")) && node.text.contains(QStringLiteral("zh")))
            << node.id.toStdString();
        // A leaf files a ticket with its tag; a question has an instruction.
        EXPECT_EQ(node.options.empty(), node.tag.has_value()) << node.id.toStdString();
        if (!node.options.empty()) {
            EXPECT_TRUE(node.instruction.has_value()) << node.id.toStdString();
        }
        deepest = std::max(deepest, depth);
        for (const auto& option : node.options) {
            walk(option, depth + 1);
        }
    };
    walk(root, 0);
    // The root counts as 0, so the path 5, 2, 0 checked above already reaches 3.
    EXPECT_GE(deepest, 3);
    for (const QString& other : kOtherOptionIds) {
        EXPECT_TRUE(ids.contains(other)) << other.toStdString();
    }
}

TEST_F(QuestionnaireRepositoryTest, AnEarlyCallWaitsForTheTreeAndLaterCallsGetTheSameAtOnce)
{
    // The byte 0xff never occurs in valid UTF-8, so a tree can come out only when the 31 header
    // bytes are dropped before parsing.
    writeFile(QByteArray(31, '\xff') +
              R"({"id":"root","text":{"en":"Root"},"options":[{"id":"a","text":{"en":"A"},"tag":"t"}]})");
    auto repository = repositoryOverDir();
    auto early = scope->async(repository.questions());
    // Lets pending work run; with execute() not yet called there is no outcome, so the call must
    // still be waiting.
    coroutines::settle(*clock);
    EXPECT_FALSE(early.isCompleted());
    coroutines::runTest(*clock, repository.execute());
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return early.isCompleted(); }));
    const SupportQuestionModel root = early.takeCompleted();
    EXPECT_EQ(root.id, QStringLiteral("root"));
    ASSERT_EQ(root.options.size(), 1U);
    EXPECT_EQ(root.options[0].tag, QStringLiteral("t"));
    // The first call took its own copy, so the stored outcome still yields an equal tree.
    EXPECT_EQ(questions(repository), root);
}

struct BadFile {
    const char* name;
    QByteArray bytes; // none: no file at all
    bool present = true;
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

class BadQuestionnaireFileTest : public QuestionnaireRepositoryTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadQuestionnaireFileTest, FailsEveryCallInsteadOfWaiting)
{
    if (GetParam().present) {
        writeFile(GetParam().bytes);
    }
    auto repository = repositoryOverDir();
    // One call starts before the reading and another after it has failed, which covers both waking
    // a waiter and answering from the stored error.
    auto waiting = scope->async(repository.questions());
    coroutines::runTest(*clock, repository.execute());
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return waiting.isCompleted(); }));
    EXPECT_THROW(waiting.takeCompleted(), ErrorException);
    EXPECT_THROW(questions(repository), ErrorException);
}

// With a header of 31 bytes, 30 is one short and 31 leaves no JSON. The text of
// JsonIncludedInTheHeader is itself 31 bytes long, so dropping the header removes all of it. The
// last two are valid JSON, but one lacks the required text and the other gives a string where an
// object of languages is expected.
INSTANTIATE_TEST_SUITE_P(
    Files, BadQuestionnaireFileTest,
    ::testing::Values(BadFile{"Missing", {}, false}, BadFile{"ShorterThanTheHeader", QByteArray(30, 'x')},
                      BadFile{"OnlyTheHeader", QByteArray(31, 'x')},
                      BadFile{"NotJson", QByteArray(31, 'x') + "{\"id\": \"root\", "},
                      BadFile{"JsonIncludedInTheHeader", R"({"id":"root","text":{"en":"R"}})"},
                      BadFile{"NoText", QByteArray(31, 'x') + R"({"id":"root"})"},
                      BadFile{"TextOfTheWrongType", QByteArray(31, 'x') + R"({"id":"root","text":"Root"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SupportQuestionDTOTest, OptionalFieldsStayAbsentAndUnknownKeysAreSkipped)
{
    // A null description and a missing instruction both end as nullopt.
    const auto dto = json::fromJson<SupportQuestionDTO>(QStringLiteral(
        R"({"id":"r","text":{"en":"R","zh":"根"},"description":null,"extra":1,
            "options":[{"id":"a","text":{"en":"A"},"instruction":{"en":"Pick"},"tag":"ta","options":[]}]})"));
    ASSERT_TRUE(dto) << dto.error().message.toStdString();
    EXPECT_EQ(dto->description, std::nullopt);
    EXPECT_EQ(dto->instruction, std::nullopt);
    EXPECT_EQ(dto->tag, std::nullopt);
    ASSERT_EQ(dto->options.size(), 1U);
    EXPECT_TRUE(dto->options[0].options.empty());
    // There is no zh text here, so the English one is returned.
    EXPECT_EQ(dto->options[0].instruction->text(QStringLiteral("zh")), QStringLiteral("Pick"));
    // Writing leaves out what is absent or empty: the options key is gone although the input had
    // an empty list.
    EXPECT_EQ(QString::fromUtf8(json::toJson(dto->options[0])),
              QStringLiteral(R"({"id":"a","text":{"en":"A"},"instruction":{"en":"Pick"},"tag":"ta"})"));
}

TEST(SupportQuestionModelTest, RequestsOfEveryLevelStartAtDepthOne)
{
    // Built leaf first, since each parent copies its children into its own list.
    const SupportQuestionDTO leaf{QStringLiteral("c"), {}, std::nullopt, std::nullopt, QStringLiteral("tc"), {}};
    const SupportQuestionDTO middle{QStringLiteral("b"), {}, std::nullopt, std::nullopt, std::nullopt, {leaf}};
    const SupportQuestionDTO root{QStringLiteral("a"), {}, std::nullopt, std::nullopt, std::nullopt, {middle}};
    const SupportQuestionModel model = asModel(root);
    EXPECT_EQ(model.options[0].options[0].tag, QStringLiteral("tc"));
    const SupportQuestionRequest request = asRequest(model);
    EXPECT_EQ(request.depth, 1);
    EXPECT_EQ(request.options[0].depth, 1);
    EXPECT_EQ(request.options[0].options[0].depth, 1);
    EXPECT_EQ(request.options[0].options[0].tag, QStringLiteral("tc"));
    // Depth 1 is left out of the written form and read back as 1.
    const QByteArray written = json::toJson(request.options[0].options[0]);
    EXPECT_FALSE(written.contains("depth"));
    EXPECT_EQ(json::fromJson<SupportQuestionRequest>(written)->depth, 1);
    EXPECT_TRUE(model.toString().startsWith(QStringLiteral("SupportQuestionModel(id=a, text={}, description=null")));
}

} // namespace
} // namespace tanvex::common::questionnaire
