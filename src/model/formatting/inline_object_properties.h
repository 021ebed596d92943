// Undoable formatting of inline pictures and inline custom objects.
#pragma once
#include <memory>

#include "model/formatting/formatting_properties.h"
#include "model/formatting/index_based_object.h"
#include "model/formatting/inline_object_info.h"

namespace qw {

// Scale, fill colour and sizing changes re-lay-out the object's run.
DocumentModelChangeActions InlineObjectLayoutChangeActions();

// The scale properties shared by both kinds of inline object. T must offer scale_x and scale_y
// with their checked setters. The base depends on T, so its members are reached through this->.
template <typename T>
class InlineObjectProperties : public RichEditIndexBasedObject<T> {
 public:
  using RichEditIndexBasedObject<T>::RichEditIndexBasedObject;
  float ScaleX() const { return this->Info().scale_x; }
  float ScaleY() const { return this->Info().scale_y; }
  // Refuse NaN and infinities.
  void SetScaleX(float value) {
    // NaN equals nothing, so it gets past this test and is refused by the record's setter. Outside
    // a batch that setter works on a copy, so the throw leaves the index unmoved.
    if (ScaleX() == value) return;
    this->SetPropertyValue([&](T& info) {
      info.SetScaleX(value);
      return InlineObjectLayoutChangeActions();
    });
  }
  void SetScaleY(float value) {
    // In a batch this compares with the deferred record. Going from 100 to 50 and back to 100
    // writes twice, yet the batch ends on the index it started with.
    if (ScaleY() == value) return;
    this->SetPropertyValue([&](T& info) {
      info.SetScaleY(value);
      return InlineObjectLayoutChangeActions();
    });
  }

 protected:
  // A batch doesn't track which values were set, so it applies the full layout actions if its
  // index moves, even when only the aspect ratio lock changed.
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return InlineObjectLayoutChangeActions();
  }
};

// Adds the picture's own values and routes index changes through the owner, which makes the
// history item and hears of each SetIndex move.
class InlinePictureProperties : public InlineObjectProperties<InlinePictureInfo> {
 public:
  // The inline picture run owns it.
  explicit InlinePictureProperties(IPropertiesOwner<InlinePictureProperties>* owner);

  // The fill colour and the sizing re-lay-out the run; the other values change no layout.

  AlphaColor FillColor() const { return Info().fill_color; }
  void SetFillColor(AlphaColor value) {
    SetFieldValue(&InlinePictureInfo::fill_color, value, InlineObjectLayoutChangeActions());
  }
  bool LockAspectRatio() const { return Info().lock_aspect_ratio; }
  void SetLockAspectRatio(bool value) {
    // Empty actions still give an undoable index change; it just asks for no layout or redraw.
    SetFieldValue(&InlinePictureInfo::lock_aspect_ratio, value, {});
  }
  bool PseudoInline() const { return Info().pseudo_inline; }
  void SetPseudoInline(bool value) { SetFieldValue(&InlinePictureInfo::pseudo_inline, value, {}); }
  // The qualified type is needed because the method of the same name hides the enum inside this
  // class.
  qw::ResizingShadowDisplayMode ResizingShadowDisplayMode() const {
    return Info().resizing_shadow_display_mode;
  }
  void SetResizingShadowDisplayMode(qw::ResizingShadowDisplayMode value) {
    SetFieldValue(&InlinePictureInfo::resizing_shadow_display_mode, value, {});
  }
  ImageSizeMode Sizing() const { return Info().sizing; }
  void SetSizing(ImageSizeMode value) {
    SetFieldValue(&InlinePictureInfo::sizing, value, InlineObjectLayoutChangeActions());
  }

 protected:
  Cache& GetCache() const override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override;
  // The item comes from the owner, so it has to be executed even when no history keeps it; moving
  // the index alone could skip work the item does.
  void ExecuteUnrecordedIndexChange(const IndexChange& change) override { ExecuteOwnItem(change); }
  void OnIndexChanged() override;

 private:
  // Must outlive this object, since each index change calls it.
  IPropertiesOwner<InlinePictureProperties>* owner_;  // not owned
};

// Adds just the cache and keeps the plain history item. The state bytes have no setter here; they
// arrive with a whole record through CopyFrom.
class InlineCustomObjectProperties : public InlineObjectProperties<InlineCustomObjectInfo> {
 public:
  explicit InlineCustomObjectProperties(CustomPieceTable* piece_table)
      : InlineObjectProperties(piece_table) {}

 protected:
  Cache& GetCache() const override;
};

}  // namespace qw
