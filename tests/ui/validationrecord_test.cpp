/*
 * Runs save_validation_record against scripted prompts and checks both the messages shown and the
 * file on disk. Each test queues its answers before the call, which uses them up as it asks.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ui/shell/helpmenu.h"
#include "ui/uifixture.h"

// "Help" / "validation record...": the PDF's name asked with the replace question, the record
// written by dalcor-cli validate, its summary shown.
namespace dalcor::test {
namespace {

class ValidationRecordMenuTest : public UiFixture {
  protected:
    QTemporaryDir folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    const QString pdf = folder.filePath("record.pdf");
};

TEST_F(ValidationRecordMenuTest, SavesTheRecordAndShowsTheSummary) {
    prompts.choose(pdf);
    save_validation_record(context, DALCOR_CLI);
    ASSERT_EQ(prompts.messages().size(), 1);
    // The ASSERT on the count ends the test first when there is no message to dereference.
    const PromptRecord& box = *prompts.last_message();
    EXPECT_EQ(box.title, "validation record");
    EXPECT_TRUE(box.text.startsWith("validation passed: ")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(pdf)) << box.text.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

TEST_F(ValidationRecordMenuTest, AFileKeptOnNoIsNotTouched) {
    {
        // Leaving this block closes the file, so its three bytes are on disk before the call.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    prompts.choose(pdf);
    prompts.reply(MessageAnswer::No);
    prompts.choose("");  // then Cancel
    save_validation_record(context, DALCOR_CLI);
    // Comparing the whole list also proves that no summary or error follows the cancelled choice.
    EXPECT_EQ(prompts.messages(), QStringList{"file exists: replace it?"});
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST_F(ValidationRecordMenuTest, AProgramThatCannotRunIsSaid) {
    prompts.choose(pdf);
    // The temporary folder is new for each test, so no program of this name exists in it.
    save_validation_record(context, folder.filePath("no-such-cli"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("the validation cannot be run: "))
        << prompts.messages()[0].toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace dalcor::test
