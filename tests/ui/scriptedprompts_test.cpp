#include "support/scriptedprompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// The scripted prompts hold a test to its script: an answer or reply left over when the test
// ends means the command asked fewer questions than the test meant it to.
namespace dalcor::test {
namespace {

TEST(ScriptedPromptsTest, AnswersLeftOverFailTheTestThatQueuedThem) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.answers({"0.5", "2"});
            prompts.ask("enter MRL", "input", "", std::nullopt);
        },
        "scripted answers nobody asked for: \"2\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.reply(MessageAnswer::Yes);
        },
        "1 Yes/No replies");
}

TEST(ScriptedPromptsTest, ScriptUsedUpPassesQuietly) {
    ScriptedPrompts prompts;
    prompts.answer("0.5");
    prompts.reply(MessageAnswer::No);
    EXPECT_EQ(prompts.ask("enter MRL", "input", "", std::nullopt), "0.5");
    EXPECT_EQ(
        prompts.message("save?", "program-message", MessageIcon::Question, MessageButtons::YesNo),
        MessageAnswer::No);
}

}  // namespace
}  // namespace dalcor::test
