#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "data/expected.h"
#include "graphics/replay.h"

// A plot saved as a picture file, replayed from its canvas at the file's own resolution: PNG
// (pixels, with the resolution in its metadata), SVG and PDF (both vector). Never a screen grab.
namespace dalcor {

class Canvas;

enum class PictureFormat { Png, Svg, Pdf };

inline constexpr QSize kDefaultPictureSize{1600, 1000};
inline constexpr double kPictureDpi = 150;
inline constexpr int kMaxPictureSide = 20000;

// The name "save picture..." proposes: "STUDY-KIND.png" ("dalcor-KIND.png" without a path) in
// the folder of the study's file, where the CSV import and export start too; the current
// folder when the data set has no path.
QString proposed_picture_path(const QString& data_path, const QString& kind_name);

// The format the file name's extension asks for (".png", ".svg", ".pdf", in any case).
std::optional<PictureFormat> picture_format_for(const QString& path);

// Why a picture of this size cannot be made, or nothing.
std::optional<QString> picture_size_refusal(QSize pixels);

// Writes the canvas, fitted into `pixels` with its proportions kept, to `path` (atomically, see
// print/qt/atomicfile.h), replayed as the program's pictures are: without the texts' anchor
// points unless `options` say otherwise. Returns the reason when nothing was written.
Expected<void, QString> export_picture(const Canvas& canvas, const QString& path,
                                       QSize pixels = kDefaultPictureSize,
                                       const ReplayOptions& options = kPictureReplay);

}  // namespace dalcor
