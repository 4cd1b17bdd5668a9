#pragma once
// Rasterises a display list with Qt at any pixel size: plot units stretched
// onto the whole image, y up, on a white ground. Text is drawn in a
// monospaced font, one character per text cell, each glyph inside its cell
// (baseline at the text's y), so layouts in character cells hold at any size.
#include <QColor>
#include <QImage>
#include <QSize>

#include "kit/picture.h"

class QPainter;

namespace kit {

// The screen colour of a kit colour number (0..255; others wrap).
QColor kitColour(int kitColour);

// Paints the list onto a painter whose device is `size` pixels.
void paintPicture(QPainter& painter, const Picture& picture, const QSize& size, const PlotRect& units = {});

// The list as a new image of `size` pixels (a null image for an empty size).
QImage rasterPicture(const Picture& picture, const QSize& size, const PlotRect& units = {});

}  // namespace kit
