// Formatting marks: the characters that are otherwise invisible (spaces, paragraph and
// end-of-cell marks, tabs, separators, line breaks) and the captioned lines of page, column and
// section breaks. A strategy decides which appear: with formatting marks shown, all of them;
// hidden, only those the document's mark options set to Visible, and never breaks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/geometry.h"

namespace qw {

class Box;
class FormattingMarkVisibilityOptions;
class GraphicsDocumentLayoutExporter;
class SimpleFormattingMarkVisibilityOptions;

class GraphicsDocumentLayoutExporterWhitespaceStrategy {
 public:
  explicit GraphicsDocumentLayoutExporterWhitespaceStrategy(
      GraphicsDocumentLayoutExporter& exporter)
      : exporter_(exporter) {}
  virtual ~GraphicsDocumentLayoutExporterWhitespaceStrategy() = default;
  GraphicsDocumentLayoutExporterWhitespaceStrategy(
      const GraphicsDocumentLayoutExporterWhitespaceStrategy&) = delete;
  GraphicsDocumentLayoutExporterWhitespaceStrategy& operator=(
      const GraphicsDocumentLayoutExporterWhitespaceStrategy&) = delete;

  GraphicsDocumentLayoutExporter& Exporter() const { return exporter_; }
  virtual void ExportSpaceBox(Box& box) = 0;
  virtual void ExportParagraphMarkBox(Box& box) = 0;
  virtual void ExportSectionMarkBox(Box& box) = 0;
  virtual void ExportColumnBreakBox(Box& box) = 0;
  virtual void ExportPageBreakBox(Box& box) = 0;
  virtual void ExportTabSpaceBox(Box& box) = 0;
  virtual void ExportLineBreakBox(Box& box) = 0;
  virtual void ExportSeparatorBox(Box& box) = 0;
  // The tab after a list number, when the number is followed by one.
  virtual void ExportNumberingListBoxSeparator(Box& numbering_list_box) = 0;

 private:
  GraphicsDocumentLayoutExporter& exporter_;
};

class GraphicsDocumentLayoutExporterShowWhitespaceStrategy
    : public GraphicsDocumentLayoutExporterWhitespaceStrategy {
 public:
  using GraphicsDocumentLayoutExporterWhitespaceStrategy::
      GraphicsDocumentLayoutExporterWhitespaceStrategy;
  void ExportSpaceBox(Box& box) override;
  void ExportParagraphMarkBox(Box& box) override;
  void ExportSectionMarkBox(Box& box) override;
  void ExportColumnBreakBox(Box& box) override;
  void ExportPageBreakBox(Box& box) override;
  void ExportTabSpaceBox(Box& box) override;
  void ExportLineBreakBox(Box& box) override;
  void ExportSeparatorBox(Box& box) override;
  void ExportNumberingListBoxSeparator(Box& numbering_list_box) override;
};

class GraphicsDocumentLayoutExporterHideWhitespaceStrategy
    : public GraphicsDocumentLayoutExporterShowWhitespaceStrategy {
 public:
  using GraphicsDocumentLayoutExporterShowWhitespaceStrategy::
      GraphicsDocumentLayoutExporterShowWhitespaceStrategy;
  void ExportSpaceBox(Box& box) override;
  void ExportParagraphMarkBox(Box& box) override;
  void ExportSectionMarkBox(Box& /*box*/) override {}
  void ExportColumnBreakBox(Box& /*box*/) override {}
  void ExportPageBreakBox(Box& /*box*/) override {}
  void ExportTabSpaceBox(Box& box) override;
  void ExportLineBreakBox(Box& /*box*/) override {}
  void ExportSeparatorBox(Box& box) override;
  void ExportNumberingListBoxSeparator(Box& numbering_list_box) override;

 private:
  // The options of the exporter's model, looked up at the first box: an exporter paints one
  // model, and every space of a page asks.
  const SimpleFormattingMarkVisibilityOptions* Options();
  const FormattingMarkVisibilityOptions* FullOptions();

  bool options_looked_up_ = false;
  const SimpleFormattingMarkVisibilityOptions* options_ = nullptr;
  const FormattingMarkVisibilityOptions* full_options_ = nullptr;
};

// A break's mark: its caption in Arial 8 pt centred in the box over the row's height, with a
// dotted line on each side; a box narrower than its caption shows the line alone.
class MarkBoxExporterBase {
 public:
  explicit MarkBoxExporterBase(GraphicsDocumentLayoutExporter& exporter) : exporter_(exporter) {}
  virtual ~MarkBoxExporterBase() = default;
  MarkBoxExporterBase(const MarkBoxExporterBase&) = delete;
  MarkBoxExporterBase& operator=(const MarkBoxExporterBase&) = delete;

  GraphicsDocumentLayoutExporter& Exporter() const { return exporter_; }
  void Export(Box& box, const Rect& box_bounds);
  virtual std::u16string GetText() const = 0;
  virtual void DrawLine(const RectF& bounds, uint32_t color) = 0;

 private:
  GraphicsDocumentLayoutExporter& exporter_;
};

class PageBreakMarkBoxExporter : public MarkBoxExporterBase {
 public:
  using MarkBoxExporterBase::MarkBoxExporterBase;
  std::u16string GetText() const override { return u"Page Break"; }
  void DrawLine(const RectF& bounds, uint32_t color) override;
};

class ColumnBreakMarkBoxExporter : public MarkBoxExporterBase {
 public:
  using MarkBoxExporterBase::MarkBoxExporterBase;
  std::u16string GetText() const override { return u"Column Break"; }
  void DrawLine(const RectF& bounds, uint32_t color) override;
};

// A double dotted line, 3 units above and below the middle.
class SectionBreakMarkBoxExporter : public MarkBoxExporterBase {
 public:
  using MarkBoxExporterBase::MarkBoxExporterBase;
  std::u16string GetText() const override { return u"Section Break"; }
  void DrawLine(const RectF& bounds, uint32_t color) override;
};

// The line-break arrow: nine points as fractions of a square as wide as the box.
inline constexpr float kLineBreakArrow[9][2] = {{0.0F, 0.6F},  {0.35F, 0.35F}, {0.3F, 0.55F},
                                                {0.8F, 0.55F}, {0.8F, 0.1F},   {0.9F, 0.1F},
                                                {0.9F, 0.65F}, {0.3F, 0.65F},  {0.35F, 0.85F}};

}  // namespace qw
