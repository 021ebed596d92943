// A control for tests that renders its begin tag, its children, its text and its end tag.
#pragma once

#include <memory>
#include <string>

#include "formats/html/export/web_controls.h"

namespace qw::html::testing {

class Element : public HtmlControl {
 public:
  using HtmlControl::HtmlControl;
  std::u16string text;

 protected:
  std::unique_ptr<WebControlCollection> NewControlCollection() override {
    return std::make_unique<WebControlCollection>(*this);
  }
  void Render(HtmlTextWriter& writer) override {
    RenderBeginTag(writer);
    RenderChildren(writer);
    if (!text.empty()) writer.WriteEncodedText(text);
    writer.RenderEndTag();
  }
};

// The text a control writes, as the exporter's writer writes it.
inline std::u16string RenderToText(WebControlBase& control) {
  TextOutput out;
  HtmlTextWriter writer(out);
  control.RenderControl(writer);
  return out.TakeText();
}

}  // namespace qw::html::testing
