/*
 * Triggers menu entries and judges them by the messages the prompt recorder kept and the files
 * left in the fixture's pdf_folder. File choices, answers and replies are queued before an entry
 * is triggered, because the entry takes them from the script while it runs. A written document is
 * then reached through the path in its message or the path the test chose, and checked by content
 * or size.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include "uifixture.h"

// "print assessment report" in the Results window and "save picture..." in the plot windows, on
// a machine without a printer.
namespace dalcor::test {
namespace {

class PrintAssessmentTest : public UiFixture {};

TEST_F(PrintAssessmentTest, IsTheLastEntryOfThePrintMenuAndWritesThePdf) {
    analyse_example_by_menu();
    auto* entry = windows.find("Results")->findChild<QAction*>("assessment_print");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "print assessment report");
    // An action knows the objects it was added to; the first leads to the menu and its actions in
    // display order. front() needs an element, hence the empty case.
    const QList<QAction*> entries =
        entry->associatedObjects().isEmpty()
            ? QList<QAction*>{}
            : qobject_cast<QWidget*>(entry->associatedObjects().front())->actions();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.back(), entry);

    entry->trigger();
    const QString shown = prompts.messages().value(0);
    const QString prefix = "the printout was saved as ";
    ASSERT_TRUE(shown.startsWith(prefix)) << shown.toStdString();
    // The message closes with four characters after the path, so "... saved as /tmp/a.pdf !!!"
    // gives "/tmp/a.pdf".
    const QString path = shown.mid(prefix.size()).chopped(4);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("dalcor-assessment-"));
    QProcess text;
    text.start("pdftotext", {path, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Withdrawal period"));
}

// The first trigger meets no data, the second an analysis older than the MRL of 2. Clearing the
// records leaves the second refusal alone in the list, while the empty folder speaks for both.
TEST_F(PrintAssessmentTest, StaleOrMissingResultsPrintNothing) {
    windows.open("Results");
    trigger("Results", "assessment_print");
    analyse_example_by_menu();
    prompts.answer("2");
    trigger("Results", "mrel");
    prompts.clear_records();
    trigger("Results", "assessment_print");
    EXPECT_EQ(prompts.messages(), QStringList({"analyse the data file!!!"}));
    EXPECT_TRUE(QDir(pdf_folder.path()).isEmpty());
}

TEST_F(PrintAssessmentTest, EachPlotWindowSavesItsPicture) {
    const struct {
        const char* window;
        const char* show;
        const char* file;
    } plots[] = {{"Plot1", "tot", "total.png"},
                 {"Plot2", "proba", "probability.svg"},
                 {"Form2", "devi", "deviation.pdf"}};
    analyse_example_by_menu();
    for (const auto& plot : plots) {
        SCOPED_TRACE(plot.window);
        trigger("Results", plot.show);
        const QString path = QDir(pdf_folder.path()).filePath(plot.file);
        prompts.choose(path);
        trigger(plot.window, "save_picture");
        EXPECT_EQ(prompts.records().front().kind, PromptRecord::Kind::ChooseFile);
        EXPECT_EQ(prompts.records().front().file_choice, FileChoice::Save);
        EXPECT_EQ(prompts.messages(), QStringList({"the picture was saved as " + path + " !!!"}));
        EXPECT_GT(QFileInfo(path).size(), 0);
        prompts.clear_records();
    }
    // An unreadable file would load as a null image of size 0 x 0, so this also proves that the
    // PNG decodes.
    EXPECT_EQ(QImage(QDir(pdf_folder.path()).filePath("total.png")).size(), QSize(1600, 1000));
}

TEST_F(PrintAssessmentTest, SavePictureAsksAgainForABadNameAndBeforeReplacing) {
    analyse_example_by_menu();
    trigger("Results", "tot");
    const QString existing = QDir(pdf_folder.path()).filePath("old.png");
    {
        // The inner scope closes the file, so "old" is on disk before the save command looks at
        // it.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // A name without a picture extension, then the existing file (not replaced), then Cancel.
    prompts.choose(QDir(pdf_folder.path()).filePath("plot.bmp"));
    prompts.choose(existing);
    prompts.choose("");
    // This No answers the replace question, which comes between the second and the third file
    // choice.
    prompts.reply(MessageAnswer::No);
    trigger("Plot1", "save_picture");
    EXPECT_EQ(prompts.messages(), QStringList({"the file name must end in .png, .svg or .pdf!!!",
                                               "file exists: replace it?"}));
    EXPECT_TRUE(prompts.script_done());
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
    EXPECT_EQ(QDir(pdf_folder.path()).entryList(QDir::Files), QStringList{"old.png"});
}

}  // namespace
}  // namespace dalcor::test
