/*
 * Holds two default steps for a property owner, making the undo item for an index change and
 * applying a change without one, and instantiates both for seven kinds of properties. A property
 * object asks its owner for either step, and the owner can fall back on these templates. Their
 * bodies are only here, so a new kind needs its header included and a line in both lists, or the
 * program will not link.
 */
#include "model/formatting/formatting_properties.h"

#include "model/formatting/character_properties.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/inline_object_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"

namespace qw {

template <typename TProperties>
std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable* piece_table, TProperties& properties, const IndexChange& change) {
  // The item receives the object's handle together with the change, not a reference to the
  // properties themselves.
  return std::make_unique<IndexChangedHistoryItem>(piece_table, properties.Handle(), change);
}

template <typename TProperties>
void ExecuteHandleIndexChange(TProperties& properties, const IndexChange& change) {
  // Applies the new index and its change actions straight away; no history item is made here.
  properties.SetIndex(change.new_index, change.change_actions);
}

// Every kind that an IPropertiesOwner is made for: its vtable refers to the defaults.
template std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable*, CharacterProperties&, const IndexChange&);
// The argument types select the kind, so the template argument need not be written out.
template std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable*, ParagraphProperties&, const IndexChange&);
template std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable*, FrameProperties&, const IndexChange&);
template std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable*, InlinePictureProperties&, const IndexChange&);
template std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable*, FloatingObjectProperties&, const IndexChange&);
template std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable*, Shape&, const IndexChange&);
template std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable*, TextBoxProperties&, const IndexChange&);

// Must name the same kinds as the list above, since an owner's vtable needs both functions.
template void ExecuteHandleIndexChange(CharacterProperties&, const IndexChange&);
template void ExecuteHandleIndexChange(ParagraphProperties&, const IndexChange&);
template void ExecuteHandleIndexChange(FrameProperties&, const IndexChange&);
template void ExecuteHandleIndexChange(InlinePictureProperties&, const IndexChange&);
template void ExecuteHandleIndexChange(FloatingObjectProperties&, const IndexChange&);
template void ExecuteHandleIndexChange(Shape&, const IndexChange&);
template void ExecuteHandleIndexChange(TextBoxProperties&, const IndexChange&);

}  // namespace qw
