// The marks of a ruler's scale: numbered marks, half marks and quarter marks, in ruler
// coordinates with their pixel copies. A view info keeps them in increasing order along the
// ruler, which snapping relies on.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/core/geometry.h"

namespace qw {

class RulerControlBase;
class RulerTickmark;

enum class RulerTickmarkType : uint8_t { Tick, HalfTick, QuarterTick };

// What draws the marks; each mark calls the operation of its kind.
class ITickmarkPainter {
 public:
  virtual ~ITickmarkPainter() = default;
  virtual void DrawTickmarkNumber(const RulerTickmark& tickmark) = 0;
  virtual void DrawHalfTickmark(const RulerTickmark& tickmark) = 0;
  virtual void DrawQuarterTickmark(const RulerTickmark& tickmark) = 0;
};

class RulerTickmark {
 public:
  RulerTickmark(const RulerControlBase& control, const RectF& bounds);
  virtual ~RulerTickmark() = default;
  RulerTickmark(const RulerTickmark&) = delete;
  RulerTickmark& operator=(const RulerTickmark&) = delete;

  const RectF& Bounds() const { return bounds_; }
  const RectF& DisplayBounds() const { return display_bounds_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  virtual qw::RulerTickmarkType RulerTickmarkType() const = 0;
  virtual void Draw(ITickmarkPainter& painter) const = 0;

 private:
  RectF bounds_;
  RectF display_bounds_;
  bool visible_ = true;
};

class RulerTickmarkNumber final : public RulerTickmark {
 public:
  RulerTickmarkNumber(const RulerControlBase& control, const RectF& bounds, std::u16string number)
      : RulerTickmark(control, bounds), number_(std::move(number)) {}
  const std::u16string& Number() const { return number_; }
  qw::RulerTickmarkType RulerTickmarkType() const override { return RulerTickmarkType::Tick; }
  void Draw(ITickmarkPainter& painter) const override { painter.DrawTickmarkNumber(*this); }

 private:
  std::u16string number_;
};

class RulerTickmarkHalf final : public RulerTickmark {
 public:
  using RulerTickmark::RulerTickmark;
  qw::RulerTickmarkType RulerTickmarkType() const override { return RulerTickmarkType::HalfTick; }
  void Draw(ITickmarkPainter& painter) const override { painter.DrawHalfTickmark(*this); }
};

class RulerTickmarkQuarter final : public RulerTickmark {
 public:
  using RulerTickmark::RulerTickmark;
  qw::RulerTickmarkType RulerTickmarkType() const override {
    return RulerTickmarkType::QuarterTick;
  }
  void Draw(ITickmarkPainter& painter) const override { painter.DrawQuarterTickmark(*this); }
};

}  // namespace qw
