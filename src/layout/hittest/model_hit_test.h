// The hit test as the model's editing operations ask for it (dropping a dragged object, for one):
// a request at a logical point of a page, answered with the summary the model keeps. A view's
// IRichEditView answers HitTestCore with this once it has found the page under the point.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/geometry.h"
#include "model/document/floating_object_layout_modifier.h"

namespace qw {

class BoxHitTestResult;
class DocumentLayout;

// The model's summary of a layout hit test result.
RichEditHitTestResultCore ToModelHitTestResult(const BoxHitTestResult& result);

// Hit tests page `page_index` at `logical_point` (relative to the page) for the request's story
// and level; nothing when the page does not exist or nothing was hit.
std::unique_ptr<RichEditHitTestResultCore> HitTestPage(DocumentLayout& layout,
                                                       const RichEditHitTestRequest& request,
                                                       int32_t page_index, Point logical_point);

}  // namespace qw
