/*
 * Lays an assessment document out on pages and draws it through a QPainter, either on a device the
 * caller supplies or into a PDF. Layout comes first: the lay_ functions measure each block, ask
 * PageFlow for room, record drawing steps at fixed positions and move the position down. Drawing
 * comes second and replays the steps page by page, when the number of pages for the headers is
 * known. The PDF is made in memory, has its dates and document information patched without
 * changing its length, and only then goes to the file.
 */
#include "print/qt/assessmentpdf.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <functional>
#include <vector>

#include "graphics/fonts.h"
#include "graphics/plotpictures.h"
#include "graphics/replay.h"
#include "print/assessment/readingnumbers.h"
#include "print/qt/atomicfile.h"

namespace dalcor {

using assessment::AssessmentDocument;
using assessment::Block;
using assessment::Field;
using assessment::Table;

namespace {

constexpr double kMarginMm = kAssessmentMarginMm;
// draw_header() uses kHeaderMm - 4, so 6 mm, for its text and the rule; the other 4 mm separate
// the rule from the body.
constexpr double kHeaderMm = 10;  // the header band at the top of the text area
constexpr double kGapMm = 3;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The pages as lists of drawing steps, made before anything is drawn so that every header can
// say how many pages there are.
class PageFlow {
  public:
    using Step = std::function<void(QPainter&)>;

    // Positions are in device pixels, with the millimetre scale taken from the horizontal
    // resolution: at 1200 dpi one millimetre is about 47.2 pixels. The margins are taken off the
    // device's full width and height here. The first page is opened last because new_page() needs
    // top_.
    PageFlow(QPagedPaintDevice& device) : device_(device) {
        px_per_mm_ = device.logicalDpiX() / 25.4;
        const QRectF page(0, 0, device.width(), device.height());
        left_ = mm(kMarginMm);
        width_ = page.width() - 2 * left_;
        top_ = mm(kMarginMm + kHeaderMm);
        bottom_ = page.height() - mm(kMarginMm);
        new_page();
    }

    double mm(double millimetres) const { return millimetres * px_per_mm_; }
    double left() const { return left_; }
    double width() const { return width_; }
    double y() const { return y_; }
    bool at_top() const { return y_ <= top_; }
    double room() const { return bottom_ - y_; }
    QPagedPaintDevice& device() const { return device_; }

    // Starts a new page unless `height` fits below the present position (or the page is empty).
    void keep(double height) {
        // Without the at_top() test, a block higher than a whole page would leave an empty page in
        // front of it.
        if (y_ + height > bottom_ && !at_top()) {
            new_page();
        }
    }
    void new_page() {
        pages_.emplace_back();
        y_ = top_;
    }
    // A step runs long after the function that recorded it has returned, so it must hold its
    // values as copies or shared pointers, never references to locals. Its coordinates are final;
    // a later advance() does not move it.
    void add(Step step) { pages_.back().push_back(std::move(step)); }
    void advance(double height) { y_ += height; }

    const std::vector<std::vector<Step>>& pages() const { return pages_; }

  private:
    // Held by reference, so the device must outlive the flow.
    QPagedPaintDevice& device_;
    double px_per_mm_ = 1;
    double left_ = 0, width_ = 0, top_ = 0, bottom_ = 0, y_ = 0;
    std::vector<std::vector<Step>> pages_;
};

struct Fonts {
    QFont body = sans_serif_font(10, false);
    QFont bold = sans_serif_font(10, true);
    QFont small = sans_serif_font(8.5, false);
    QFont small_bold = sans_serif_font(8.5, true);
    QFont heading = sans_serif_font(13, true);
    QFont result = sans_serif_font(12, true);
};

// Word wrap, and wrap anywhere for a text with no break that is wider than the column (a
// digest): nothing may run past its column.
int wrap_flags(const QFontMetricsF& metrics, const QString& text, double width) {
    return metrics.horizontalAdvance(text) > width && !text.contains(' ') ? Qt::TextWrapAnywhere
                                                                          : Qt::TextWordWrap;
}

// A digest (a SHA-256 and the like): a word of 32 or more hexadecimal digits.
bool has_digest(const QString& text) {
    // The characters on both sides must not be letters or digits, so a run of hexadecimal digits
    // inside a longer word does not count.
    static const QRegularExpression digest(
        QStringLiteral("(^|[^0-9A-Za-z])[0-9A-Fa-f]{32,}($|[^0-9A-Za-z])"));
    return digest.match(text).hasMatch();
}

struct SetText {
    QFont font;
    QString text;
};

// A text with a digest is set in the fixed-width font, and every word too long for the column
// is broken into lines of the column's width: a reader compares the digest character by
// character, and none may be clipped. Other texts stay as they are.
SetText set_text(const QFont& font, QPagedPaintDevice& device, const QString& text, double width) {
    if (!has_digest(text)) {
        return {font, text};
    }
    const QFont fixed = fixed_width_font(font.pointSizeF(), font.bold());
    const double advance = QFontMetricsF(fixed, &device).horizontalAdvance(QLatin1Char('0'));
    // Two per cent of the width is kept in reserve so that a full line does not wrap again through
    // rounding, and a very narrow column still takes 8 characters. A width of 100 with digits 5
    // wide gives 19 a line.
    const qsizetype per_line = std::max<qsizetype>(8, qsizetype(width / advance * 0.98));
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        // The step is one more than per_line because the inserted line break has itself moved the
        // rest by one. With 32 a line, a word of 64 digits gets a break at 32 and is then 65 long;
        // the next position, 65, is past the end, which leaves two lines of 32.
        for (qsizetype at = per_line; at < word.size(); at += per_line + 1) {
            word.insert(at, QLatin1Char('\n'));
        }
    }
    return {fixed, words.join(QLatin1Char(' '))};
}

// Goes through the same set_text() and wrap_flags() as add_text(). A change to one must be made in
// the other, or the height reserved would no longer match the text drawn. The rectangle's huge
// height leaves the width as the one limit.
double text_height(const QFont& font, QPagedPaintDevice& device, const QString& text,
                   double width) {
    const SetText set = set_text(font, device, text, width);
    const QFontMetricsF metrics(set.font, &device);
    return metrics
        .boundingRect(QRectF(0, 0, width, 1e9), wrap_flags(metrics, set.text, width), set.text)
        .height();
}

// Records the text at the present position and does not move it, so that several texts can stand
// side by side. The caller calls keep() before and advance() after; calling keep() later would
// leave the text on the page before.
void add_text(PageFlow& flow, const QFont& given_font, const QString& given_text, double x,
              double width, double height, int align = Qt::AlignLeft) {
    const QRectF box(x, flow.y(), width, height);
    const SetText set = set_text(given_font, flow.device(), given_text, width);
    const QFont font = set.font;
    const QString text = set.text;
    const int flags = wrap_flags(QFontMetricsF(font, &flow.device()), text, width) | align;
    // The font, the text and the box are captured by value, since the step runs once the layout is
    // over.
    flow.add([font, text, box, flags](QPainter& p) {
        p.setFont(font);
        p.drawText(box, flags, text);
    });
}

void lay_paragraph(PageFlow& flow, const Fonts& fonts, const Block& block) {
    const QString text = q(block.text);
    const double height = text_height(fonts.body, flow.device(), text, flow.width());
    flow.keep(height);
    add_text(flow, fonts.body, text, flow.left(), flow.width(), height);
    flow.advance(height + flow.mm(kGapMm));
}

void lay_fields(PageFlow& flow, const QFont& label_font, const QFont& body_font,
                const QFont& small_font, const std::vector<Field>& fields, double x, double width,
                double label_width) {
    for (const Field& field : fields) {
        const QString label = q(field.label);
        const QString value = q(field.value);
        const double value_width = width - label_width;
        // A long word (the file's digest) in the smaller font rather than broken in two.
        const bool long_word =
            !value.contains(' ') &&
            QFontMetricsF(body_font, &flow.device()).horizontalAdvance(value) > value_width;
        const QFont& value_font = long_word ? small_font : body_font;
        // Label and value share the height of the taller one, and keep() is asked once for both,
        // so a field is not split between two pages. The 2 mm taken off the label's width keep it
        // clear of the value.
        const double height =
            std::max(text_height(label_font, flow.device(), label, label_width - flow.mm(2)),
                     text_height(value_font, flow.device(), value, value_width));
        flow.keep(height);
        add_text(flow, label_font, label, x, label_width - flow.mm(2), height);
        add_text(flow, value_font, value, x + label_width, value_width, height);
        flow.advance(height + flow.mm(0.8));
    }
    flow.advance(flow.mm(kGapMm));
}

// Works in two passes: the first adds up the height, since the frame has to be recorded before its
// contents, and the second lays the texts. Both must use the same fonts, widths and gaps, or the
// texts would not fit the frame.
void lay_result_box(PageFlow& flow, const Fonts& fonts, const Block& block) {
    const double pad = flow.mm(4);
    const double inner = flow.width() - 2 * pad;
    const double label_width = flow.mm(70);
    double height = text_height(fonts.heading, flow.device(), q(block.text), inner) + flow.mm(2);
    for (const Field& field : block.fields) {
        height += std::max(text_height(fonts.bold, flow.device(), q(field.label), label_width),
                           text_height(fonts.result, flow.device(), q(field.value),
                                       inner - label_width)) +
                  flow.mm(1.5);
    }
    const double total = height + 2 * pad;
    // Room is asked for the box as a whole; the texts inside call no keep(), so they stay on the
    // page of their frame.
    flow.keep(total);
    const QRectF frame(flow.left(), flow.y(), flow.width(), total);
    const double line = flow.mm(0.6);
    // The filled rectangle is recorded before the texts because steps are drawn in order and it
    // would otherwise cover them. save() and restore() keep its brush and pen from the later
    // steps.
    flow.add([frame, line](QPainter& p) {
        p.save();
        p.setPen(QPen(QColor(0, 0, 128), line));
        p.setBrush(QColor(232, 238, 250));
        p.drawRect(frame);
        p.restore();
    });
    flow.advance(pad);
    const double heading =
        text_height(fonts.heading, flow.device(), q(block.text), inner) + flow.mm(2);
    add_text(flow, fonts.heading, q(block.text), flow.left() + pad, inner, heading);
    flow.advance(heading);
    for (const Field& field : block.fields) {
        const double h =
            std::max(text_height(fonts.bold, flow.device(), q(field.label), label_width),
                     text_height(fonts.result, flow.device(), q(field.value), inner - label_width));
        add_text(flow, fonts.bold, q(field.label), flow.left() + pad, label_width, h);
        add_text(flow, fonts.result, q(field.value), flow.left() + pad + label_width,
                 inner - label_width, h);
        flow.advance(h + flow.mm(1.5));
    }
    flow.advance(pad + flow.mm(kGapMm));
}

// Decides the alignment: right when all cells look like numbers, left otherwise. An undefined
// figure does not count against the column, but an empty cell does, and a table without rows has
// no numeric column. "0.05" passes and "flagged" does not. Each row must have a cell for every
// header column, since cells are read by index without a check.
bool numeric_column(const Table& table, std::size_t column) {
    for (const auto& row : table.rows) {
        const std::string& cell = row[column];
        if (cell != assessment::kUndefined &&
            (cell.empty() || cell.find_first_not_of("0123456789.-+e, ") != std::string::npos)) {
            return false;
        }
    }
    return !table.rows.empty();
}

void lay_table(PageFlow& flow, const Fonts& fonts, const Table& table) {
    double sum = 0;
    for (double w : table.widths) {
        sum += w;
    }
    std::vector<double> xs, widths;
    std::vector<int> aligns;
    double x = flow.left();
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        // Widths are relative shares of the text width. With 1.8, 1.3, 1.3 and 2.6 the sum is 7,
        // so on 140 mm the first column gets 36 mm and the last 52 mm.
        const double w = flow.width() * table.widths[c] / sum;
        xs.push_back(x);
        widths.push_back(w);
        aligns.push_back(numeric_column(table, c) ? Qt::AlignRight : Qt::AlignLeft);
        x += w;
    }
    const double pad = flow.mm(1.2);
    const double rule = flow.mm(0.25);
    // The tallest cell sets the row's height, measured at the column width less the padding on
    // both sides. lay_row() draws with the same width, so the two must change together.
    auto row_height = [&](const std::vector<std::string>& cells, const QFont& font) {
        double h = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            h = std::max(h, text_height(font, flow.device(), q(cells[c]), widths[c] - 2 * pad));
        }
        return h + flow.mm(1);
    };
    auto lay_row = [&](const std::vector<std::string>& cells, const QFont& font, double h,
                       bool header) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            add_text(flow, font, q(cells[c]), xs[c] + pad, widths[c] - 2 * pad, h,
                     aligns[c] | Qt::AlignVCenter);
        }
        // The line lies at the row's lower edge, so it is worked out before advance() moves the
        // position.
        const QLineF under(flow.left(), flow.y() + h, flow.left() + flow.width(), flow.y() + h);
        const double pen = header ? 2 * rule : rule;
        const QColor colour = header ? Qt::black : QColor(170, 170, 170);
        flow.add([under, pen, colour](QPainter& p) {
            p.save();
            p.setPen(QPen(colour, pen));
            p.drawLine(under);
            p.restore();
        });
        flow.advance(h);
    };
    const double header_height = row_height(table.header, fonts.small_bold);
    // A short table stays on one page.
    double whole = header_height;
    for (const auto& row : table.rows) {
        whole += row_height(row, fonts.small);
    }
    // Up to 8 rows the whole table moves to the next page if it does not fit here. A longer one
    // starts where it is and is split between rows.
    if (table.rows.size() <= 8) {
        flow.keep(whole);
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const double h = row_height(table.rows[r], fonts.small);
        // The header starts the table and every page the table continues on.
        if (r == 0 || flow.room() < h) {
            // When the room is too small for the row, it is also too small for header and row
            // together, so keep() opens the new page here. For the first row it makes sure that
            // the header does not stand without a row below it.
            flow.keep(header_height + h);
            lay_row(table.header, fonts.small_bold, header_height, true);
        }
        lay_row(table.rows[r], fonts.small, h, false);
    }
    flow.advance(flow.mm(kGapMm));
}

// Declared ahead because lay_plot() calls it before its definition.
void lay_canvas(PageFlow& flow, const Fonts& fonts, const Block& block,
                std::shared_ptr<const Canvas> canvas);

// A plot the caller drew itself (a study's tissue) is laid as it is; else the run's plot on
// axes fitted to its data.
void lay_plot(PageFlow& flow, const Fonts& fonts, const Block& block, const AppState& state) {
    if (block.picture) {
        lay_canvas(flow, fonts, block, block.picture);
        return;
    }
    // The picture is drawn into a canvas now, during layout; the shared pointer keeps that canvas
    // alive until the recorded step replays it.
    lay_canvas(flow, fonts, block,
               std::make_shared<Canvas>(draw_plot_picture(
                   plot_block_picture(block.plot), fitted_to_data(plot_input(state), QString()), {},
                   plot_block_marks(block))));
}

void lay_canvas(PageFlow& flow, const Fonts& fonts, const Block& block,
                std::shared_ptr<const Canvas> canvas) {
    // As large as the windows show it on paper (its texts then at their own size), narrower
    // only where the page is.
    const double natural = flow.mm(canvas->size().width() / 1440.0 * 25.4);
    const double width = std::min(flow.width(), natural);
    const double height = width * canvas->size().height() / canvas->size().width();
    const QString caption = q(block.text);
    const double caption_height = text_height(fonts.small, flow.device(), caption, width);
    // Picture and caption are kept together; the 2 mm cover the 1.5 mm gap between them.
    flow.keep(height + caption_height + flow.mm(2));
    const QRectF target(flow.left() + (flow.width() - width) / 2, flow.y(), width, height);
    flow.add([canvas, target](QPainter& p) {
        p.save();
        // Clipping stops anything the canvas draws beyond its edge from reaching the text around
        // it. It ends with restore(), so the frame below is drawn at its full width.
        p.setClipRect(target);
        render_to_painter(*canvas, p, target, kPictureReplay);
        p.restore();
        p.save();
        // A pen of width 0 is Qt's cosmetic pen, one device pixel wide at any scale.
        p.setPen(QPen(QColor(120, 120, 120), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(target);
        p.restore();
    });
    flow.advance(height + flow.mm(1.5));
    add_text(flow, fonts.small, caption, target.left(), width, caption_height);
    flow.advance(caption_height + flow.mm(kGapMm + 2));
}

void lay_section(PageFlow& flow, const Fonts& fonts, const assessment::Section& section,
                 const AppState& state) {
    const QString title = q(section.title);
    const double height = text_height(fonts.heading, flow.device(), title, flow.width());
    // The extra space separates a section from the one before; at the top of a page there is
    // nothing to separate from.
    if (!flow.at_top()) {
        flow.advance(flow.mm(2));
    }
    // A title never stands alone at the foot of a page.
    flow.keep(height + flow.mm(30));
    add_text(flow, fonts.heading, title, flow.left(), flow.width(), height);
    flow.advance(height + flow.mm(2));
    for (const Block& block : section.blocks) {
        switch (block.kind) {
            case Block::Kind::Paragraph:
                lay_paragraph(flow, fonts, block);
                break;
            case Block::Kind::Fields:
                lay_fields(flow, fonts.bold, fonts.body, fonts.small, block.fields, flow.left(),
                           flow.width(), flow.mm(55));
                break;
            case Block::Kind::ResultBox:
                lay_result_box(flow, fonts, block);
                break;
            case Block::Kind::Table:
                lay_table(flow, fonts, block.table);
                break;
            case Block::Kind::Plot:
                lay_plot(flow, fonts, block, state);
                break;
            case Block::Kind::PageBreak:
                // Unlike keep(), this opens a page wherever the position is.
                flow.new_page();
                break;
            case Block::Kind::Picture:
                // A picture block without a picture leaves nothing on the page, not even its
                // caption.
                if (block.picture) {
                    lay_canvas(flow, fonts, block, block.picture);
                }
                break;
        }
    }
}

// Called while drawing, not during layout, because the total in "page 1 of 5" is known once all
// sections are laid. It works from the page margin and not from the flow's position, which by then
// stands on the last page.
void draw_header(QPainter& p, const PageFlow& flow, const Fonts& fonts,
                 const AssessmentDocument& document, int page, int pages) {
    const double top = flow.mm(kMarginMm);
    const QRectF band(flow.left(), top, flow.width(), flow.mm(kHeaderMm - 4));
    p.save();
    p.setFont(fonts.small);
    p.drawText(band, Qt::AlignLeft | Qt::AlignTop, q(document.header_left));
    p.drawText(band, Qt::AlignHCenter | Qt::AlignTop, q(document.header_centre));
    p.drawText(band, Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("page %1 of %2").arg(page).arg(pages));
    p.setPen(QPen(Qt::black, flow.mm(0.3)));
    const double y = top + flow.mm(kHeaderMm - 4);
    p.drawLine(QLineF(flow.left(), y, flow.left() + flow.width(), y));
    p.restore();
}

QString xml_escaped(const QString& text) {
    // Quotation marks are escaped too, which the creator needs because it stands inside a quoted
    // attribute.
    return text.toHtmlEscaped();
}

// Must have exactly as many characters as the real date, 20, as matching_dates() overwrites it in
// place.
constexpr const char* kDatePlaceholder = "0000-00-00T00:00:00Z";

// The document's XMP metadata in the form Qt writes for PDF/A-1b, with the author added; the
// dates are placeholders that matching_dates() replaces by the file's own creation date.
QByteArray xmp_metadata(const QString& title, const QString& author, const QString& creator) {
    // One arg() call with all the values replaces the markers in a single pass, so a "%2" inside a
    // title stays as it is. Marker %4 occurs twice, for the creation and the modification date.
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
            "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\">\n"
            "      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt>"
            "</dc:title>\n"
            "      <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "    </rdf:Description>\n"
            "    <rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" "
            "xmp:CreatorTool=\"%3\" xmp:CreateDate=\"%4\" xmp:ModifyDate=\"%4\"/>\n"
            "    <rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" "
            "pdf:Producer=\"Qt %5\"/>\n"
            "    <rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" "
            "pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>\n"
            "  </rdf:RDF>\n"
            "</x:xmpmeta>\n"
            "<?xpacket end='w'?>\n")
            .arg(xml_escaped(title), xml_escaped(author), xml_escaped(creator),
                 QLatin1String(kDatePlaceholder), QLatin1String(qVersion()));
    return xmp.toUtf8();
}

// PDF/A wants the XMP dates to equal the document information's creation date, which Qt sets
// itself while writing. Both are fixed-length texts, so putting the one into the other moves no
// byte of the file and its cross-reference table stays right.
bool matching_dates(QByteArray& pdf) {
    const QByteArray key = "/CreationDate (D:";
    const qsizetype at = pdf.indexOf(key);
    // The 14 digits after the key must lie within the data; otherwise the file is refused rather
    // than read past its end.
    if (at < 0 || at + key.size() + 14 > pdf.size()) {
        return false;
    }
    const QByteArray d = pdf.mid(at + key.size(), 14);  // YYYYMMDDHHMMSS
    // "20240131093000" becomes "2024-01-31T09:30:00Z".
    const QByteArray iso = d.mid(0, 4) + '-' + d.mid(4, 2) + '-' + d.mid(6, 2) + 'T' + d.mid(8, 2) +
                           ':' + d.mid(10, 2) + ':' + d.mid(12, 2) + 'Z';
    const QByteArray placeholder(kDatePlaceholder);
    // A date of another length would shift the bytes after it and spoil the cross-reference table.
    if (iso.size() != placeholder.size()) {
        return false;
    }
    // Replaces every occurrence, so both dates in the metadata get the same value.
    pdf.replace(placeholder, iso);
    return true;
}

// Room that Qt keeps in the document information for the entries it cannot write itself: the
// creator is written with this many placeholder characters after it, and
// with_author_and_conformance() puts the real entries into that room.
constexpr int kInfoRoom = 48;
constexpr char16_t kInfoFiller = u'~';

// Used when the creator is set and again when its entry is searched for; the two must agree to the
// character for the search to succeed.
QString creator_with_room(const QString& creator) {
    return creator + QString(kInfoRoom, QChar(kInfoFiller));
}

// QPdfWriter (Qt 6.4) writes neither /Author nor the PDF/A claim into the document
// information, where readers such as pdfinfo look for them. The creator's entry, written by Qt
// in UTF-16 with the room after it, becomes "/Creator (...) /Author (...) /GTS_PDFA1Version
// (PDF/A-1b)" padded with blanks to the same length, so that no byte after it moves and the
// cross-reference table stays right. The values are those of the XMP metadata, as PDF/A asks;
// both are plain ASCII texts of the program.
bool with_author_and_conformance(QByteArray& pdf, const QString& creator, const QString& author) {
    // Rebuilds the entry byte for byte: the bytes FE FF mark big-endian UTF-16, and each character
    // follows with its high byte first, so "d" is 00 64.
    QByteArray written = QByteArray("/Creator (") + char(0xfe) + char(0xff);
    for (const QChar c : creator_with_room(creator)) {
        written.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    written.append(')');
    const qsizetype at = pdf.indexOf(written);
    QByteArray entries = "/Creator (" + creator.toLatin1() + ")\n/Author (" + author.toLatin1() +
                         ")\n/GTS_PDFA1Version (PDF/A-1b)";
    // The new entries are one byte a character where the old one had two, which adds to the room.
    // A creator of 12 characters gives an old entry of 133 bytes; the new entries take 63 without
    // the author, leaving 70 for it. If more is needed, nothing is changed and the caller gets
    // false.
    if (at < 0 || entries.size() > written.size()) {
        return false;
    }
    entries.append(QByteArray(written.size() - entries.size(), ' '));
    pdf.replace(at, written.size(), entries);
    return true;
}

}  // namespace

PlotPicture plot_block_picture(assessment::PlotKind kind) {
    switch (kind) {
        case assessment::PlotKind::TotalCurve:
            return PlotPicture::TotalCurve;
        case assessment::PlotKind::Probability:
            return PlotPicture::Probability;
        case assessment::PlotKind::Deviation:
            return PlotPicture::Deviation;
    }
    // Reached for a value outside the enumeration; the function then still returns a picture.
    return PlotPicture::TotalCurve;
}

// The animals the document points out, for the deviation drawing.
DeviationOptions plot_block_marks(const assessment::Block& block) {
    DeviationOptions options;
    for (const assessment::PlotMark& mark : block.marks) {
        options.marked.push_back({mark.group, mark.animal, q(mark.name)});
    }
    return options;
}

assessment::DocumentContext assessment_context() {
    assessment::DocumentContext context;
    context.program_version = DALCOR_VERSION;
    // Local time, read at the moment of the call, so each context carries its own time.
    context.printed_at =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
    context.performer = this_signatory();
    return context;
}

QPageSize assessment_page_size(const QPageSize& printer_page) {
    // Letter is kept; any other paper, larger formats included, becomes A4.
    return printer_page.id() == QPageSize::Letter ? QPageSize(QPageSize::Letter)
                                                  : QPageSize(QPageSize::A4);
}

bool draw_assessment(QPainter& painter, QPagedPaintDevice& device,
                     const AssessmentDocument& document, const AppState& state, QString& error) {
    // One state serves all sections. The vector holds pointers to it, not copies, and is used up
    // within the call.
    return draw_assessment(painter, device, document,
                           std::vector<const AppState*>(document.sections.size(), &state), error);
}

bool draw_assessment(QPainter& painter, QPagedPaintDevice& device,
                     const AssessmentDocument& document,
                     const std::vector<const AppState*>& section_states, QString& error) {
    const Fonts fonts;
    PageFlow flow(device);
    // Stands in for a section whose state is null or lies beyond the end of the list, so a shorter
    // list is allowed.
    const AppState none;
    for (std::size_t i = 0; i < document.sections.size(); ++i) {
        const AppState* state = i < section_states.size() ? section_states[i] : nullptr;
        lay_section(flow, fonts, document.sections[i], state ? *state : none);
    }
    const int pages = int(flow.pages().size());
    for (int i = 0; i < pages; ++i) {
        // The painter already stands on the first page when drawing starts, so a new one is asked
        // for from the second on. A failure stops here, with the pages before it already drawn.
        if (i > 0 && !device.newPage()) {
            error = QStringLiteral("page %1 of the assessment report cannot be started").arg(i + 1);
            return false;
        }
        painter.setPen(Qt::black);
        draw_header(painter, flow, fonts, document, i + 1, pages);
        for (const PageFlow::Step& step : flow.pages()[i]) {
            // The pen is reset before each step because text steps set a font but no pen and rely
            // on black.
            painter.setPen(Qt::black);
            step(painter);
        }
    }
    return true;
}

PrintOutcome write_assessment_pdf(const QString& path, const AssessmentDocument& document,
                                  const AppState& state, const QPageSize& page) {
    return write_assessment_pdf(
        path, document, std::vector<const AppState*>(document.sections.size(), &state), page);
}

// The target path is not touched until the complete, patched PDF is in memory, so a failure in
// drawing or patching leaves a file already there as it was.
PrintOutcome write_assessment_pdf(const QString& path, const AssessmentDocument& document,
                                  const std::vector<const AppState*>& section_states,
                                  const QPageSize& page) {
    const QString title = QString::fromStdString(document.title);
    const QString creator = QStringLiteral("dalcor %1").arg(DALCOR_VERSION);
    const QString author = QString::fromStdString(assessment::kProgramName);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    {
        // The writer lives in its own scope, so it is finished and gone before the buffer is read.
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setResolution(1200);
        writer.setTitle(title);
        // The filler characters reserve the room that with_author_and_conformance() needs below;
        // the metadata gets the plain creator.
        writer.setCreator(creator_with_room(creator));
        writer.setDocumentXmpMetadata(xmp_metadata(title, author, creator));
        // The writer's margins are zero because PageFlow takes its own margins off the full sheet;
        // any set here would be added to them.
        writer.setPageLayout(
            QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return print_failure(QStringLiteral("the PDF file %1 cannot be made").arg(path));
        }
        const bool drawn = draw_assessment(painter, writer, document, section_states, error);
        // Ends the document whether or not drawing succeeded, while the writer still exists.
        painter.end();
        if (!drawn) {
            return print_failure(error);
        }
    }
    QByteArray pdf = buffer.data();
    // Both patches must succeed. If either cannot find its place, no file is written, rather than
    // one whose dates or information disagree.
    if (!matching_dates(pdf) || !with_author_and_conformance(pdf, creator, author)) {
        return print_failure(QStringLiteral("the PDF file %1 cannot be made").arg(path));
    }
    const Expected<void, QString> written = write_file_atomically(
        path, [&pdf](QIODevice& device, QString&) { return device.write(pdf) == pdf.size(); });
    if (!written) {
        return print_failure(written.error());
    }
    return printed_to_file(QFileInfo(path).absoluteFilePath());
}

}  // namespace dalcor
