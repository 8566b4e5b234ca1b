/*
 * Has dalcor-cli draw pictures and reports, then reads them back to check what a reader would see.
 * An SVG is turned into line segments and texts, from which the decision test rebuilds the time
 * axis and measures where each curve meets the MRL line. Those times are compared with the ones
 * the program gives as JSON for the same study. PDF reports are checked through their extracted
 * text, page by page, and one page is drawn by pdftoppm to see that it has colour.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "support/toolrun.h"

// `plot --kind decision|influence` of a study file and the study report's pictures, read back
// from what dalcor-cli wrote: the SVG's lines and texts, the report's pages as pdftoppm draws
// them.
namespace {

using dalcor::test::run_cli;
using dalcor::test::run_program;
using dalcor::test::ToolRun;

const QString kThree = QStringLiteral(DALCOR_EXAMPLES "/three-tissues.dalcor");

// One straight segment with the stroke colour in force where it was drawn; a polyline becomes
// several of these.
struct SvgLine {
    QString stroke;
    QPointF from, to;
};
struct SvgText {
    QPointF at;
    QString text;
};

struct Svg {
    std::vector<SvgLine> lines;
    std::vector<SvgText> texts;
};

// Collects the polylines and texts of an SVG in file order. Coordinates are taken as written and
// no transform is applied, so positions are comparable only where the file uses one coordinate
// system.
Svg read_svg(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    Svg svg;
    // A stack with one stroke for each open element. The entry at the bottom is never popped in a
    // well-formed file, so back() is valid even for the root element.
    std::vector<QString> strokes{QStringLiteral("none")};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            // An element without a stroke of its own inherits its parent's, as SVG does.
            strokes.push_back(a.hasAttribute("stroke") ? a.value("stroke").toString()
                                                       : strokes.back());
            if (xml.name() == QLatin1String("polyline")) {
                const QStringList points =
                    a.value("points").toString().split(' ', Qt::SkipEmptyParts);
                std::vector<QPointF> p;
                for (const QString& point : points) {
                    const QStringList xy = point.split(',');
                    p.emplace_back(xy[0].toDouble(), xy[1].toDouble());
                }
                // Starts at 1 because each segment needs the point before it: "0,0 4,0 4,3" gives
                // two segments, and a single point gives none.
                for (std::size_t i = 1; i < p.size(); ++i) {
                    svg.lines.push_back({strokes.back(), p[i - 1], p[i]});
                }
            } else if (xml.name() == QLatin1String("text")) {
                const QPointF at(a.value("x").toDouble(), a.value("y").toDouble());
                svg.texts.push_back({at, xml.readElementText().trimmed()});
                // readElementText has already read past the end tag, so the branch for end
                // elements will not see it. Without this pop every later element would inherit
                // from the wrong level.
                strokes.pop_back();
            }
        } else if (xml.isEndElement()) {
            strokes.pop_back();
        }
    }
    // A parse error also ends the loop above, so without this check a cut-off file would pass as a
    // short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// The chains of connected lines of one stroke colour, in the file's order.
std::vector<std::vector<SvgLine>> chains_of(const Svg& svg, const QString& stroke) {
    std::vector<std::vector<SvgLine>> chains;
    const SvgLine* previous = nullptr;
    for (const SvgLine& line : svg.lines) {
        // A segment goes on with the chain only if the one just before it in the file has the same
        // colour and ends where it starts. Two joined blue segments, a grey one and another blue
        // one thus give chains of 2 and 1.
        const bool same = line.stroke == stroke;
        if (same && previous && previous->stroke == stroke && previous->to == line.from) {
            chains.back().push_back(line);
        } else if (same) {
            chains.push_back({line});
        }
        // Set for segments of other colours too, which is how they break a chain.
        previous = &line;
    }
    return chains;
}

// The x at which a chain first passes downwards through the height y. SVG heights grow downwards,
// so this is a curve whose value rises from below the line or falls from above it, depending on
// the axis; here it is the fall to the limit. Nothing is returned if the chain never does so.
std::optional<double> crossing(const std::vector<SvgLine>& chain, double y) {
    for (const SvgLine& s : chain) {
        // The start must lie strictly above the line, so the height difference used as divisor
        // below is never zero.
        if (s.from.y() < y && s.to.y() >= y) {
            // Linear interpolation: from (10, 90) to (20, 110) with y at 100 gives 10 + 10 * 10 /
            // 20 = 15.
            return s.from.x() +
                   (s.to.x() - s.from.x()) * (y - s.from.y()) / (s.to.y() - s.from.y());
        }
    }
    return std::nullopt;
}

// The expected times come from the same study file through the program's JSON, so they need no
// update here when the example changes.
QJsonObject study_json() {
    const ToolRun run = run_cli({"study", kThree, "--json"});
    EXPECT_EQ(run.status, 0);
    return QJsonDocument::fromJson(run.out).object();
}

TEST(CliPlotStudy, DecisionSvgHasEachTissuesCurveCrossingTheMrlAtItsWithdrawalTime) {
    QTemporaryDir dir;
    const QString svg_path = dir.filePath("decision.svg");
    const ToolRun run = run_cli({"plot", kThree, "--kind", "decision", "--out", svg_path});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    const Svg svg = read_svg(svg_path);

    // The MRL line: the longest horizontal black line.
    double y_one = 0, longest = 0;
    for (const SvgLine& l : svg.lines) {
        if (l.stroke == "#000000" && l.from.y() == l.to.y() &&
            std::abs(l.to.x() - l.from.x()) > longest) {
            longest = std::abs(l.to.x() - l.from.x());
            y_one = l.from.y();
        }
    }
    // Were no such line found, y_one would still be 0 and every crossing would be looked for at
    // the top edge.
    ASSERT_GT(longest, 0);
    // The time axis: its short vertical ticks (the frame's grey) and the numbers under them.
    std::vector<double> ticks;
    double tick_bottom = 0;
    for (const SvgLine& l : svg.lines) {
        if (l.stroke == "#404040" && l.from.x() == l.to.x() &&
            std::abs(l.to.y() - l.from.y()) < 20) {
            ticks.push_back(l.from.x());
            // The largest y is the lowest point on the page, from where the search for the labels
            // starts.
            tick_bottom = std::max(tick_bottom, std::max(l.from.y(), l.to.y()));
        }
    }
    std::vector<std::pair<double, double>> labels;  // (x, value)
    for (const SvgText& t : svg.texts) {
        bool number = false;
        const double value = t.text.toDouble(&number);
        // Only numbers less than 60 units below the ticks belong to the time axis; this keeps out
        // the numbers beside the vertical axis.
        if (number && t.at.y() > tick_bottom && t.at.y() < tick_bottom + 60) {
            labels.emplace_back(t.at.x(), value);
        }
    }
    std::sort(ticks.begin(), ticks.end());
    std::sort(labels.begin(), labels.end());
    ASSERT_GE(ticks.size(), 3u);
    // Each tick needs its own number, because first and last of both lists are paired below.
    ASSERT_EQ(ticks.size(), labels.size());
    // Days for one unit of x. Labels from 0 to 50 over ticks from 100 to 600 give 0.1, so a
    // crossing at 500 means 40 days. The labels give only the values; the positions are taken from
    // the ticks.
    const double per_px =
        (labels.back().second - labels.front().second) / (ticks.back() - ticks.front());
    const auto time_of = [&](double x) {
        return labels.front().second + (x - ticks.front()) * per_px;
    };

    const QJsonArray tissues = study_json()["tissues"].toArray();
    ASSERT_EQ(tissues.size(), 3);
    // Okabe and Ito's blue, vermillion and bluish green, in the study's order.
    const QString colours[] = {"#0072b2", "#d55e00", "#009e73"};
    for (int k = 0; k < 3; ++k) {
        const QJsonObject tissue = tissues[k].toObject();
        SCOPED_TRACE(tissue["tissue"].toString().toStdString());
        const double time = tissue["results"]["withdrawal_time"].toDouble();
        const double exact = tissue["regulatory"]["exact"]["withdrawal_time"].toDouble();
        auto chains = chains_of(svg, colours[k]);
        // The longest chain comes first and is taken to be the formula's curve; dashes, markers
        // and the exact curve in the same colour have fewer segments.
        std::sort(chains.begin(), chains.end(),
                  [](const auto& a, const auto& b) { return a.size() > b.size(); });
        ASSERT_GT(chains.size(), 1u);
        const auto formula = crossing(chains.front(), y_one);
        ASSERT_TRUE(formula);
        // Within the grid step before the time found, and the SVG's rounding of a pixel.
        EXPECT_NEAR(time_of(*formula), time - 0.005, 0.005 + per_px * 0.01);
        // The dashed exact curve: the one open chain besides it that crosses the line.
        std::vector<double> dashed;
        for (std::size_t c = 1; c < chains.size(); ++c) {
            // A marker's outline ends where it began and a lone dash has a single segment; both
            // are passed over.
            if (chains[c].size() >= 2 && chains[c].front().from != chains[c].back().to) {
                if (const auto x = crossing(chains[c], y_one)) {
                    dashed.push_back(time_of(*x));
                }
            }
        }
        // Exactly one: none would mean that the exact curve is missing, two that some other shape
        // was taken for it.
        ASSERT_EQ(dashed.size(), 1u);
        // The same window as for the formula: an exact time of 30 allows a crossing from 29.99 to
        // 30, plus the rounding.
        EXPECT_NEAR(dashed[0], exact - 0.005, 0.005 + per_px * 0.01);
    }
    // The deciding tissue's label names the product's period.
    const auto has = [&](const QString& text) {
        // Compares whole texts, so a label must stand as a text element of its own and not within
        // a longer one.
        return std::any_of(svg.texts.begin(), svg.texts.end(),
                           [&](const SvgText& t) { return t.text == text; });
    };
    EXPECT_TRUE(has("muscle decides:"));
    EXPECT_TRUE(has("withdrawal period 40 days"));
    EXPECT_TRUE(has("upper tolerance limit / MRL"));
    EXPECT_TRUE(has("time (days)"));
}

TEST(CliPlotStudy, InfluenceOfTheDecidingOrTheNamedTissueAndTheRefusals) {
    QTemporaryDir dir;
    const QString png = dir.filePath("influence.png");
    ToolRun run = run_cli({"plot", kThree, "--kind", "influence", "--out", png});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    // QImage is null when the file is missing or cannot be decoded, so this shows that a real
    // picture was written.
    EXPECT_FALSE(QImage(png).isNull());
    const QString svg = dir.filePath("liver.svg");
    run = run_cli({"plot", kThree, "--kind", "influence", "--tissue", "liver", "--out", svg});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    const Svg liver = read_svg(svg);
    EXPECT_TRUE(std::any_of(liver.texts.begin(), liver.texts.end(), [](const SvgText& t) {
        return t.text.startsWith("liver: left out in turn");
    }));

    // Each row is a contradiction or an unknown name in the arguments, answered with 64 and a
    // message that must contain the given words.
    const struct {
        QStringList args;
        int status;
        const char* says;
    } refusals[] = {
        {{"--kind", "influence", "--tissue", "heart"}, 64, "no tissue \"heart\""},
        {{"--kind", "decision", "--tissue", "liver"}, 64, "--tissue goes with --kind influence"},
        {{"--kind", "decision", "--mrl", "1"}, 64, "from the study file"},
        {{"--kind", "sideways"}, 64, "decision or influence (of a study file)"},
    };
    for (const auto& r : refusals) {
        const QString out = dir.filePath("refused.png");
        run = run_cli(QStringList{"plot", kThree} + r.args + QStringList{"--out", out});
        EXPECT_EQ(run.status, r.status) << r.says;
        EXPECT_TRUE(run.err_text().contains(r.says)) << run.err_text().toStdString();
        // All rows use the same output name, so a file left by one refusal would show at once.
        EXPECT_FALSE(QFile::exists(out));
    }
    run = run_cli({"plot", dir.filePath("missing.dalcor"), "--kind", "decision", "--out",
                   dir.filePath("x.svg")});
    // A study that cannot be read is a file error and not a usage error, hence 2 instead of 64.
    EXPECT_EQ(run.status, 2);
}

// The share of a page's pixels that are not white, and of those the share in one of the
// pictures' colours.
struct Ink {
    double any = 0;
    double coloured = 0;
};

Ink ink_of(const QImage& page) {
    long any = 0, coloured = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Values from 245 upwards in all three channels count as paper, which leaves out the
            // faintest edges of smoothed text.
            if (c.red() < 245 || c.green() < 245 || c.blue() < 245) {
                ++any;
                // The spread between the strongest and the weakest channel tells colour from grey:
                // #404040 has 0, #0072b2 has 178.
                if (std::max({c.red(), c.green(), c.blue()}) -
                        std::min({c.red(), c.green(), c.blue()}) >
                    80) {
                    ++coloured;
                }
            }
        }
    }
    const double n = static_cast<double>(page.width()) * page.height();
    // Both are shares of the whole page: 400 coloured pixels on a page of 100000 give 0.004.
    return {any / n, coloured / n};
}

TEST(CliPlotStudy, TheStudyReportShowsTheDecisionAndInfluencePictures) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    const ToolRun run = run_cli({"study-report", kThree, "--pdf", pdf});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    const QString text = dalcor::test::pdf_text(pdf);
    // The extracted text has a form feed between pages, so the index here is the page number less
    // one.
    const QStringList pages = text.split('\f');
    // The decision page: the table's section with the picture's texts.
    int decision_page = -1;
    for (int p = 0; p < pages.size(); ++p) {
        if (pages[p].contains("upper tolerance limit / MRL")) {
            decision_page = p;
            break;
        }
    }
    // In the decision section, right after the decision table it draws: on the first page, or
    // on the next where the first is full (the extrapolation notes of every tissue).
    ASSERT_TRUE(decision_page == 0 || decision_page == 1) << text.toStdString();
    EXPECT_FALSE(pages[0].contains("The study's record")) << "the picture comes before the record";
    EXPECT_TRUE(pages[0].contains("Withdrawal period of the product"));
    EXPECT_TRUE(pages[decision_page].contains("muscle decides:"));
    for (const char* tissue : {"liver", "kidney", "muscle"}) {
        EXPECT_TRUE(text.contains(QStringLiteral("%1: left out in turn").arg(tissue))) << tissue;
    }
    // Drawn in colour, as pdftoppm sees the page.
    const QString prefix = dir.filePath("page");
    // pdftoppm counts pages from 1, hence the + 1. The same number for -f and -l draws just this
    // page, and 40 dots per inch are enough to find colour.
    const ToolRun ppm =
        run_program("pdftoppm", {"-r", "40", "-png", "-f", QString::number(decision_page + 1), "-l",
                                 QString::number(decision_page + 1), pdf, prefix});
    ASSERT_EQ(ppm.status, 0) << ppm.err_text().toStdString();
    // pdftoppm adds the page number to the prefix, with a width that depends on the document, so
    // the file is found by pattern.
    const QStringList made = QDir(dir.path()).entryList({"page*.png"});
    ASSERT_EQ(made.size(), 1);
    const Ink ink = ink_of(QImage(dir.filePath(made[0])));
    EXPECT_GT(ink.coloured, 0.001);
}

// An injection site from about 10^5 ug/kg whose animal "118" stands out, and a muscle in mg/kg
// with three animals below the LOQ, in hours to 336: the report's plot pages show all of it.
TEST(CliPlotStudy, TheStudyReportsPlotsShowEveryPointUnitsMarksAndIdentifiers) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    const ToolRun run =
        run_cli({"study-report", QStringLiteral(DALCOR_FIXTURES "/study/report-plots.dalcor"),
                 "--pdf", pdf});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    const QStringList pages = dalcor::test::pdf_text(pdf).split('\f');
    // The page with the tissue's plot heading and the one after it, as the plots may run on. With
    // the heading on several pages the last one counts; with none the result is empty.
    const auto plot_pages = [&pages](const QString& tissue) {
        QString text;
        for (int p = 0; p < pages.size(); ++p) {
            if (pages[p].contains(tissue + ": Plots")) {
                text = pages[p] + (p + 1 < pages.size() ? pages[p + 1] : QString());
            }
        }
        return text;
    };
    const QString site = plot_pages("injection site");
    const QString muscle = plot_pages("muscle");
    // An empty text would satisfy the check below that a name is absent, so it is ruled out first.
    ASSERT_FALSE(site.isEmpty());
    ASSERT_FALSE(muscle.isEmpty());
    // The decades reach the highest value and the lowest; the time axis passes 336 hours.
    for (const char* label : {"1000000", "100000", "10", "350", "time (hours)"}) {
        EXPECT_TRUE(site.contains(label)) << label << "\n" << site.toStdString();
    }
    EXPECT_TRUE(site.contains(QString::fromUtf8("concentration (µg/kg)")));
    // The word boundaries keep 118 from being found inside a longer number such as 1180.
    EXPECT_TRUE(site.contains(QRegularExpression("\\b118\\b")));
    // The animal must appear under the identifier it has in the study, not under a name made from
    // group and position.
    EXPECT_FALSE(site.contains("g6a3"));
    for (const char* text : {"concentration (mg/kg)", ".001", "LOQ", "MRL", "below a limit"}) {
        EXPECT_TRUE(muscle.contains(text)) << text << "\n" << muscle.toStdString();
    }
}

// A ".qv" data set names no unit: its exported plot's axes are "concentration" and "time".
TEST(CliPlotStudy, ADataSetsPlotTitlesItsAxesWithoutUnits) {
    QTemporaryDir dir;
    const QString svg_path = dir.filePath("total.svg");
    const ToolRun run = run_cli({"plot", QStringLiteral(DALCOR_EXAMPLES "/worked-example.qv"),
                                 "--mrl", "0.5", "--kind", "total", "--out", svg_path});
    ASSERT_EQ(run.status, 0) << run.err_text().toStdString();
    QStringList texts;
    // The loop's hidden reference binds to a member of the returned Svg, which keeps the whole
    // temporary alive until the loop ends.
    for (const SvgText& t : read_svg(svg_path).texts) {
        texts << t.text;
    }
    // A list's contains compares whole entries, so an axis titled "time (days)" would not pass for
    // "time".
    EXPECT_TRUE(texts.contains("concentration")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("time")) << texts.join('|').toStdString();
}

}  // namespace
