/*
 * Runs the scripted availability check and anonymous sign-in, whose answers come back through an
 * executor. With ManualExecutor an answer waits in a queue until the test runs it, so the tests
 * can look at the state before and after. A script chooses whether an answer succeeds, fails, is
 * cancelled or never comes. The user is stored per data folder, which is what the reopen test
 * relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <thread>

#include "platform/services/anonymous_auth.h"
#include "platform/services/availability_check.h"
#include "tests/support/manual_executor.h"
#include "tests/support/temp_folder.h"

using namespace platform;

namespace {

TEST(AvailabilityCheck, AnswersThroughTheExecutorWithTheScriptedStatus) {
  struct Case {
    AvailabilityScript script;
    TaskStatus outcome;
    AvailabilityStatus status;
  };
  const Case cases[] = {
      {{}, TaskStatus::Completed, AvailabilityStatus::Available},
      {{AvailabilityStatus::ServicesMissing, false, {}}, TaskStatus::Completed, AvailabilityStatus::ServicesMissing},
      {{AvailabilityStatus::Available, true, "broken"}, TaskStatus::Faulted, AvailabilityStatus::Available},
  };
  for (const auto& c : cases) {
    testsupport::ManualExecutor main;
    AvailabilityCheck check(main.executor(), c.script);
    std::optional<AvailabilityResult> got;
    check.CheckAvailability([&](const AvailabilityResult& r) { got = r; });
    // The answer is queued at some later moment, so the test waits for it to arrive before
    // checking that it has not yet run.
    ASSERT_TRUE(main.WaitForPending(1));
    EXPECT_FALSE(got);  // nothing runs until the main thread takes it
    main.RunPending();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome.status, c.outcome);
    if (c.outcome == TaskStatus::Completed) {
      EXPECT_EQ(got->status, c.status);
    } else {
      EXPECT_EQ(got->outcome.message, "broken");
    }
  }
  EXPECT_STREQ(AvailabilityStatusName(AvailabilityStatus::ServicesMissing), "ServicesMissing");
  // Pins the number itself, so reordering the enum would fail here.
  EXPECT_EQ(static_cast<int>(AvailabilityStatus::Available), 0);
}

class AnonymousAuthTest : public testing::Test {
 protected:
  std::unique_ptr<AnonymousAuth> OpenAuth(SignInScript script = {}) {
    return AnonymousAuth::Open(folder_.path(), main_.executor(), std::move(script));
  }
  // Signs in and runs the answer on this thread.
  std::optional<SignInResult> SignIn(AnonymousAuth& auth) {
    std::optional<SignInResult> got;
    auth.SignInAnonymously([&](const SignInResult& r) { got = r; });
    // An empty optional means that no answer arrived, which differs from an answer that holds no
    // user. Callers check for the first before reading the result.
    if (!main_.WaitForPending(1)) return std::nullopt;
    main_.RunPending();
    return got;
  }
  testsupport::TempFolder folder_;
  testsupport::ManualExecutor main_;
};

TEST_F(AnonymousAuthTest, SignInMakesAStableUserThatSurvivesReopen) {
  auto auth = OpenAuth();
  ASSERT_TRUE(auth);
  EXPECT_FALSE(auth->CurrentUser());
  const auto first = SignIn(*auth);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->outcome.IsCompleted());
  ASSERT_TRUE(first->user);
  const std::string uid = first->user->userId;
  // The length is held to a range, 28 to 32, while the letters and digits are checked one by one.
  EXPECT_GE(uid.size(), 28u);
  EXPECT_LE(uid.size(), 32u);
  EXPECT_TRUE(std::all_of(uid.begin(), uid.end(), [](unsigned char ch) { return std::isalnum(ch); }));
  EXPECT_EQ(auth->CurrentUser()->userId, uid);
  EXPECT_EQ(SignIn(*auth)->user->userId, uid);  // signing in again keeps the user

  // The first instance is closed before the folder is opened again, so the user found next must
  // come from what was stored there and not from memory.
  auth.reset();
  auth = OpenAuth();
  ASSERT_TRUE(auth);
  ASSERT_TRUE(auth->CurrentUser());
  EXPECT_EQ(auth->CurrentUser()->userId, uid);
  EXPECT_EQ(SignIn(*auth)->user->userId, uid);

  // Another install (data folder) is another user.
  testsupport::TempFolder otherFolder;
  auto other = AnonymousAuth::Open(otherFolder.path(), main_.executor());
  EXPECT_NE(SignIn(*other)->user->userId, uid);
}

TEST_F(AnonymousAuthTest, FailureAndCancelAnswerWithoutAUser) {
  auto auth = OpenAuth({SignInScript::Mode::Fail, "NETWORK_ERROR: offline"});
  const auto failed = SignIn(*auth);
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->outcome.IsFaulted());
  EXPECT_EQ(failed->outcome.message, "NETWORK_ERROR: offline");
  EXPECT_FALSE(failed->user);
  // A failed attempt leaves no current user behind either.
  EXPECT_FALSE(auth->CurrentUser());

  // The script can be changed on an open instance; the next sign-in follows it.
  auth->SetScript({SignInScript::Mode::Cancel, {}});
  const auto canceled = SignIn(*auth);
  ASSERT_TRUE(canceled);
  EXPECT_TRUE(canceled->outcome.IsCanceled());
  EXPECT_FALSE(canceled->user);
}

TEST_F(AnonymousAuthTest, SilentSignInNeverAnswers) {
  auto auth = OpenAuth({SignInScript::Mode::Silent, {}});
  bool answered = false;
  auth->SignInAnonymously([&](const SignInResult&) { answered = true; });
  auth.reset();  // the worker has run everything it was given
  // Zero pieces of work were queued, so the silence comes from the service and not from an answer
  // still waiting to be run.
  EXPECT_EQ(main_.RunPending(), 0u);
  EXPECT_FALSE(answered);
}

TEST_F(AnonymousAuthTest, AnswersAreHandedBackFromAnotherThread) {
  std::thread::id handedFrom;
  // Runs the work at once on whichever thread hands it over, so the id noted here is that thread's
  // own.
  auto executor = [&](std::function<void()> work) {
    handedFrom = std::this_thread::get_id();
    work();
  };
  auto inlineAuth = AnonymousAuth::Open(folder_.path(), executor);
  bool answered = false;
  inlineAuth->SignInAnonymously([&](const SignInResult&) { answered = true; });
  // Closing first lets the worker finish, so both variables have their final values when they are
  // read below.
  inlineAuth.reset();
  EXPECT_TRUE(answered);
  EXPECT_NE(handedFrom, std::this_thread::get_id());
}

}  // namespace
