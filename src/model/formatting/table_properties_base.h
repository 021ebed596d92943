// What the table, row and cell properties share. Each is a composite: sub-objects (widths,
// margins, borders, general settings, floating position), each an undoable index-based object
// over its own cached record, plus the properties object's own record, the use mask, which says
// what is set at this level.
//
// A sub-object reports every change to its owner through IPropertiesContainer: BeginChanging
// sets the property's use flag in the same undo transaction as the value, so one undo clears
// both. Between BeginPropertiesUpdate and the matching EndPropertiesUpdate (nestable) the mask
// lives in the options object's batch copy, no transaction is opened per change, and change
// actions are collected and applied once at the outermost end, as one undo transaction.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/formatting/index_based_object.h"
#include "model/formatting/properties_container.h"
#include "model/formatting/table_options.h"

namespace qw {

class CellMargins;
class TableProperties;
class TableRowProperties;
class TableCellProperties;

// The document's default properties, which Reset copies.
class IDefaultTablePropertiesContainer {
 public:
  virtual TableProperties& DefaultTableProperties() = 0;
  virtual TableCellProperties& DefaultTableCellProperties() = 0;
  virtual TableRowProperties& DefaultTableRowProperties() = 0;

 protected:
  ~IDefaultTablePropertiesContainer() = default;
};

// Reads and writes one use flag of a mask. A mask of 0 stands for a property that counts as
// always used: it reads as set and ignores writes.
template <typename Options>
struct BoolPropertyAccessor {
  int32_t mask = 0;

  bool Get(const Options& options) const { return mask == 0 || options.GetValue(mask); }
  void Set(Options& options, bool value) const {
    if (mask != 0) options.SetValue(mask, value);
  }
};

// A property a class maps and its use flag (0: always used).
struct PropertyUseMask {
  Properties property;
  int32_t mask = 0;
};

template <typename Options>
class PropertiesBase : public RichEditIndexBasedObject<Options>,
                       public virtual IPropertiesContainer {
 public:
  using Accessor = BoolPropertyAccessor<Options>;

  // At index 0 of the options cache: nothing used.
  explicit PropertiesBase(CustomPieceTable* piece_table);

  CustomPieceTable* PieceTable() const { return this->DocumentModelPart(); }
  bool GetUse(int32_t mask) const override { return this->Info().GetValue(mask); }
  bool IsPropertyUsed(Properties property) const override {
    const std::optional<Accessor> accessor = GetAccessor(property);
    return accessor && accessor->Get(this->Info());
  }
  int32_t UseValue() const { return this->Info().Value(); }
  // Clears the bits of `mask`; the values stay.
  void ResetUse(int32_t mask);
  void ResetAllUse();

  void BeginChanging(Properties changed_property) override;
  void EndChanging() override;
  void BeginPropertiesUpdate() override;
  void EndPropertiesUpdate() override;
  void RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override;
  // Does nothing (and adds no undo item) when the flag is clear or the property is not mapped.
  void ResetPropertyUse(Properties changed_property) override;
  // Collected while a properties update is open, else applied at once.
  void ApplyChanges(DocumentModelChangeActions actions) override;

 protected:
  // The use flag of `property`; nothing for an identifier the class does not map.
  [[nodiscard]] virtual std::optional<Accessor> GetAccessor(Properties property) const;
  // The use flag of `property` in a class's table of the properties it maps.
  static std::optional<Accessor> FindAccessor(std::span<const PropertyUseMask> masks,
                                              Properties property) {
    for (const PropertyUseMask& row : masks)
      if (row.property == property) return Accessor{row.mask};
    return std::nullopt;
  }
  typename RichEditIndexBasedObject<Options>::Cache& GetCache() const override;
  // Replacing the mask reports nothing of its own: the sub-objects report their changes.
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
  void ApplyChangeActions(DocumentModelChangeActions actions) override { ApplyChanges(actions); }

  // Sets or clears the flag of `property` in the mask being built; false when it was already so
  // or the property has no flag here.
  bool SetPropertyUseCore(Properties property);
  bool ResetPropertyUseCore(Properties property);
  bool SetUseByAccessor(const Accessor& accessor);
  bool ResetUseByAccessor(const Accessor& accessor);
  // Makes the mask being built exactly `value` (copies end with the source's mask).
  void ReplaceUseValue(int32_t value);

 private:
  bool ChangeUseByAccessor(const Accessor& accessor, bool used);

  int32_t suspend_count_ = 0;
  DocumentModelChangeActions deferred_changes_;
  // One entry per open BeginChanging: whether it opened a history transaction.
  std::vector<bool> changing_transactions_;
};

// Copies a part from the same part of another properties object, inside a whole copy that ends
// by replacing the owner's use mask: its cache index inside one document, its record by value
// across documents (whose caches differ). A part that already holds the source's index is left
// alone: a same-value assignment would only mark a use flag, which the mask's replacement drops.
template <typename T>
void CopyIndexOrValue(RichEditIndexBasedObject<T>& target,
                      const RichEditIndexBasedObject<T>& source) {
  if (target.DocumentModel() != source.DocumentModel())
    target.CopyFrom(source.Info());
  else if (target.Index() != source.Index())
    target.CopyFrom(source);
}
// The four sides of margins, each as above.
void CopyIndexOrValue(CellMargins& target, const CellMargins& source);

extern template class PropertiesBase<TablePropertiesOptions>;
extern template class PropertiesBase<TableRowPropertiesOptions>;
extern template class PropertiesBase<TableCellPropertiesOptions>;

}  // namespace qw
