/*
 * Prints listings and reports to PDF files and compares the lines that pdftotext finds in them.
 * Most tests pass a callback that fills a PrintLayout to write_text_pdf, check the outcome and
 * then read the file through pdf_pages. One test goes through print_text_document with a
 * PrintSetup forced to PDF, which chooses the file name itself. The outcome is also turned into
 * the message for the user, both for a saved file and for a failure.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "print/printdocuments.h"
#include "print/printfixtures.h"
#include "print/qt/printoutcome.h"
#include "print/qt/printsetup.h"
#include "print/qt/textprinting.h"
#include "support/toolrun.h"

namespace dalcor {
namespace {

// The text of each page as pdftotext reads it, every run of blanks made one blank: the layout
// in a proportional font is checked by content and order, the columns by the text tests.
QList<QStringList> pdf_pages(const QString& path) {
    // The text is cut at form feeds, and pages without any text are dropped along with the empty
    // piece after the last form feed. Page counts in these tests therefore count pages that carry
    // text.
    const QString text = test::pdf_text(path);
    QList<QStringList> pages;
    for (const QString& page : text.split('\f')) {
        QStringList lines;
        for (QString line : page.split('\n')) {
            line = line.simplified();
            if (!line.isEmpty()) {
                lines << line;
            }
        }
        if (!lines.isEmpty()) {
            pages << lines;
        }
    }
    return pages;
}

TEST(PdfOutputTest, ListingReadsBackLineByLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("listing.pdf");
    const AppState state = testing::example_state("worked-example.qv");
    // The callback does the printing, so the state has to stay alive until this call returns.
    const PrintOutcome outcome = write_text_pdf(
        path, [&](PrintLayout& out) { print_listing(state, out); }, default_page_layout());
    ASSERT_TRUE(outcome.has_value()) << outcome.error().toStdString();
    // The outcome holds the absolute path, whatever form the caller passed in.
    EXPECT_EQ(outcome->pdf_path, QFileInfo(path).absoluteFilePath());

    const auto pages = pdf_pages(path);
    ASSERT_EQ(pages.size(), 1);
    const QStringList expected = {
        "______________________________________________________________________",
        "Experiment number:EXAMPLE 1 Number of groups: 3",
        "Experiment date :01-2003 Total Number of animals: 9",
        "Species :pig Factor: 1",
        "Tissue :liver",
        "______________________________________________________________________",
        "group: 1",
        "time concentration corrected concentration",
        "1 10 10",
        "1 8 8",
        "1 9 9",
    };
    EXPECT_EQ(pages[0].mid(0, expected.size()), expected);
    // A rule, four heading lines and another rule, then six lines for each of three groups: title,
    // column heading, three animals and a closing line. That makes 24.
    EXPECT_EQ(pages[0].size(), 1 + 4 + 1 + 3 * 6);
    // Group 3 starts at index 6 + 2 * 6 = 18, so its second animal, after the title and the column
    // heading, stands at 21.
    EXPECT_EQ(pages[0][21], "4 1.5 1.5");
}

TEST(PdfOutputTest, NumbersOnPaperKeepThePointUnderACommaLocale) {
    // Remembers the default locale, which is shared by the whole process. German writes 2.5 as
    // 2,5, so a number formatted through the default locale would show up here.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    const QString path = dir.filePath("listing.pdf");
    AppState state = testing::example_state("worked-example.qv");
    state.settings.factor = 2.5;
    const PrintOutcome outcome = write_text_pdf(
        path, [&](PrintLayout& out) { print_listing(state, out); }, default_page_layout());
    // Restored before the first assertion, because a failed ASSERT leaves the test at once and
    // later tests would then run under the German locale.
    QLocale::setDefault(before);
    ASSERT_TRUE(outcome.has_value()) << outcome.error().toStdString();
    // value(0) gives an empty list when no page was read, so the checks fail instead of reading
    // past the end.
    const QStringList page = pdf_pages(path).value(0);
    EXPECT_TRUE(page.contains("Species :pig Factor: 2.5")) << page.join('\n').toStdString();
    // The corrected concentration is 4.5 * 2.5 = 11.25.
    EXPECT_TRUE(page.contains("2 4.5 11.25")) << page.join('\n').toStdString();
}

TEST(PdfOutputTest, ReportReadsBackWithItsTwoParts) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    const AppState state = testing::three_groups_of_ten();
    const PrintOutcome outcome = write_text_pdf(
        path, [&](PrintLayout& out) { print_report(state, out); }, default_page_layout());
    ASSERT_TRUE(outcome.has_value()) << outcome.error().toStdString();

    const auto pages = pdf_pages(path);
    // At least two pages, so that the first and the last are different ones and each part is
    // looked for on its own page.
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages.front()[0], "1 report of : /data/study.qv");
    // pdftotext reads the font's "ff" and "fi" as ligatures; NFKC takes them apart again.
    EXPECT_EQ(pages.front()[1].normalized(QString::NormalizationForm_KC),
              "SHA-256 of the file: " + QString(64, 'f'));
    EXPECT_TRUE(pages.front().contains("Experiment date :2004 Total Number of animals: 30"));
    const QStringList& last = pages.back();
    // Each page heading starts with its page number, so on the last page that is the number of
    // pages.
    EXPECT_EQ(last[0], QString("%1 report of : /data/study.qv").arg(pages.size()));
    // pdftotext joins letters that stand one blank apart ("A N O V A"), so the lines of the
    // second part are compared without their blanks.
    QStringList squeezed;
    for (const QString& line : last) {
        squeezed << QString(line).remove(' ');
    }
    for (const char* line :
         {"A N O V A - R E S U L T S", "group 1 s2= .01", "SSPE= .5", "EXP(CPT)= 2.71828182845905",
          "F-test 2.345 ( 1 / 27 )n.s.", "Cochran-test .5 ( 9 / 3 )p>0.05",
          "Bartlett-test 1.5 ( 2 )n.s.", "Shapiro/Wilk .96 ( 30 )p>0.10",
          "CALCULATED WITHDRAWALTIME", "MRL= 2", "QV= -1"}) {
        // The blanks are taken out of the expected line as well: "group 1 s2= .01" is looked for
        // as "group1s2=.01". The squeezed lines are compared whole, so extra text on a line makes
        // the check fail.
        EXPECT_TRUE(squeezed.contains(QString(line).remove(' '))) << line << "\n"
                                                                  << last.join('\n').toStdString();
    }
}

TEST(PdfOutputTest, WithoutAPrinterTheDocumentGoesToANewPdfFileThatIsNamed) {
    QTemporaryDir dir;
    PrintSetup setup;
    setup.force_pdf_output(true);  // stands in for a system without printers
    setup.set_pdf_folder(dir.path());
    ASSERT_TRUE(setup.prints_to_pdf());
    const AppState state = testing::example_state("worked-example.qv");
    const auto build = [&](PrintLayout& out) { print_listing(state, out); };

    const PrintOutcome first = print_text_document(setup, build, "listing");
    // The same document under the same name again, with nothing changed in between, which is where
    // two file names could collide.
    const PrintOutcome second = print_text_document(setup, build, "listing");
    ASSERT_TRUE(first.has_value() && second.has_value()) << first.error().toStdString();
    EXPECT_NE(first->pdf_path, second->pdf_path) << "a second print never overwrites the first";
    // The name starts with the program and the document name. What follows is left open, since it
    // has to differ from one print to the next.
    for (const QString& path : {first->pdf_path, second->pdf_path}) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("dalcor-listing-")) << path.toStdString();
        EXPECT_EQ(pdf_pages(path).size(), 1);
    }
    const auto message = print_outcome_message(first);
    ASSERT_TRUE(message);
    // Without a printer the user has not chosen the place, so the message must give the full path.
    EXPECT_EQ(message->text, "the printout was saved as " + first->pdf_path.toStdString() + " !!!");
    EXPECT_EQ(message->title, "program-message");
}

TEST(PdfOutputTest, AFileThatCannotBeWrittenGivesAReason) {
    // The callback ends just one line, as the missing folder alone is meant to decide the outcome.
    const PrintOutcome outcome = write_text_pdf(
        "/nonexistent-folder/report.pdf", [](PrintLayout& out) { out.end_line(); },
        default_page_layout());
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error(), "the folder /nonexistent-folder does not exist");
    // The message wraps the reason unchanged between "printing failed: " and " !!!".
    EXPECT_EQ(print_outcome_message(outcome)->text,
              "printing failed: the folder /nonexistent-folder does not exist !!!");
    // A document sent to a printer queue needs no message, as there is no file to name. The
    // optional then stays empty.
    Printed sent;
    sent.route = PrintRoute::Queue;
    EXPECT_FALSE(print_outcome_message(sent));
}

}  // namespace
}  // namespace dalcor
