/*
 * Keeps the engine's scroll values beside a QScrollBar and carries changes both ways. Setters edit
 * data_, which reaches the widget at once or, inside an update bracket, at the outermost
 * EndUpdate. User actions come from Qt's signals through RaiseScroll, and the position the
 * handlers leave is put back on the slider. The range and page are remembered in shown_, since the
 * widget holds them only in converted form.
 */
#include "platform/qt/office_scroll_bar.h"

#include <QAbstractSlider>
#include <QScrollBar>
#include <algorithm>

namespace qw::qt {

namespace {

ScrollEventType TypeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return ScrollEventType::SmallDecrement;
    case QAbstractSlider::SliderSingleStepAdd:
      return ScrollEventType::SmallIncrement;
    case QAbstractSlider::SliderPageStepSub:
      return ScrollEventType::LargeDecrement;
    case QAbstractSlider::SliderPageStepAdd:
      return ScrollEventType::LargeIncrement;
    case QAbstractSlider::SliderToMinimum:
      return ScrollEventType::First;
    case QAbstractSlider::SliderToMaximum:
      return ScrollEventType::Last;
    // Qt reports wheel turns as slider moves too, so they reach handlers as ThumbTrack like a drag
    // of the thumb.
    case QAbstractSlider::SliderMove:
      return ScrollEventType::ThumbTrack;
    default:
      return ScrollEventType::EndScroll;
  }
}

}  // namespace

OfficeScrollbar::OfficeScrollbar(QScrollBar& bar) : bar_(bar) {
  data_.enabled = bar_.isEnabled();
  data_.small_change = bar_.singleStep();
  data_.value = bar_.value();
  data_.minimum = bar_.minimum();
  data_.large_change = bar_.pageStep();
  // Undoes Qt's convention: a Qt maximum of 90 with a page of 10 becomes 99. Without a page the
  // two maxima are equal.
  data_.maximum = bar_.maximum() + bar_.pageStep() - (bar_.pageStep() > 0 ? 1 : 0);
  shown_ = data_;
  QObject::connect(&bar_, &QAbstractSlider::actionTriggered, &bar_,
                   [this](int action) { OnAction(action); });
  // A drag ends as the window bar's does: the final position, then the end of the scroll.
  QObject::connect(&bar_, &QAbstractSlider::sliderReleased, &bar_, [this] {
    // The handlers' answer is applied first, so that EndScroll reports the settled value.
    bar_.setSliderPosition(RaiseScroll(ScrollEventType::ThumbPosition, bar_.sliderPosition()));
    RaiseScroll(ScrollEventType::EndScroll, bar_.value());
  });
}

// The connections have the bar as their context, so they would outlive this object and call into
// it. The bar must still exist at this point.
OfficeScrollbar::~OfficeScrollbar() { QObject::disconnect(&bar_, nullptr, &bar_, nullptr); }

// The enabled state, step and value are read live because the user or other code may have changed
// them on the widget. The range and page come from shown_, as a clipped page could not be turned
// back into the one asked for.
OfficeScrollbar::Data OfficeScrollbar::Shown() const {
  Data shown = shown_;
  shown.enabled = bar_.isEnabled();
  shown.small_change = bar_.singleStep();
  shown.value = bar_.value();
  return shown;
}

// The widget cannot show a page larger than the range: the page is clipped to it, and the last
// thumb position is the range's end less the page.
void OfficeScrollbar::ApplyIfChanged() {
  if (Shown() == data_) return;
  const int32_t page = std::max(0, std::min(data_.large_change, data_.maximum - data_.minimum));
  // Keeps the bar from announcing values the engine itself sets, such as through valueChanged.
  const QSignalBlocker blocker(&bar_);
  bar_.setPageStep(page);
  bar_.setSingleStep(data_.small_change);
  // With a minimum of 0, a maximum of 99 and a page of 10, Qt's maximum becomes 90. It is set
  // before the value because Qt clamps a value to the range in force.
  bar_.setRange(data_.minimum, std::max(data_.minimum, data_.maximum - page + (page > 0 ? 1 : 0)));
  bar_.setValue(data_.value);
  bar_.setEnabled(data_.enabled);
  shown_ = data_;
  ++window_update_count_;
  bar_.update();
}

// While locked, the widget lags behind, so data_ answers. Otherwise the widget does, as the user
// may have moved it.
bool OfficeScrollbar::Enabled() const { return lock_count_ > 0 ? data_.enabled : bar_.isEnabled(); }

int32_t OfficeScrollbar::SmallChange() const {
  return lock_count_ > 0 ? data_.small_change : bar_.singleStep();
}

int32_t OfficeScrollbar::Value() const { return lock_count_ > 0 ? data_.value : bar_.value(); }

void OfficeScrollbar::BeginUpdate() {
  // Only the outermost call takes the widget's values. A nested one would overwrite the edits made
  // so far.
  if (lock_count_++ == 0) data_ = Shown();
}

void OfficeScrollbar::EndUpdate() {
  if (lock_count_ == 0) return;
  if (--lock_count_ == 0) ApplyIfChanged();
}

void OfficeScrollbar::SetEnabled(bool value) {
  // Every setter first refreshes data_ when unlocked. Otherwise, writing one value would also put
  // back an old position the user has since scrolled away from.
  if (lock_count_ == 0) data_ = Shown();
  data_.enabled = value;
  if (lock_count_ == 0) ApplyIfChanged();
}

void OfficeScrollbar::SetLargeChange(int32_t value) {
  if (lock_count_ == 0) data_ = Shown();
  data_.large_change = value;
  if (lock_count_ == 0) ApplyIfChanged();
}

void OfficeScrollbar::SetMaximum(int32_t value) {
  if (lock_count_ == 0) data_ = Shown();
  data_.maximum = value;
  if (lock_count_ == 0) ApplyIfChanged();
}

void OfficeScrollbar::SetMinimum(int32_t value) {
  if (lock_count_ == 0) data_ = Shown();
  data_.minimum = value;
  if (lock_count_ == 0) ApplyIfChanged();
}

void OfficeScrollbar::SetSmallChange(int32_t value) {
  if (lock_count_ == 0) data_ = Shown();
  data_.small_change = value;
  if (lock_count_ == 0) ApplyIfChanged();
}

// Raises no Scroll event, unlike SetPosition.
void OfficeScrollbar::SetValue(int32_t value) {
  if (lock_count_ == 0) data_ = Shown();
  data_.value = value;
  if (lock_count_ == 0) ApplyIfChanged();
}

int32_t OfficeScrollbar::RaiseScroll(ScrollEventType type, int32_t proposed) {
  if (scroll_.IsEmpty()) return proposed;
  const ScrollOrientation orientation = bar_.orientation() == Qt::Horizontal
                                            ? ScrollOrientation::HorizontalScroll
                                            : ScrollOrientation::VerticalScroll;
  ScrollEventArgs args(type, proposed, orientation);
  try {
    scroll_.Invoke(*this, args);
  } catch (...) {
    // The position a handler chose so far still applies.
    bar_.setSliderPosition(args.NewValue());
    throw;
  }
  return args.NewValue();
}

void OfficeScrollbar::SetPosition(int32_t value) {
  SetValue(RaiseScroll(ScrollEventType::ThumbTrack, value));
}

// Qt has already computed the position the action leads to; handlers may move it elsewhere.
void OfficeScrollbar::OnAction(int action) {
  // Qt emits the action before it updates the value and then takes the value from the slider
  // position, so setting the position here decides where the bar ends up.
  const int32_t position = RaiseScroll(TypeOfAction(action), bar_.sliderPosition());
  bar_.setSliderPosition(position);
}

}  // namespace qw::qt
