#pragma once
// Draws pages of the page model with a QPainter: the one drawing code behind PDF files, the
// printer and the preview, so all three show the same thing.

#include "reports/PageModel.h"

#include <QSizeF>

class QPainter;

namespace orv::reports {

// Draws page with its top-left corner at the painter's origin, pxPerMm device pixels per mm.
void paintPage(QPainter& painter, const Page& page, double pxPerMm, int pageCount);

// The paper a page goes on: its own size, or for a turned page the same sheet upright.
QSizeF paperSizeMm(const Page& page);
// Draws page on its paper (PDF files and the printer): a turned page goes on upright paper turned
// 90° to the left, its top along the paper's left edge. The preview shows pages as laid out.
void paintPageOnPaper(QPainter& painter, const Page& page, double pxPerMm, int pageCount);

} // namespace orv::reports
