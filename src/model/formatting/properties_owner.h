// The owner of a property object, in a header of its own: a class that owns one (the document's
// default properties, a run, a paragraph) derives from IPropertiesOwner<Kind> with the property
// kind only declared ahead, so its header needs none of the formatting machinery.
#pragma once

#include <memory>

namespace qw {

class CustomPieceTable;
class IndexChangedHistoryItemCore;
class IObtainAffectedRangeListener;
struct IndexChange;

// The default undo item of an owner below: one that finds `properties` through its handle.
// Defined in formatting_properties.cpp for each property kind that has owners, so that an owner
// compiles against the declaration of its kind alone.
template <typename TProperties>
std::unique_ptr<IndexChangedHistoryItemCore> CreateHandleIndexChangedHistoryItem(
    CustomPieceTable* piece_table, TProperties& properties, const IndexChange& change);
// What that item does when it is executed at once: moves the index of `properties` itself.
// Defined beside it.
template <typename TProperties>
void ExecuteHandleIndexChange(TProperties& properties, const IndexChange& change);

// What owns a property object: a run, a paragraph, a style, a floating object or a reader's
// holder. An owner of several kinds derives once per kind; the overloads tell them apart.
template <typename TProperties>
class IPropertiesOwner {
 public:
  virtual CustomPieceTable* GetPieceTable() const = 0;
  // The undo item of an index change; by default one that finds the object through its handle,
  // so that an undo after the object is gone does nothing.
  virtual std::unique_ptr<IndexChangedHistoryItemCore> CreatePropertiesChangedHistoryItem(
      TProperties& properties, const IndexChange& change) {
    return CreateHandleIndexChangedHistoryItem(GetPieceTable(), properties, change);
  }
  // An index change that no history keeps, done as executing the item above at once would do it:
  // by default the object's own index moves, without an item. An owner whose item finds its
  // object another way overrides this with executing that item.
  virtual void ExecuteUnrecordedPropertiesChange(TProperties& properties,
                                                 const IndexChange& change) {
    ExecuteHandleIndexChange(properties, change);
  }
  virtual void OnPropertiesChanged(TProperties& /*properties*/) {}
  // The listener that tells which runs a change affects, when the owner has one.
  virtual IObtainAffectedRangeListener* ObtainAffectedRangeListener() { return nullptr; }

 protected:
  ~IPropertiesOwner() = default;
};

}  // namespace qw
