#pragma once
// Draws pages of the page model with a QPainter: the one drawing code behind PDF files, the
// printer and the preview, so all three show the same thing.

#include "reports/PageModel.h"

class QPainter;

namespace orv::reports {

// Draws page with its top-left corner at the painter's origin, pxPerMm device pixels per mm.
void paintPage(QPainter& painter, const Page& page, double pxPerMm, int pageCount);

} // namespace orv::reports
