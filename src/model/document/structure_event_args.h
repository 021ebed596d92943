// The arguments of the paragraph and field events that the content interface raises from the
// stories' structure notifications, for the document object API and the editing control.
#pragma once

#include <cstdint>

#include "base/multicast_event.h"
#include "model/core/events.h"

namespace qw {

class CustomPieceTable;

class ParagraphEventArgs : public EventArgs {
 public:
  ParagraphEventArgs(CustomPieceTable* piece_table, int32_t section_index, int32_t paragraph_index)
      : piece_table_(piece_table),
        section_index_(section_index),
        paragraph_index_(paragraph_index) {}
  CustomPieceTable* PieceTable() const { return piece_table_; }
  int32_t SectionIndex() const { return section_index_; }
  int32_t ParagraphIndex() const { return paragraph_index_; }

 private:
  CustomPieceTable* piece_table_;  // not owned
  int32_t section_index_;
  int32_t paragraph_index_;
};

class FieldEventArgs : public EventArgs {
 public:
  FieldEventArgs(CustomPieceTable* piece_table, int32_t field_index)
      : piece_table_(piece_table), field_index_(field_index) {}
  CustomPieceTable* PieceTable() const { return piece_table_; }
  int32_t FieldIndex() const { return field_index_; }

 private:
  CustomPieceTable* piece_table_;  // not owned
  int32_t field_index_;
};

template <typename Sender>
using ParagraphEvent = MulticastEvent<Sender* /*sender*/, const ParagraphEventArgs&>;
template <typename Sender>
using FieldEvent = MulticastEvent<Sender* /*sender*/, const FieldEventArgs&>;

}  // namespace qw
