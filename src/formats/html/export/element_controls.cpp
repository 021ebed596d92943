#include "formats/html/export/element_controls.h"

namespace qw::html {

std::unique_ptr<WebControlCollection> HtmlContainerControl::NewControlCollection() {
  return std::make_unique<WebControlCollection>(*this);
}

void HtmlContainerControl::Render(HtmlTextWriter& writer) {
  RenderBeginTag(writer);
  RenderChildren(writer);
  RenderEndTag(writer);
}

}  // namespace qw::html
