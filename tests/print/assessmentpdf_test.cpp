/*
 * Writes reports to a temporary folder and judges them by what the poppler tools read back from
 * the file. The examples go from analysed state to document to PDF through write_example, which
 * keeps the state so that expected figures can be computed from it. Plots are checked by rendering
 * pages and counting coloured pixels. Two further tests use a document made by hand for line
 * breaking and a writer that gives up halfway, to show what stays on disk. The poppler helper
 * returns an empty text on failure, so a missing tool shows up as failed searches.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "analysis/regulatory/regulatoryfigures.h"
#include "print/assessment/assessmentdocument.h"
#include "print/assessmentfixtures.h"
#include "print/qt/assessmentpdf.h"
#include "print/qt/atomicfile.h"

// The golden test of the assessment report: each example study as a PDF/A file, read back with
// poppler (text, metadata, fonts) and rendered, so that its sections, its withdrawal period and
// its plots are shown to be on the pages.
namespace dalcor {
namespace {

using testing::poppler;

// Keeps the state beside the file so that a test can work out the expected period from the same
// data the PDF was made from.
struct Written {
    QString path;
    AppState state;
};

// The file goes into the caller's folder and disappears with it, so the QTemporaryDir must live as
// long as the path is used.
Written write_example(const QTemporaryDir& folder, const std::string& study,
                      QPageSize page = QPageSize(QPageSize::A4)) {
    Written w{folder.filePath(QString::fromStdString(study) + ".pdf"),
              testing::analysed_example(study)};
    const auto doc = assessment::build_assessment(w.state, assessment_context());
    const PrintOutcome outcome = write_assessment_pdf(w.path, doc, w.state, page);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. The error text is read only when the check fails.
    EXPECT_TRUE(outcome.has_value()) << outcome.error().toStdString();
    return w;
}

// The number of pixels of a rendered page in the plots' dark red (the data marks).
int data_mark_pixels(const QImage& page) {
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Red must be strong while green and blue are weak, which leaves out black text and
            // white paper. Edges softened towards white drop out as well: a mark of (139, 0, 0)
            // counts, but its half blend with white, about (197, 127, 127), does not.
            count += c.red() > 100 && c.green() < 60 && c.blue() < 60;
        }
    }
    return count;
}

TEST(AssessmentPdfTest, EveryExampleReadsBackWithItsSectionsPeriodAndPlots) {
    QTemporaryDir folder;
    for (const char* study : testing::kExampleStudies) {
        SCOPED_TRACE(study);
        const Written w = write_example(folder, study);
        // With -layout, texts that stand side by side on the page stay on one line, which keeps
        // the period next to its withdrawal time. The final "-" sends the text to standard output.
        const QString text = poppler("pdftotext", {"-layout", w.path, "-"});
        // The headings are found only if the PDF holds them as text and not as drawn shapes.
        for (const char* heading :
             {"Study", "Settings and method", "Withdrawal period", "Data",
              "Regression and analysis of variance", "Tests of the assumptions", "Plots",
              "SHA-256 of the file", "CUM.FREQ. DISTR. (PROBABILITY SCALE)",
              "x standard-deviation"}) {
            EXPECT_TRUE(text.contains(heading)) << heading;
        }
        // Computed afresh from the state, so each study is held to its own period without a table
        // of numbers here. Every example must have a period at MRL 0.5, since the optional is read
        // directly.
        const auto figures = regulatory::compute_regulatory_figures(w.state);
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("%1 days\\s+\\(withdrawal time").arg(*figures.withdrawal_period_days))));
        EXPECT_FALSE(text.contains("nan")) << "no NaN on paper";

        // The header on every page, with the page count.
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        // pdftotext ends every page with a form feed, and skipping empty parts drops the piece
        // after the last one, so this is the true page count.
        const int count = int(pages.size());
        // The loop below and the choice of pages to render both build on this count.
        ASSERT_GE(count, 2);
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(pages[i].contains(QStringLiteral("page %1 of %2").arg(i + 1).arg(count)));
            EXPECT_TRUE(pages[i].contains("dalcor 1.4.0"));
        }

        const QString info = poppler("pdfinfo", {w.path});
        EXPECT_TRUE(info.contains("A4")) << info.toStdString();
        EXPECT_TRUE(info.contains("Residue depletion assessment: experiment"));
        // The blanks are pdfinfo's own padding after the label and belong to the searched text.
        EXPECT_TRUE(info.contains("Creator:         dalcor 1.4.0"));
        EXPECT_TRUE(info.contains("Author:          dalcor")) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("PDF subtype: +PDF/A-1b\n")))
            << info.toStdString();
        // The same facts stand twice in the file, in the document information and in the XMP
        // packet that -meta prints, and both are checked.
        const QString meta = poppler("pdfinfo", {"-meta", w.path});
        EXPECT_TRUE(meta.contains("pdfaid:part=\"1\"") &&
                    meta.contains("pdfaid:conformance=\"B\""));
        // In XMP, dc:creator is the author and not the program that made the file, so it matches
        // the Author line above.
        EXPECT_TRUE(meta.contains("<dc:creator><rdf:Seq><rdf:li>dalcor</rdf:li>"));
        // The XMP dates are those of the document information, as PDF/A wants.
        EXPECT_FALSE(meta.contains("0000-00-00")) << meta.toStdString();
        // The first two lines of pdffonts are the column headings and a row of dashes.
        for (const QString& line : poppler("pdffonts", {w.path}).split('\n').mid(2)) {
            if (!line.trimmed().isEmpty()) {
                EXPECT_TRUE(line.contains(" yes ")) << "font not embedded: " << line.toStdString();
            }
        }

        // The plots close the report before the signatures: their data marks are drawn in dark
        // red.
        const QString prefix = folder.filePath("page");
        // Renders from the third page before the end up to the last one: of five pages, 3, 4 and
        // 5. At 40 dots per inch an A4 page is only about 331 by 468 pixels, which keeps the pixel
        // count quick.
        poppler("pdftoppm", {"-r", "40", "-png", "-f", QString::number(count - 2), w.path, prefix});
        int marks = 0;
        for (const QString& name : QDir(folder.path()).entryList({"page*.png"})) {
            marks += data_mark_pixels(QImage(folder.filePath(name)));
            // The folder is shared by all studies of the loop. An image left behind would be
            // counted again for the next study and could hide a plot that is missing there.
            QFile::remove(folder.filePath(name));
        }
        EXPECT_GT(marks, 50);
    }
}

TEST(AssessmentPdfTest, LetterWhenThePrinterUsesLetter) {
    // Letter is kept, while a larger size such as A3 falls back to A4.
    EXPECT_EQ(assessment_page_size(QPageSize(QPageSize::Letter)).id(), QPageSize::Letter);
    EXPECT_EQ(assessment_page_size(QPageSize(QPageSize::A3)).id(), QPageSize::A4);
    QTemporaryDir folder;
    const Written w = write_example(folder, "worked-example.qv", QPageSize(QPageSize::Letter));
    // Letter is 8.5 by 11 inches, and at 72 points to the inch that is 612 by 792.
    EXPECT_TRUE(poppler("pdfinfo", {w.path}).contains("612 x 792 pts (letter)"));
}

TEST(AssessmentPdfTest, DigestsWrapWithinTheirColumnInAFixedWidthFont) {
    // A digest after a path in a half-page column, and one alone in a field: wider than their
    // columns in the text font.
    const std::string digest = "8f342f532f0199d5f69e6f6752c81ac4574083b6c8352bb47629bda20f5e066a";
    assessment::AssessmentDocument doc;
    assessment::Block fields;
    fields.kind = assessment::Block::Kind::Fields;
    // Two digests in a row give 128 characters without a blank, so the line can only be broken
    // inside the word.
    fields.fields = {{"Manifest SHA-256", digest + digest}};
    assessment::Block table;
    table.kind = assessment::Block::Kind::Table;
    table.table = {
        {"check", "found"}, {{"manifest", "/share/manifest.sha256, SHA-256 " + digest}}, {1, 1}};
    doc.sections = {{"Digests", {fields, table}}};
    QTemporaryDir folder;
    const QString path = folder.filePath("digests.pdf");
    // The document has no plot block, so an empty state is enough.
    ASSERT_TRUE(write_assessment_pdf(path, doc, AppState{}, QPageSize(QPageSize::A4)).has_value());

    // Every word within the text area (A4, 18 mm margins: x up to 595.28 - 51.02 points), and
    // the digests whole once their lines are joined.
    const QString boxes = poppler("pdftotext", {"-bbox", path, "-"});
    const QRegularExpression word(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QString joined;
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
        const auto match = m.next();
        EXPECT_LE(match.captured(1).toDouble(), 595.28 - 51.02 + 0.5)
            << match.captured(2).toStdString();
        // Joined without blanks, so that the pieces of a broken digest meet again. For the same
        // reason the search below has no blank between "SHA-256" and the digest, although the cell
        // has one.
        joined += match.captured(2);
    }
    EXPECT_TRUE(joined.contains(QString::fromStdString(digest + digest))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(QString::fromStdString("SHA-256" + digest)))
        << joined.toStdString();
    EXPECT_TRUE(poppler("pdffonts", {path}).contains("Mono"));
}

// Covers three ways to fail: a folder that does not exist, a writer that stops partway, and a
// target that is itself a folder.
TEST(AssessmentPdfTest, AFailedWriteLeavesNoFileAndKeepsTheOldOne) {
    QTemporaryDir folder;
    const AppState state = testing::analysed_example("worked-example.qv");
    const auto doc = assessment::build_assessment(state, {});

    const QString missing = folder.filePath("no such folder/a.pdf");
    const PrintOutcome outcome =
        write_assessment_pdf(missing, doc, state, QPageSize(QPageSize::A4));
    EXPECT_FALSE(outcome.has_value());
    EXPECT_TRUE(outcome.error().contains("does not exist")) << outcome.error().toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    const QString old = folder.filePath("old.pdf");
    {
        // The inner block closes the file, so its bytes are on disk before the next write tries to
        // replace it.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the old file");
    }
    const Expected<void, QString> written =
        write_file_atomically(old, [](QIODevice& device, QString& error) {
            // Some bytes are written before the failure is reported, so the test can tell whether
            // a partial document ever reaches the target.
            device.write("half a docu");
            error = QStringLiteral("the writer stopped");
            return false;
        });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "the writer stopped");
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the old file");
    // Hidden files are listed too, so that a temporary file left over under a dotted name would be
    // seen.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.pdf"});

    // This writer succeeds, so the failure has to come from the target.
    EXPECT_FALSE(write_file_atomically(folder.path(), [](QIODevice&, QString&) { return true; }));
}

}  // namespace
}  // namespace dalcor
