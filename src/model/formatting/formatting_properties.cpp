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
  return std::make_unique<IndexChangedHistoryItem>(piece_table, properties.Handle(), change);
}

// Every kind that an IPropertiesOwner is made for: its vtable refers to the default.
template std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable*, CharacterProperties&, const IndexChange&);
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

}  // namespace qw
